// The board's parts that need no server: names, the reading of the game's verification, the
// limit on sending, a body refused from its headers, the page's language and escaping.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/names.h"
#include "board/options.h"
#include "board/page.h"
#include "board/verifier.h"

namespace board {
namespace {

// Length is counted in characters, not bytes: 16 hiragana (48 bytes) are kept and 17 refused, just
// as with 16 and 17 letters. Spaces at the ends are trimmed before the name is judged, so four
// spaces are refused like an empty name.
TEST(BoardNamesTest, TakenTrimmedOrRefused) {
  const struct {
    // A std::string and not a C string, because one case holds a NUL inside: std::string("nul\0z",
    // 5) keeps all five bytes, where a plain literal would end after "nul".
    std::string given;
    const char* kept;  // nullptr: refused
  } kCases[] = {
      {"Angel", "Angel"},
      {"  Sora  ", "Sora"},
      {"天使ちゃん", "天使ちゃん"},
      {"カタカナー・テスト", "カタカナー・テスト"},
      {"O'Neil & co.", "O'Neil & co."},
      {"Ünïcödé Ωmega", "Ünïcödé Ωmega"},
      {std::string(16, 'x'), "xxxxxxxxxxxxxxxx"},
      {"あいうえおかきくけこさしすせそた", "あいうえおかきくけこさしすせそた"},  // 16 characters, 48 bytes
      {std::string(17, 'x'), nullptr},
      {"あいうえおかきくけこさしすせそたち", nullptr},
      {"", nullptr},
      {"    ", nullptr},
      {"<b>", nullptr},
      {"a\"b", nullptr},
      {"tab\there", nullptr},
      {"a\x01z", nullptr},
      {std::string("nul\0z", 5), nullptr},
      {"\xff\xfe", nullptr},
      {"\xc0\xaf", nullptr},          // an overlong '/'
      {"\xed\xa0\x80", nullptr},      // a surrogate
      {"\xe3\x81", nullptr},          // cut short
      {"\xf0\x9f\x98\x80", nullptr},  // an emoji
      {"back\\slash", nullptr},
      {"\xe2\x80\xae"
       "evil",
       nullptr},  // right-to-left override
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.given);
    const std::optional<std::string> kept = CleanName(c.given);
    if (c.kept) {
      // ASSERT leaves the test at once, so the next line does not read an empty optional; the
      // remaining cases are then not run.
      ASSERT_TRUE(kept.has_value());
      EXPECT_EQ(*kept, c.kept);
    } else {
      // The message is evaluated only when the expectation fails, which is just when kept holds a
      // value to print.
      EXPECT_FALSE(kept.has_value()) << *kept;
    }
  }
}

TEST(BoardNamesTest, EscapedForHtml) {
  // The ampersands that escaping itself writes are not escaped again: "<" becomes "&lt;", not
  // "&amp;lt;". Both kinds of quote are replaced, so the result can stand inside an attribute.
  EXPECT_EQ(EscapeHtml("<a href=\"x\">O'Neil & co.</a>"), "&lt;a href=&quot;x&quot;&gt;O&#39;Neil &amp; co.&lt;/a&gt;");
}

// A verdict needs the exit status and the JSON line to agree: status 0 with "same":true is kSame,
// status 1 with "same":false is kDiffers. If they contradict each other, or the JSON is absent or
// has a wrong type, the result is kFailed. Status 2 has no JSON and takes its reason from the
// error output.
TEST(BoardVerificationTest, ReadFromTheGamesOutput) {
  const struct {
    int status;
    std::string out;
    std::string err;
    Verdict::Kind kind;
    std::vector<int> souls;
    // Looked for as a part of the verdict's reason, so an empty text here matches whatever the
    // reason is.
    const char* reason;
  } kCases[] = {
      {0,
       "r.vkr: 14371 frames played, the same\n{\"same\":true,\"frames_shown\":14371,\"runs\":[{\"souls\":0,"
       "\"frames\":7181},{\"souls\":2,\"frames\":7181}]}\n",
       "",
       Verdict::kSame,
       {0, 2},
       ""},
      {0,
       "r.vkr: 1300 frames played, the same\n{\"same\":true,\"frames_shown\":1300,\"runs\":[]}\n",
       "",
       Verdict::kSame,
       {},
       ""},
      {1,
       "r.vkr: 7186 frames played, differs from second 1 of play on: souls 0, recorded 1\n{\"same\":false,"
       "\"frames_shown\":7186,\"runs\":[]}\n",
       "",
       Verdict::kDiffers,
       {},
       "7186 frames played, differs from second 1 of play on: souls 0, recorded 1"},
      {2, "", "volukira: cannot use the replay r.vkr: cut short\n", Verdict::kUnusable, {}, "cannot use the replay"},
      // Output that does not say what its status says, or says nothing: the verifier failed.
      {0, "r.vkr: 7186 frames played, the same\n", "", Verdict::kFailed, {}, "nothing a board can read"},
      {0, "x\n{\"same\":false,\"runs\":[]}\n", "", Verdict::kFailed, {}, "nothing a board can read"},
      {1, "x\n{\"same\":true,\"runs\":[]}\n", "", Verdict::kFailed, {}, "nothing a board can read"},
      {0, "x\n{\"same\":true,\"runs\":[{\"souls\":\"3\",\"frames\":1}]}\n", "", Verdict::kFailed, {}, "a run"},
      {139, "", "", Verdict::kFailed, {}, "exit status 139"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.out + c.err);
    const Verdict verdict = ReadVerification(c.status, c.out, c.err);
    EXPECT_EQ(verdict.kind, c.kind);
    std::vector<int> souls;
    // Only the souls are compared, in the order the runs stand in the JSON: the first case must
    // give 0 and then 2.
    for (const RunResult& run : verdict.runs) souls.push_back(run.souls);
    EXPECT_EQ(souls, c.souls);
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
  }
}

TEST(BoardRateTest, AtMostSoManyAMinuteForEachAddress) {
  RateLimiter limiter(3);
  // Allow takes the time as an argument, so the test steps through more than three minutes without
  // waiting. Every moment is an offset from this one start.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(i)));
  // This refused try must not use up a place: if it counted, the tries at 1, 2 and 30 seconds
  // would fill the limit of 3 and the one at 60 seconds would be refused.
  EXPECT_FALSE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(30)));
  // Each address has its own count, so the full one above does not hold back another.
  EXPECT_TRUE(limiter.Allow("10.0.0.2", start + std::chrono::seconds(30)));
  // A minute after the first, one more.
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(60)));
  // At 60 seconds the try at 0 has dropped out, but those at 1, 2 and 60 fill the limit again.
  EXPECT_FALSE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(60)));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", start + std::chrono::seconds(200)));
}

