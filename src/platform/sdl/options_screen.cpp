// The options screen and the best runs, drawn over the field by the platform: the game never
// sees them. While the screen is open the game stands still inside its pump, as when paused.
// It opens with O or the pad's Back, and closes with Escape, the pad's B or its last row; the
// keyboard, a pad, the mouse and touch all work it. Every change applies at once and is kept.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/best_runs.h"
#include "platform/common/board_client.h"
#include "platform/common/comforts.h"
#include "platform/common/language.h"
#include "platform/common/options_menu.h"
#include "platform/common/replay_file.h"
#include "platform/common/settings.h"
#include "platform/os/files.h"
#include "platform/os/next_program.h"
#include "platform/os/touch.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

// The screen is laid out on the field's 640 × 640, scaled with it. A row is tall enough to be
// tapped on a phone (44 CSS pixels where the field is 390 pixels wide).
constexpr int kField = 640;
constexpr int kHeaderHeight = 72;
constexpr int kRowHeight = 72;
constexpr int kVisibleRows = 7;
constexpr int kFooterTop = kHeaderHeight + kVisibleRows * kRowHeight;  // 576
constexpr int kValueLeft = 300;  // a tap left of the middle of the value steps back, right of it on
constexpr int kValueMiddle = 460;
constexpr int kArrowLeft = 560;  // the header's ▲ and the footer's ▼
constexpr int kSendLeft = 520;   // a best run's button that sends it to the board, when there is one

enum class Page { kClosed, kOptions, kBestRuns };

Page page = Page::kClosed;
bool desktop = true;
OptionsMenu menu(true);
std::size_t first_shown = 0;  // the first row shown
std::size_t best_chosen = 0;  // the best runs' row chosen (the last: back)
std::size_t best_first_shown = 0;
std::string best_message;
std::string replay_asked;  // the replay of a best run the player asked to watch

struct Banner {
  std::string text;
  int size;
  SDL_Texture* texture;
};
std::vector<Banner> banners;

SDL_Texture* BannerOf(const std::string& text, int size) {
  for (const Banner& banner : banners) {
    if (banner.size == size && banner.text == text) return banner.texture;
  }
  if (banners.size() >= 96) {
    for (const Banner& banner : banners) SDL_DestroyTexture(banner.texture);
    banners.clear();
  }
  SDL_Texture* texture = MakeBanner(text.c_str(), size);
  if (texture) banners.push_back({text, size, texture});
  return texture;
}

struct Scale {
  FieldOnScreen field;
  int X(int x) const { return field.x + x * field.width / kField; }
  int Y(int y) const { return field.y + y * field.height / kField; }
  int Size(int size) const { return std::max(6, size * field.height / kField); }
};

enum class Align { kLeft, kRight, kCentre };

// A line at field position (x, y), `y` its middle; returns its width in field units.
void Line(const Scale& scale, const std::string& text, int size, int x, int y, Align align, int most_width = kField) {
  if (text.empty()) return;
  SDL_Texture* banner = BannerOf(text, scale.Size(size));
  int width = 0;
  int height = 0;
  if (!banner || SDL_QueryTexture(banner, nullptr, nullptr, &width, &height) != 0) return;
  // A line longer than its room is narrowed to fit it.
  const int room = most_width * scale.field.width / kField;
  if (width > room) {
    height = height * room / width;
    width = room;
  }
  SDL_Rect to{scale.X(x), scale.Y(y) - height / 2, width, height};
  if (align == Align::kRight) to.x -= width;
  if (align == Align::kCentre) to.x -= width / 2;
  SDL_RenderCopy(backend.renderer, banner, nullptr, &to);
}

void Fill(const Scale& scale, int left, int top, int right, int bottom, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  const SDL_Rect box{scale.X(left), scale.Y(top), scale.X(right) - scale.X(left), scale.Y(bottom) - scale.Y(top)};
  SDL_SetRenderDrawBlendMode(backend.renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(backend.renderer, r, g, b, a);
  SDL_RenderFillRect(backend.renderer, &box);
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_NONE);
}

std::string OnOff(bool on) { return Translated(on ? OverlayText("オン") : OverlayText("オフ")); }

