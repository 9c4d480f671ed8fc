// What the game makes of a board's answers, and where it sends a run.
#include "platform/common/board_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::BoardAnswer;
using platform::HttpReply;

// Slashes at the end of the address are dropped, even two of them, so that the path starts with
// just one. The name is percent-encoded byte by byte from its UTF-8: 天 becomes %E5%A4%A9, and a
// space becomes %20, not a plus sign.
TEST(BoardClientTest, TheAddressARunIsSentTo) {
  EXPECT_EQ(platform::BoardUploadAddress("http://127.0.0.1:8642", "Sora"), "http://127.0.0.1:8642/api/runs?name=Sora");
  EXPECT_EQ(platform::BoardUploadAddress("https://board.example/", "O'Neil & co"),
            "https://board.example/api/runs?name=O%27Neil%20%26%20co");
  EXPECT_EQ(platform::BoardUploadAddress("http://h//", "天使"), "http://h/api/runs?name=%E5%A4%A9%E4%BD%BF");
}

// The status alone does not decide. A 200 or 201 counts as ranked only with at least one
// well-formed run, and a refusal needs a JSON reason. Anything else, such as a 502 with plain text
// or an id given as a string, is kUnreachable, because something other than a board seems to have
// answered.
TEST(BoardClientTest, EachAnswerRead) {
  const struct {
    HttpReply reply;
    BoardAnswer::Kind kind;
    std::vector<long long> ranks;
    // Searched for inside the answer's reason; where it is empty, the reason is not checked.
    const char* reason;
  } kCases[] = {
      {{true, 201, R"({"runs":[{"id":3,"souls":0,"rank":4},{"id":4,"souls":2,"rank":2}]})", ""},
       BoardAnswer::Kind::kRanked,
       {4, 2},
       ""},
      {{true, 200, R"({"runs":[{"id":3,"souls":0,"rank":9}]})", ""}, BoardAnswer::Kind::kRanked, {9}, ""},
      {{true, 422, R"({"reason":"the replay does not play the same"})", ""},
       BoardAnswer::Kind::kRefused,
       {},
       "the replay does not play the same"},
      {{true, 429, R"({"reason":"too many"})", ""}, BoardAnswer::Kind::kRefused, {}, "too many"},
      {{false, 0, "", "Connection refused"}, BoardAnswer::Kind::kUnreachable, {}, "Connection refused"},
      // Not a board's answers.
      {{true, 200, "<html>hello</html>", ""}, BoardAnswer::Kind::kUnreachable, {}, "HTTP 200"},
      {{true, 201, R"({"runs":[]})", ""}, BoardAnswer::Kind::kUnreachable, {}, "not a board's"},
      {{true, 201, R"({"runs":[{"id":"3","souls":0,"rank":1}]})", ""}, BoardAnswer::Kind::kUnreachable, {}, ""},
      {{true, 502, "Bad Gateway", ""}, BoardAnswer::Kind::kUnreachable, {}, "HTTP 502"},
      {{true, 201, R"({"reason":"x"})", ""}, BoardAnswer::Kind::kUnreachable, {}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reply.body + c.reply.error);
    const BoardAnswer answer = platform::ReadBoardAnswer(c.reply);
    EXPECT_EQ(answer.kind, c.kind);
    std::vector<long long> ranks;
    for (const platform::BoardRun& run : answer.runs) ranks.push_back(run.rank);
    EXPECT_EQ(ranks, c.ranks);
    EXPECT_NE(answer.reason.find(c.reason), std::string::npos) << answer.reason;
  }
}

// What the player is shown and what --verbose says of each answer (the texts as written: no
// catalogue is open here).
TEST(BoardClientTest, EachAnswerShownAndSaid) {
  // The last run decides both texts, so the rank shown is 3 and not the 40 of the run before it.
  BoardAnswer ranked;
  ranked.kind = BoardAnswer::Kind::kRanked;
  ranked.status = 201;
  ranked.runs = {{7, 0, 40}, {8, 12, 3}};  // the replay's last run is the one the player sent
  BoardAnswer refused;
  refused.kind = BoardAnswer::Kind::kRefused;
  refused.status = 422;
  // Longer than the player's line allows: the shown text keeps the first 36 characters and an
  // ellipsis, while the verbose text has it whole.
  refused.reason = "the replay does not play the same with the game's code: differs from second 3";
  BoardAnswer unreachable;
  unreachable.kind = BoardAnswer::Kind::kUnreachable;
  unreachable.reason = "Couldn't connect";
  const struct {
    // A reference, yet the last row may give a temporary: initialising with braces keeps
    // BoardAnswer{} alive as long as the table.
    const BoardAnswer& answer;
    const char* shown;
    const char* said;
  } kCases[] = {
      {ranked, "送りました：ボードの3位", "ranked 3 (run 8, 12 souls)"},
      {refused, "ボードが受け付けませんでした：the replay does not play the same wi…",
       "refused (HTTP 422): the replay does not play the same with the game's code: differs from second 3"},
      {unreachable, "ボードにつながりませんでした：Couldn't connect", "unreachable: Couldn't connect"},
      {BoardAnswer{}, "", "no board"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(platform::AnswerShown(c.answer), c.shown);
    EXPECT_EQ(platform::AnswerSaid(c.answer), c.said);
  }
}

// Having no board is an outcome of its own, apart from kUnreachable, and the status stays 0
// because no HTTP answer came.
TEST(BoardClientTest, NoBoardNothingSent) {
  const BoardAnswer answer = platform::SendRunToBoard({1, 2, 3}, "", "Sora");
  EXPECT_EQ(answer.kind, BoardAnswer::Kind::kNoBoard);
  EXPECT_EQ(answer.status, 0);
}

}  // namespace
