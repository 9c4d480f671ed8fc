#include "platform/common/input_texts.h"

#include <cctype>
#include <cstring>

#include "platform/common/language.h"
#include "platform/common/options_menu.h"
#include "platform/common/session.h"

namespace platform {
namespace {

// Listed for the catalogues and the bundled face under this name, as the backend's own lines.
constexpr const char* OverlayText(const char* text) { return text; }

// Each text of the game that names a key or the arrows, with what it says on a keyboard with the
// player's keys and on a touch screen.
struct Variant {
  const char* game;
  const char* keyboard;
  const char* touch;
};
const Variant kVariants[] = {
    {"PLEASE PUSH RETURN KEY", "PLEASE PUSH {go_on} KEY", "TAP TO START"},
    {"方向キー　←→で移動", OverlayText("{left}・{right}キーで移動"), OverlayText("◀ ▶ パッドで移動")},
    {"SPACEキーでジャンプ", OverlayText("{jump}キーでジャンプ"), OverlayText("▲ パッドでジャンプ")},
    {"RETURNキーでもう一度", OverlayText("{go_on}キーでもう一度"), OverlayText("タップでもう一度")},
};
constexpr std::size_t kVariantCount = sizeof kVariants / sizeof kVariants[0];

// The ending's line after the number of souls, in the form for that number ("1 soul", "2
// souls"). The game's own text ends with a line break, which draws nothing.
constexpr const char* OverlayPlural(const char* one, const char* /*more*/) { return one; }
constexpr const char kEndingLine[] = "の魂を天国へ導きました\n";
const char* const kEndingLinePlural = OverlayPlural("の魂を天国へ導きました", "の魂を天国へ導きました");

InputNames names;
bool named = false;
std::array<std::string, kVariantCount> shown;  // made whenever the names or the language change
std::string shown_for_language;                // the translation of the first text when they were made

bool DefaultArrows(const InputNames& input) {
  return input.keys[static_cast<int>(Action::kLeft)] == "LEFT" &&
         input.keys[static_cast<int>(Action::kRight)] == "RIGHT";
}

void MakeShown() {
  shown_for_language = Translated(kVariants[1].game);
  for (std::size_t i = 0; i < kVariantCount; ++i) {
    const Variant& variant = kVariants[i];
    if (names.touch) {
      shown[i] = Translated(variant.touch);
    } else if (i == 1 && DefaultArrows(names)) {
      shown[i] = Translated(variant.game);  // the arrows, as the game draws them
    } else {
      std::vector<std::pair<std::string, std::string>> values;
      for (int action = 0; action < kActionCount; ++action)
        values.emplace_back(kActionNames[action], names.keys[action]);
      shown[i] = FillIn(Translated(variant.keyboard), values);
    }
  }
}

}  // namespace

Controls ControlsOf(bool in_a_page, bool touch) {
  if (!in_a_page) return Controls::kDesktop;
  return touch ? Controls::kPageTouch : Controls::kPageKeyboard;
}

const char* OptionsHint(Controls controls) {
  return controls == Controls::kPageTouch ? OverlayText("右上の歯車のボタン：オプション")
                                          : OverlayText("O：オプション");
}

std::vector<const char*> PauseLines(Controls controls) {
  switch (controls) {
    case Controls::kDesktop:
      return {OverlayText("P・Esc　つづける"), OverlayText("O　オプション"),
              OverlayText("M　音のオン・オフ　－＝　音量"), OverlayText("F11　フルスクリーン"),
              OverlayText("Ctrl+Q　やめる")};
    case Controls::kPageKeyboard:
      return {OverlayText("P・Esc　つづける"), OverlayText("O　オプション"),
              OverlayText("M　音のオン・オフ　－＝　音量"), OverlayText("右上のボタン　フルスクリーン")};
    case Controls::kPageTouch:
      return {OverlayText("ポーズのボタン　つづける"), OverlayText("歯車のボタン　オプション"),
              OverlayText("スピーカーのボタン　音のオン・オフ"), OverlayText("いちばん右のボタン　フルスクリーン")};
  }
  return {};
}

InputNames InputNames::Of(const Settings& settings, bool touch) {
  InputNames input;
  input.touch = touch;
  for (int action = 0; action < kActionCount; ++action) {
    std::string name = settings.keys[action].keys.empty() ? "" : settings.keys[action].keys.front();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    input.keys[action] = name;
  }
  return input;
}

void NameTheInput(const InputNames& input) {
  names = input;
  named = true;
  MakeShown();
}

const char* ShownText(const char* text) {
  const std::int32_t* souls = WatchedGame().soul_count;
  if (souls && *souls >= 0 && std::strcmp(text, kEndingLine) == 0) {
    return TranslatedPlural(kEndingLinePlural, static_cast<unsigned long>(*souls));
  }
  if (named) {
    for (std::size_t i = 0; i < kVariantCount; ++i) {
      if (std::strcmp(text, kVariants[i].game) != 0) continue;
      if (shown_for_language != Translated(kVariants[1].game)) MakeShown();  // the language changed
      return shown[i].c_str();
    }
  }
  return Translated(text);
}

}  // namespace platform