std::string LanguageName(const std::string& language) {
  if (language.empty()) return Translated(OverlayText("システムの言語"));
  if (language == "ja") return ShownAsWritten("日本語");
  if (language == "en") return ShownAsWritten("English");
  return language;
}

std::string WindowSizeShown() {
  if (!backend.window || Fullscreen()) return "—";
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(backend.window, &width, &height);
  return std::to_string(width) + " × " + std::to_string(height);
}

std::string LabelOf(OptionRow row) {
  switch (row) {
    case OptionRow::kVolume: return Translated(OverlayText("音量"));
    case OptionRow::kSound: return Translated(OverlayText("音"));
    case OptionRow::kFullscreen: return Translated(OverlayText("フルスクリーン"));
    case OptionRow::kWindowSize: return Translated(OverlayText("ウィンドウの大きさ"));
    case OptionRow::kIntegerScale: return Translated(OverlayText("整数倍で拡大"));
    case OptionRow::kLanguage: return Translated(OverlayText("言語"));
    case OptionRow::kKeyLeft:
    case OptionRow::kKeyRight:
    case OptionRow::kKeyJump:
    case OptionRow::kKeyGoOn:
    case OptionRow::kKeyBack:
      return FillIn(Translated(OverlayText("キー：{action}")),
                    {{"action", Translated(kActionTitles[static_cast<int>(*ActionOfRow(row))])}});
    case OptionRow::kPadJump:
    case OptionRow::kPadGoOn:
    case OptionRow::kPadBack:
      return FillIn(Translated(OverlayText("パッド：{action}")),
                    {{"action", Translated(kPadActionTitles[static_cast<int>(*PadActionOfRow(row))])}});
    case OptionRow::kBestRuns: return Translated(OverlayText("ベストラン"));
    case OptionRow::kDefaults: return Translated(OverlayText("初期設定に戻す"));
    case OptionRow::kClose: return Translated(OverlayText("閉じる"));
  }
  return "";
}

std::string ValueOf(OptionRow row) {
  const Settings& settings = CurrentSettings();
  switch (row) {
    case OptionRow::kVolume: return "◀ " + std::to_string(settings.volume) + " ▶";
    case OptionRow::kSound: return OnOff(!settings.mute);
    case OptionRow::kFullscreen: return OnOff(Fullscreen());
    case OptionRow::kWindowSize: return "◀ " + WindowSizeShown() + " ▶";
    case OptionRow::kIntegerScale: return OnOff(settings.integer_scale);
    case OptionRow::kLanguage: return "◀ " + LanguageName(settings.language) + " ▶";
    default: break;
  }
  if (menu.Binding() && menu.ChosenRow() == row) return "…";
  if (const std::optional<Action> action = ActionOfRow(row)) return KeysShown(settings.keys[static_cast<int>(*action)]);
  if (const std::optional<PadAction> action = PadActionOfRow(row)) {
    return ButtonsShown(settings.pad[static_cast<int>(*action)]);
  }
  return "";
}

std::string Hint() {
  if (page == Page::kBestRuns) {
    if (!BoardLine().empty()) return BoardLine();
    if (!best_message.empty()) return best_message;
    if (BoardChosen()) return Translated(OverlayText("Return　リプレイを見る　S　ボードに送る　Esc　戻る"));
    return Translated(OverlayText("Return　リプレイを見る　Esc　戻る"));
  }
  if (!menu.Message().empty()) return menu.Message();
  if (PadActionOfRow(menu.ChosenRow()))
    return Translated(OverlayText("Return・A　割り当てる　Back・Selectはオプションのボタン"));
  return Translated(OverlayText("↑↓ 選ぶ　←→ 変える　Return 決定　Esc 閉じる"));
}

// Keeps the chosen row among those shown.
void Follow(std::size_t chosen, std::size_t& first) {
  if (chosen < first) first = chosen;
  if (chosen >= first + kVisibleRows) first = chosen + 1 - kVisibleRows;
}