// The limit is 4096 bytes and is itself allowed; 4097 gives 413. A missing length or a transfer
// coding gives 411, even when a length comes with the coding. Two lengths, or one that is not
// purely digits, give 400. The 17-digit number fits in 64 bits and is merely too large (413),
// while the 20-digit one does not fit and is malformed (400).
TEST(BoardBodyTest, ABodyRefusedFromItsHeadersBeforeItIsRead) {
  const struct {
    std::vector<std::string> lengths;
    bool transfer_coded;
    int status;  // 0: it may come
  } kCases[] = {
      {{"4096"}, false, 0},   {{"0"}, false, 0},
      {{"4097"}, false, 413}, {{"99999999999999999"}, false, 413},
      {{}, false, 411},       {{"100"}, true, 411},
      {{}, true, 411},        {{"4", "400"}, false, 400},
      {{"-5"}, false, 400},   {{"abc"}, false, 400},
      {{""}, false, 400},     {{"12 "}, false, 400},
      {{"0x10"}, false, 400}, {{"99999999999999999999"}, false, 400},
  };
  for (const auto& c : kCases) {
    // front() may not be called on an empty vector, and some cases have no length at all.
    SCOPED_TRACE(c.lengths.empty() ? "(none)" : c.lengths.front());
    const std::optional<Answer> refusal = RefusalOfBody(c.lengths, c.transfer_coded, 4096);
    // No refusal is counted as status 0, so one comparison covers both outcomes.
    EXPECT_EQ(refusal ? refusal->status : 0, c.status);
    if (refusal) {
      EXPECT_NE(refusal->json.find("\"reason\""), std::string::npos) << refusal->json;
    }
  }
}

