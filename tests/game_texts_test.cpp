// The list of the game's texts that the platform renders glyphs for is made from the game's
// sources at build time: every text a whole game draws (two runs, every screen) is in it, and
// nothing in it goes undrawn.
#include "platform/common/game_texts.h"

#include <set>
#include <string>

#include "flow/game_main.h"
#include "game_test.h"

namespace {

// A format as the list holds it: a number as the characters numbers are made of.
std::string AsListed(std::string format) {
  for (std::size_t at = format.find("%d"); at != std::string::npos; at = format.find("%d", at)) {
    format.replace(at, 2, "0123456789-");
  }
  return format;
}

class GameTextsTest : public GameTest {};

TEST_F(GameTextsTest, EveryTextAWholeGameDrawsIsListedAndEveryListedTextIsDrawn) {
  platform().key_down = [](int key) { return key == kKeyReturn; };
  platform().close_when = [] { return fake::Get().music_starts["file/title.mp3"] == 2; };
  ASSERT_EQ(GameMain(), 0);

  const std::set<std::string> listed(platform::kGameTexts, platform::kGameTexts + platform::kGameTextCount);
  std::set<std::string> drawn;
  for (const std::string& text : platform().texts) drawn.insert(text);
  for (const std::string& format : platform().formats) drawn.insert(AsListed(format));
  EXPECT_GE(drawn.size(), 10u) << "the whole game was played";
  for (const std::string& text : drawn) EXPECT_EQ(listed.count(text), 1u) << "not listed: " << text;
  for (const std::string& text : listed) EXPECT_EQ(drawn.count(text), 1u) << "listed, never drawn: " << text;
}

}  // namespace