// The page's header and footer; ▲ and ▼ where there are rows above or below those shown.
void DrawFrameOfPage(const Scale& scale, const std::string& title, std::size_t first, std::size_t count) {
  Fill(scale, 0, 0, kField, kField, 8, 10, 30, 215);
  Fill(scale, 0, 0, kField, kHeaderHeight, 30, 40, 90, 255);
  Line(scale, title, 34, kField / 2, kHeaderHeight / 2, Align::kCentre);
  if (first > 0) Line(scale, OverlayText("▲"), 28, (kArrowLeft + kField) / 2, kHeaderHeight / 2, Align::kCentre);
  Fill(scale, 0, kFooterTop, kField, kField, 30, 40, 90, 255);
  Line(scale, Hint(), 20, 16, (kFooterTop + kField) / 2, Align::kLeft, kArrowLeft - 24);
  if (first + kVisibleRows < count) {
    Line(scale, OverlayText("▼"), 28, (kArrowLeft + kField) / 2, (kFooterTop + kField) / 2, Align::kCentre);
  }
}

void DrawRows(const Scale& scale, std::size_t count, std::size_t chosen, std::size_t first,
              const std::vector<std::pair<std::string, std::string>>& rows, int value_right = kField - 24) {
  for (std::size_t shown = 0; shown < kVisibleRows && first + shown < count; ++shown) {
    const std::size_t row = first + shown;
    const int top = kHeaderHeight + static_cast<int>(shown) * kRowHeight;
    if (row == chosen) Fill(scale, 4, top + 4, kField - 4, top + kRowHeight - 4, 200, 150, 40, 200);
    Line(scale, rows[row].first, 26, 24, top + kRowHeight / 2, Align::kLeft, kValueLeft - 32);
    Line(scale, rows[row].second, 26, value_right, top + kRowHeight / 2, Align::kRight, value_right - kValueLeft);
  }
}

void DrawOptionsPage(const Scale& scale) {
  DrawFrameOfPage(scale, Translated(OverlayText("オプション")), first_shown, menu.Rows().size());
  std::vector<std::pair<std::string, std::string>> rows;
  for (OptionRow row : menu.Rows()) rows.emplace_back(LabelOf(row), ValueOf(row));
  DrawRows(scale, rows.size(), menu.Chosen(), first_shown, rows);
}

std::size_t BestRows() { return std::max<std::size_t>(1, PlayersBestRuns().Runs().size()) + 1; }

void DrawBestRunsPage(const Scale& scale) {
  DrawFrameOfPage(scale, Translated(OverlayText("ベストラン")), best_first_shown, BestRows());
  std::vector<std::pair<std::string, std::string>> rows;
  const std::vector<KeptRun>& runs = PlayersBestRuns().Runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    rows.emplace_back(std::to_string(i + 1) + ".  " + std::to_string(runs[i].souls), runs[i].played.substr(0, 16));
  }
  if (runs.empty()) rows.emplace_back(Translated(OverlayText("まだ記録がありません")), "");
  rows.emplace_back(Translated(OverlayText("オプションに戻る")), "");
  if (!BoardChosen()) {
    DrawRows(scale, rows.size(), best_chosen, best_first_shown, rows);
    return;
  }
  // With a board, each run has a button at its right that sends it there.
  DrawRows(scale, rows.size(), best_chosen, best_first_shown, rows, kSendLeft - 12);
  for (std::size_t shown = 0; shown < kVisibleRows && best_first_shown + shown < runs.size(); ++shown) {
    const int top = kHeaderHeight + static_cast<int>(shown) * kRowHeight;
    Fill(scale, kSendLeft, top + 12, kField - 12, top + kRowHeight - 12, 30, 40, 90, 255);
    Line(scale, Translated(OverlayText("送る")), 22, (kSendLeft + kField - 12) / 2, top + kRowHeight / 2,
         Align::kCentre, kField - 12 - kSendLeft - 8);
  }
}

// --- What a press does ---

void Close() {
  page = Page::kClosed;
  TellThePageOptionsOpen(false);
  menu.Back();
  SaveChangedSettings();
}

// The window's sizes to choose among: the field at whole quarters of its size, up to what fits
// the desktop.
void StepWindowSize(int steps) {
  if (!backend.window || Fullscreen()) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(backend.window, &width, &height);
  SDL_Rect usable{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(backend.window)), &usable);
  const int step = backend.width / 4;
  const int largest = std::max(step, std::min(usable.w, usable.h) / step * step);
  const int now = std::min(width, height);
  int side = steps > 0 ? (now / step + 1) * step : ((now + step - 1) / step - 1) * step;
  side = std::clamp(side, step * 2, largest);
  SDL_SetWindowSize(backend.window, side, side);
  ChangeSettings([side](Settings& settings) {
    settings.window_width = side;
    settings.window_height = side;
  });
}

