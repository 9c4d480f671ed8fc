// The plural forms of a catalogue: the rule of its header chooses among a translation's forms
// ("1 soul", "2 souls"); a language with one form, or a catalogue whose header names no rule,
// is read as gettext reads it.
#include "platform/common/plural_forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/mo_catalogue.h"

namespace {

using platform::PluralForms;

// Each header is read once into a rule, which is then asked for the form of every count. The
// answers are indexes into a translation's forms, starting at 0. In the first rule with three
// forms, 11 fails the first test because 11 % 100 is 11 and fails the second because 11 % 10 is 1,
// so it gets form 2, while 21 gets 0 and 22 gets 1.
TEST(PluralFormsTest, EachRuleChoosesItsForm) {
  struct Case {
    const char* header;
    std::vector<unsigned long> forms;  // for n = 0, 1, 2, 5, 11, 21, 22, 101
  };
  const Case cases[] = {
      {"Plural-Forms: nplurals=2; plural=(n != 1);\n", {1, 0, 1, 1, 1, 1, 1, 1}},
      {"Plural-Forms: nplurals=1; plural=0;\n", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"Plural-Forms: nplurals=2; plural=(n > 1);\n", {0, 0, 1, 1, 1, 1, 1, 1}},
      {"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
       "n%100>=20) ? 1 : 2);\n",
       {2, 0, 1, 2, 2, 0, 1, 0}},
      {"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n",
       {2, 0, 1, 2, 2, 2, 1, 2}},
      // No rule, or one that cannot be read: English's.
      {"Content-Type: text/plain; charset=UTF-8\n", {1, 0, 1, 1, 1, 1, 1, 1}},
      {"Plural-Forms: nplurals=2; plural=(n !! 1;\n", {1, 0, 1, 1, 1, 1, 1, 1}},
  };
  // Must keep the order and the length of each case's forms, because both are read with the same
  // index and nothing checks the size.
  const unsigned long counts[] = {0, 1, 2, 5, 11, 21, 22, 101};
  for (const Case& c : cases) {
    const PluralForms forms = PluralForms::FromHeader(c.header);
    for (std::size_t i = 0; i < std::size(counts); ++i) {
      EXPECT_EQ(forms.FormOf(counts[i]), c.forms[i]) << c.header << " n = " << counts[i];
    }
  }
}

// A catalogue of one plural text, with the header given.
std::vector<std::uint8_t> CatalogueOf(const std::string& header, const std::string& forms) {
  // The length is given because a string built from a plain literal would end at the first NUL: 4
  // letters, the NUL and 5 letters make 10.
  const std::string original = std::string("soul\0souls", 10);
  // The header goes under the empty text, which also sorts first, as the format wants its
  // originals in order.
  const std::vector<std::pair<std::string, std::string>> entries = {{"", header}, {original, forms}};
  // A header of 28 bytes and two tables of 8 bytes an entry: 60 bytes for two entries, with the
  // texts appended behind. The fields not written below stay zero, the revision among them.
  std::vector<std::uint8_t> bytes(28 + 16 * entries.size());
  // Holds the vector by reference, so it still writes to the right place after the appended texts
  // have made the vector move.
  auto put = [&bytes](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0, 0x950412DEu);
  put(8, static_cast<std::uint32_t>(entries.size()));
  put(12, 28);
  // The translations' table follows the originals': 28 + 8 * 2 = 44.
  put(16, static_cast<std::uint32_t>(28 + 8 * entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      const std::string& text = side == 0 ? entries[i].first : entries[i].second;
      // Side 0 is the originals' table and side 1 the translations'. For the second entry's
      // translation the length goes to 28 + 16 + 8 = 52 and the offset to 56.
      put(28 + 8 * entries.size() * side + 8 * i, static_cast<std::uint32_t>(text.size()));
      // Taken before the text is appended, when the size of the vector is just where the text will
      // begin.
      put(28 + 8 * entries.size() * side + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()));
      bytes.insert(bytes.end(), text.begin(), text.end());
      // The closing NUL is not counted in the length written above.
      bytes.push_back(0);
    }
  }
  return bytes;
}

TEST(PluralFormsTest, ACatalogueGivesTheFormForTheCount) {
  struct Case {
    const char* header;
    std::string forms;
    const char* one;
    const char* two;
  };
  const Case cases[] = {
      {"Plural-Forms: nplurals=2; plural=(n != 1);\n", std::string("Seele\0Seelen", 12), "Seele", "Seelen"},
      // A language without plural forms: its one form for every count.
      {"Plural-Forms: nplurals=1; plural=0;\n", std::string("tamashii", 8), "tamashii", "tamashii"},
      // A header naming no rule: English's, as gettext has it.
      {"Content-Type: text/plain; charset=UTF-8\n", std::string("ame\0ames", 8), "ame", "ames"},
  };
  for (const Case& c : cases) {
    platform::MoCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Load(CatalogueOf(c.header, c.forms), error)) << error;
    // The singular alone is the key, though the catalogue's original holds the singular and the
    // plural with a NUL between.
    EXPECT_STREQ(catalogue.LookUpPlural("soul", 1), c.one) << c.header;
    EXPECT_STREQ(catalogue.LookUpPlural("soul", 2), c.two) << c.header;
    // Zero shares the expectation for two: 0 != 1 chooses the second form, and a language with one
    // form has nothing else to give.
    EXPECT_STREQ(catalogue.LookUpPlural("soul", 0), c.two) << c.header;
    EXPECT_STREQ(catalogue.LookUpPlural("nothing", 2), "nothing");
  }
}

TEST(PluralFormsTest, TheEnglishEndingSaysOneSoulAndTwoSouls) {
  std::ifstream in(CATALOGUE_DIR "/en/LC_MESSAGES/volukira.mo", std::ios::binary);
  platform::MoCatalogue catalogue;
  std::string error;
  // A file that could not be opened gives no bytes, so Load refuses it and the test ends here with
  // the reason.
  ASSERT_TRUE(catalogue.Load({std::istreambuf_iterator<char>(in), {}}, error)) << error;
  EXPECT_STREQ(catalogue.LookUpPlural("の魂を天国へ導きました", 1), "soul to heaven");
  EXPECT_STREQ(catalogue.LookUpPlural("の魂を天国へ導きました", 2), "souls to heaven");
  EXPECT_STREQ(catalogue.LookUpPlural("の魂を天国へ導きました", 0), "souls to heaven");
}

}  // namespace
