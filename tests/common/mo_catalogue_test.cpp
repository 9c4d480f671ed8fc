// The game's own reader of compiled catalogues: the English catalogue as msgfmt built it, and
// damaged ones, each refused with what is wrong rather than read past its end.
#include "platform/common/mo_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole built catalogue through stream iterators. Binary mode keeps every byte as it
// stands, since lengths and offsets in the file count raw bytes. A missing file gives an empty
// vector here, not an error, so the tests find it out later by a refused Load or by the size
// check.
std::vector<std::uint8_t> English() {
  std::ifstream in(CATALOGUE_DIR "/en/LC_MESSAGES/volukira.mo", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes least significant byte first, so 0x00020000 becomes 00 00 02 00. Nothing checks the
// range: at + 4 must not pass the end.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // The top byte is cast before its shift because a uint8_t is promoted to a signed int, where a
  // set high bit would reach the sign.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Where the length of the last original text is written (the table's offset is at byte 12).
std::size_t Put32At(const std::vector<std::uint8_t>& bytes) {
  const std::uint32_t table =
      bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<std::uint32_t>(bytes[15]) << 24;
  const std::uint32_t count = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | static_cast<std::uint32_t>(bytes[11]) << 24;
  // A table entry is 8 bytes, a length and then an offset, so adding 4 to this result reaches the
  // last original's offset.
  return table + 8 * (count - 1);
}

TEST(MoCatalogueTest, TheEnglishCatalogueTranslatesTheGamesTexts) {
  platform::MoCatalogue catalogue;
  std::string error;
  ASSERT_TRUE(catalogue.Load(English(), error)) << error;
  EXPECT_STREQ(catalogue.LookUp("操作説明"), "Controls");
  EXPECT_STREQ(catalogue.LookUp("の魂を天国へ導きました\n"), "souls to heaven\n");
  EXPECT_STREQ(catalogue.LookUp("ベスト %d"), "BEST %d");
  const char* untranslated = "4096";
  // Compares the two pointers, not the characters.
  EXPECT_EQ(catalogue.LookUp(untranslated), untranslated) << "the text itself, not a copy";
  // A compiled catalogue keeps its header as the translation of the empty text, so a plain search
  // for "" would find it.
  EXPECT_STREQ(catalogue.LookUp(""), "") << "not the catalogue's header";
  EXPECT_STREQ(catalogue.LookUp("操作"), "操作") << "a part of a text is not the text";
}

TEST(MoCatalogueTest, DamagedCataloguesAreRefused) {
  const struct {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "too short"},
      {"not a catalogue", [](auto& b) { b[0] ^= 0xFF; }, "not a compiled catalogue"},
      {"a revision not known", [](auto& b) { Put32(b, 4, 0x00020000); }, "revision"},
      {"tables past its end", [](auto& b) { Put32(b, 12, static_cast<std::uint32_t>(b.size())); }, "past its end"},
      {"a text past its end", [](auto& b) { Put32(b, Put32At(b), 0x7FFFFFFF); }, "past its end"},
      {"cut short", [](auto& b) { b.resize(b.size() - 8); }, "past its end"},
      {"an original's offset past its end", [](auto& b) { Put32(b, Put32At(b) + 4, 0x7FFFFFF0); }, "past its end"},
      {"a translation's offset just past its end",
       [](auto& b) {
         // The two tables list their entries in the same order, so the distance between the tables
         // leads from an original's entry to its translation's. With tables at 28 and 60 and four
         // entries, the last original's offset is at 56 and its translation's at 88.
         Put32(b, Put32At(b) + 4 + Get32(b, 16) - Get32(b, 12), static_cast<std::uint32_t>(b.size()) + 1);
       },
       "past its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = English();
    // Stops before any damage is done, as the cases write at fixed places and would run outside a
    // catalogue that was not found.
    ASSERT_GT(bytes.size(), 100u);
    c.damage(bytes);
    platform::MoCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.Load(bytes, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_STREQ(catalogue.LookUp("操作説明"), "操作説明") << "a refused catalogue translates nothing";
  }
}

}  // namespace