void StepLanguage(int steps) {
  std::vector<std::string> choices{""};  // from the system
  for (const std::string& language : LanguagesToChoose()) choices.push_back(language);
  const std::string& now = CurrentSettings().language;
  auto at = std::find(choices.begin(), choices.end(), now);
  std::size_t index = at == choices.end() ? 0 : static_cast<std::size_t>(at - choices.begin());
  index =
      (index + choices.size() + static_cast<std::size_t>(steps + static_cast<int>(choices.size()))) % choices.size();
  const std::string chosen = choices[index];
  ChangeSettings([&chosen](Settings& settings) { settings.language = chosen; });
  StartTranslation(chosen);
}

void BackToDefaults() {
  const Settings defaults = DefaultSettings();
  StepVolume(kLoudest / 10);  // the loudest, and the sound on
  if (Fullscreen()) SetFullscreen(false);
  ChangeSettings([&defaults](Settings& settings) {
    settings.integer_scale = defaults.integer_scale;
    settings.language = defaults.language;
    settings.keys = defaults.keys;
    settings.pad = defaults.pad;
  });
  StartTranslation(defaults.language);
  StartInput();
  BindPadButtons();
  menu.SetMessage(Translated(OverlayText("初期設定に戻しました")));
}

void Apply(OptionEffect effect) {
  switch (effect) {
    case OptionEffect::kNone: break;
    case OptionEffect::kVolumeDown: StepVolume(-1); break;
    case OptionEffect::kVolumeUp: StepVolume(+1); break;
    case OptionEffect::kToggleSound: ToggleMute(); break;
    case OptionEffect::kToggleFullscreen: SetFullscreen(!Fullscreen()); break;
    case OptionEffect::kWindowSmaller: StepWindowSize(-1); break;
    case OptionEffect::kWindowLarger: StepWindowSize(+1); break;
    case OptionEffect::kToggleIntegerScale:
      ChangeSettings([](Settings& settings) { settings.integer_scale = !settings.integer_scale; });
      break;
    case OptionEffect::kLanguageBack: StepLanguage(-1); break;
    case OptionEffect::kLanguageNext: StepLanguage(+1); break;
    case OptionEffect::kKeyBound: StartInput(); break;
    case OptionEffect::kPadBound: BindPadButtons(); break;
    case OptionEffect::kShowBestRuns:
      page = Page::kBestRuns;
      best_chosen = 0;
      best_first_shown = 0;
      best_message.clear();
      break;
    case OptionEffect::kDefaults: BackToDefaults(); break;
    case OptionEffect::kClose: Close(); break;
  }
  Follow(menu.Chosen(), first_shown);
}

void ActivateBestRun() {
  const std::vector<KeptRun>& runs = PlayersBestRuns().Runs();
  if (best_chosen >= runs.size()) {
    page = Page::kOptions;
    return;
  }
  if (!CanStartProgramAgain()) {
    best_message = Translated(OverlayText("ここではリプレイを見られません"));
    return;
  }
  replay_asked = runs[best_chosen].path;
  best_message = Translated(OverlayText("リプレイを始めます…"));
  backend.closed = true;  // the game ends here, and the replay starts in its place
}

// The chosen best run sent to the board in the settings; what it answered shows in the footer.
void SendBestRun() {
  const std::vector<KeptRun>& runs = PlayersBestRuns().Runs();
  if (!BoardChosen() || best_chosen >= runs.size() || SendingRunToBoard()) return;
  std::vector<std::uint8_t> replay;
  std::string error;
  if (!ReadFileWhole(runs[best_chosen].path, replay, error, kMostReplayBytes)) {
    Diagnose("cannot send %s to the board: %s", runs[best_chosen].path.c_str(), error.c_str());
    best_message = WithValue(Translated(OverlayText("%s を読めませんでした")), runs[best_chosen].played);
    return;
  }
  best_message.clear();
  SendRunAsked(replay);
}