TEST(BoardPageTest, LanguageAskedOrTheBrowsers) {
  EXPECT_EQ(PageLanguage("ja", "en"), "ja");
  EXPECT_EQ(PageLanguage("en", "ja"), "en");
  // With no language asked for, the browser's list decides. Tags match by their first part and in
  // either case: "EN-us" gives "en", and "fr-FR" is passed over.
  EXPECT_EQ(PageLanguage("", "ja-JP,ja;q=0.9"), "ja");
  EXPECT_EQ(PageLanguage("", "fr-FR, ja;q=0.8, en;q=0.5"), "ja");
  EXPECT_EQ(PageLanguage("", "fr-FR, EN-us;q=0.8, ja;q=0.5"), "en");
  // An unknown request with no list to fall back on ends at English.
  EXPECT_EQ(PageLanguage("de", ""), "en");
}

TEST(BoardPageTest, NamesEscapedAndPagesLinked) {
  PageView view;
  // The 7 is the id that appears in the replay link below, and the 0 is the time that prints as
  // 1970-01-01.
  view.runs = {{7, "<i>&'", 3, 7181, 0, 51}};
  // Row 50 of 120 is a middle page, so there must be a link back to offset 0 and one on to offset
  // 100.
  view.offset = 50;
  view.total = 120;
  view.playable = true;
  const std::string page = RenderPage(view);
  EXPECT_NE(page.find("&lt;i&gt;&amp;&#39;"), std::string::npos);
  // Finding the escaped name once does not rule out a raw copy elsewhere on the page, so the raw
  // form is looked for too.
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("/play/index.html?replay=/api/runs/7/replay"), std::string::npos);
  // The ampersand between the parameters is itself escaped, since the address stands in HTML.
  EXPECT_NE(page.find("?offset=0&amp;lang=en"), std::string::npos);
  EXPECT_NE(page.find("?offset=100&amp;lang=en"), std::string::npos);
  EXPECT_NE(page.find("1970-01-01"), std::string::npos);
}

TEST(BoardOptionsTest, LimitsAndMistakes) {
  // The words are taken by value because argv points into them, and the program's name must be in
  // place before any pointer is taken: inserting can move the strings.
  auto parse = [](std::vector<std::string> words) {
    words.insert(words.begin(), "volukira-board");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return ParseBoardOptions(static_cast<int>(argv.size()), argv.data());
  };
  const ParsedOptions parsed =
      parse({"--listen", "[::1]:0", "--db", "postgresql://board@/b?host=/tmp", "--rate", "5", "--max-upload=4096"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.said;
  // The brackets only separate an IPv6 address from its port and are not part of the host.
  EXPECT_EQ(parsed.options->host, "::1");
  EXPECT_EQ(parsed.options->port, 0);
  EXPECT_EQ(parsed.options->limits.runs_per_minute, 5);
  EXPECT_EQ(parsed.options->limits.most_upload_bytes, 4096u);
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--listen", "8642"},
                                                {"--listen", ":8642"},
                                                {"--listen", "h:70000"},
                                                {"--db", "mysql://x"},
                                                {"--rate", "0"},
                                                {"--workers", "x"},
                                                {"--bogus"},
                                                {"extra"}}) {
    const ParsedOptions refused = parse(wrong);
    EXPECT_FALSE(refused.options.has_value()) << wrong[0];
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.said.find("volukira-board: "), std::string::npos) << refused.said;
  }
  EXPECT_EQ(parse({"--help"}).exit_status, 0);
}

}  // namespace
}  // namespace board
