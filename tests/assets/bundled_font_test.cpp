// The face the game brings with it (data/fonts/volukira-gothic.ttf, where the system has no font
// service) has a glyph for every character the game can show: each of its texts and the
// platform's, as written and as every catalogue translates them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/game_texts.h"
#include "platform/common/mo_catalogue.h"

namespace {

// The code points of a UTF-8 text; a malformed sequence fails the test that reads it.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    EXPECT_NE(length, 0) << "not UTF-8: " << text;
    if (length == 0 || at + length > text.size()) break;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    points.push_back(point);
    at += length;
  }
  return points;
}

class BundledFontTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    font_ = TTF_OpenFont(SOURCE_DIR "/data/fonts/volukira-gothic.ttf", 20);
    ASSERT_NE(font_, nullptr) << TTF_GetError();
  }
  void TearDown() override {
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
  }
  // The characters of `text` the face has no glyph for.
  std::string Missing(const std::string& text) {
    std::string missing;
    for (char32_t point : CodePoints(text)) {
      if (point == U'\n' || TTF_GlyphIsProvided32(font_, point)) continue;
      char name[16];
      std::snprintf(name, sizeof name, " U+%04X", static_cast<unsigned>(point));
      missing += name;
    }
    return missing;
  }
  std::vector<std::string> AllTexts() {
    std::vector<std::string> texts(platform::kGameTexts, platform::kGameTexts + platform::kGameTextCount);
    texts.insert(texts.end(), platform::kOverlayTexts, platform::kOverlayTexts + platform::kOverlayTextCount);
    return texts;
  }
  TTF_Font* font_ = nullptr;
};

TEST_F(BundledFontTest, EveryTextAsWrittenHasItsGlyphs) {
  const auto texts = AllTexts();
  ASSERT_GT(texts.size(), 10u);
  for (const auto& text : texts) EXPECT_EQ(Missing(text), "") << text;
}

TEST_F(BundledFontTest, EveryCatalogueTranslationHasItsGlyphs) {
  int catalogues = 0;
  for (const auto& language : std::filesystem::directory_iterator(CATALOGUE_DIR)) {
    std::ifstream in(language.path() / "LC_MESSAGES" / "volukira.mo", std::ios::binary);
    if (!in) continue;
    platform::MoCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Load({std::istreambuf_iterator<char>(in), {}}, error)) << error;
    ++catalogues;
    for (const auto& text : AllTexts()) {
      const std::string shown = catalogue.LookUp(text.c_str());
      EXPECT_EQ(Missing(shown), "") << language.path().filename() << ": " << shown;
    }
  }
  EXPECT_GT(catalogues, 0) << "no catalogue under " CATALOGUE_DIR;
}

// A character the face lacks is told apart: the check above can fail.
TEST_F(BundledFontTest, ACharacterOutsideTheGameIsMissing) {
  EXPECT_NE(Missing("\xE9\xAC\xB1"), "");  // 鬱, in no text of the game
  EXPECT_EQ(Missing("A"), "");
}

}  // namespace