void MoveBest(int steps) {
  const std::size_t rows = BestRows();
  best_chosen = (best_chosen + rows + static_cast<std::size_t>(steps + static_cast<int>(rows))) % rows;
  Follow(best_chosen, best_first_shown);
}

enum class Press { kUp, kDown, kLeft, kRight, kActivate, kBack, kSend };

void Handle(Press press) {
  if (page == Page::kBestRuns) {
    switch (press) {
      case Press::kUp: MoveBest(-1); break;
      case Press::kDown: MoveBest(+1); break;
      case Press::kActivate: ActivateBestRun(); break;
      case Press::kSend: SendBestRun(); break;
      case Press::kBack: page = Page::kOptions; break;
      default: break;
    }
    return;
  }
  switch (press) {
    case Press::kUp: menu.Up(); break;
    case Press::kDown: menu.Down(); break;
    case Press::kLeft: Apply(menu.Left()); break;
    case Press::kRight: Apply(menu.Right()); break;
    case Press::kActivate: Apply(menu.Activate()); break;
    case Press::kBack: Apply(menu.Back()); break;
    case Press::kSend: break;  // the options' own rows send nothing
  }
  Follow(menu.Chosen(), first_shown);
}

bool HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode name = key.keysym.sym;
  if (page == Page::kOptions && menu.Binding()) {
    if (key.repeat) return true;
    if (name == SDLK_ESCAPE) {
      menu.Back();
    } else {
      Settings changed = CurrentSettings();
      const OptionEffect effect = menu.KeyPressed(SDL_GetKeyName(name), changed);
      if (effect == OptionEffect::kKeyBound) {
        ChangeSettings([&changed](Settings& settings) { settings.keys = changed.keys; });
        Apply(effect);
      }
    }
    return true;
  }
  switch (name) {
    case SDLK_UP:
    case SDLK_KP_8: Handle(Press::kUp); break;
    case SDLK_DOWN:
    case SDLK_KP_2: Handle(Press::kDown); break;
    case SDLK_LEFT:
    case SDLK_KP_4: Handle(Press::kLeft); break;
    case SDLK_RIGHT:
    case SDLK_KP_6: Handle(Press::kRight); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: Handle(Press::kActivate); break;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: Handle(Press::kBack); break;
    case SDLK_o:
      if (!key.repeat) Close();
      break;
    case SDLK_s:
      if (!key.repeat && !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) Handle(Press::kSend);
      break;
    default: return false;  // the window's and the sound's keys work as ever (F11, M, -, =, Ctrl+Q)
  }
  return true;
}

void HandlePadButton(const SDL_ControllerButtonEvent& button) {
  if (page == Page::kOptions && menu.BindingPad()) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button.button));
    Settings changed = CurrentSettings();
    const OptionEffect effect = menu.PadButtonPressed(name ? name : "?", changed);
    if (effect == OptionEffect::kPadBound) {
      ChangeSettings([&changed](Settings& settings) { settings.pad = changed.pad; });
      Apply(effect);
    }
    return;
  }
  switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: Handle(Press::kUp); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Handle(Press::kDown); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Handle(Press::kLeft); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Handle(Press::kRight); break;
    case SDL_CONTROLLER_BUTTON_A: Handle(Press::kActivate); break;
    case SDL_CONTROLLER_BUTTON_B: Handle(Press::kBack); break;
    case SDL_CONTROLLER_BUTTON_BACK: Close(); break;
    default: break;
  }
}

// The field's position of a point of the window (in points, as SDL reports the mouse).
bool FieldPoint(int window_x, int window_y, int& x, int& y) {
  const std::optional<SDL_Point> pixel = WindowPixel(window_x, window_y);
  if (!pixel) return false;
  int pixels_w = 0;
  int pixels_h = 0;
  SDL_GetRendererOutputSize(backend.renderer, &pixels_w, &pixels_h);
  const FieldOnScreen field =
      PlaceField(pixels_w, pixels_h, backend.width, backend.height, CurrentSettings().integer_scale, 16);
  if (field.width <= 0 || field.height <= 0) return false;
  x = (pixel->x - field.x) * kField / field.width;
  y = (pixel->y - field.y) * kField / field.height;
  return x >= 0 && y >= 0 && x < kField && y < kField;
}

void HandleTap(int x, int y) {
  if (y < kHeaderHeight) {
    if (x >= kArrowLeft) Handle(Press::kUp);
    return;
  }
  if (y >= kFooterTop) {
    if (x >= kArrowLeft) Handle(Press::kDown);
    return;
  }
  const std::size_t shown = static_cast<std::size_t>((y - kHeaderHeight) / kRowHeight);
  if (page == Page::kBestRuns) {
    const std::size_t row = best_first_shown + shown;
    if (row >= BestRows()) return;
    best_chosen = row;
    if (x >= kSendLeft && BoardChosen() && row < PlayersBestRuns().Runs().size()) {
      SendBestRun();
    } else {
      ActivateBestRun();
    }
    return;
  }
  const std::size_t row = first_shown + shown;
  if (row >= menu.Rows().size() || menu.Binding()) return;
  menu.Choose(row);
  const OptionRow chosen = menu.ChosenRow();
  const bool stepped =
      chosen == OptionRow::kVolume || chosen == OptionRow::kWindowSize || chosen == OptionRow::kLanguage;
  if (stepped && x >= kValueLeft) {
    Handle(x < kValueMiddle ? Press::kLeft : Press::kRight);
  } else {
    Handle(Press::kActivate);
  }
}

// Whether the screen may open now: on the screens before play, over the pause picture, and in
// play (which it pauses); never in a verified session, which has no window.
void Open() {
  if (!backend.window) return;
  if (backend.in_play) backend.pause_asked = true;  // closing it leaves the pause picture
  page = Page::kOptions;
  // A page's window is the browser's: its full screen is the page's button, its size the page's.
  menu = OptionsMenu(desktop && !PlayedInAPage());
  first_shown = 0;
  TellThePageOptionsOpen(true);
}

}  // namespace

bool OptionsOpen() { return page != Page::kClosed; }

bool OptionsShown() { return OptionsOpen(); }

std::string OptionsMessage() { return Hint(); }

void OpenOptions() { Open(); }

void SetOptionsForDesktop(bool on) { desktop = on; }

std::string TakeReplayAsked() {
  std::string asked;
  asked.swap(replay_asked);
  return asked;
}

bool OptionsScreenTakes(const SDL_Event& event) {
  if (page == Page::kClosed) {
    const bool key_o = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_o && !event.key.repeat &&
                       !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
    const bool pad_back = event.type == SDL_CONTROLLERBUTTONDOWN &&
                          event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && !PageTakesPadPresses();
    if (!key_o && !pad_back) return false;
    Open();
    ShowBackBuffer();
    return true;
  }
  bool taken = true;
  switch (event.type) {
    case SDL_KEYDOWN: taken = HandleKey(event.key); break;
    case SDL_CONTROLLERBUTTONDOWN: HandlePadButton(event.cbutton); break;
    // A key or a button let go is the game's as well: one held when the screen opened is let go
    // for the game too, never left held after the screen closes.
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONUP: return false;
    case SDL_MOUSEBUTTONDOWN: {
      int x = 0;
      int y = 0;
      if (event.button.button == SDL_BUTTON_LEFT && FieldPoint(event.button.x, event.button.y, x, y)) {
        // The page makes a tap on the field Return as well: that Return is the tap's.
        backend.tap_taken = event.button.which == SDL_TOUCH_MOUSEID;
        HandleTap(x, y);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.y != 0) Handle(event.wheel.y > 0 ? Press::kUp : Press::kDown);
      break;
    default: taken = false; break;
  }
  if (taken) ShowBackBuffer();
  return taken;
}

void DrawOptions(const FieldOnScreen& field) {
  const Scale scale{field};
  if (page == Page::kBestRuns) {
    DrawBestRunsPage(scale);
  } else {
    DrawOptionsPage(scale);
  }
}

void StopOptions() {
  for (const Banner& banner : banners) SDL_DestroyTexture(banner.texture);
  banners.clear();
  if (page != Page::kClosed) TellThePageOptionsOpen(false);
  page = Page::kClosed;
}

}  // namespace sdl_backend
