// How the back buffer reaches the window: scaled as large as fits, crisp at any size, centred
// on black; full screen or in a window; and, while the game stands still, the pause picture.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/comforts.h"
#include "platform/common/crisp_scaler.h"
#include "platform/common/field_scaling.h"
#include "platform/common/input_texts.h"
#include "platform/common/language.h"
#include "platform/common/settings.h"
#include "platform/os/graphics.h"
#include "platform/os/sleep.h"
#include "platform/os/touch.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

constexpr int kMostFactorWithoutLimit = 16;
constexpr Uint8 kPauseDimming = 150;  // the opacity of the black laid over the field while paused

// The field scaled up by a whole factor with nearest-neighbour, on its way to a window whose
// size is not a whole multiple of it.
SDL_Texture* enlarged = nullptr;
int enlarged_factor = 0;

constexpr Uint32 kVolumeShownFor = 1000;  // milliseconds after M, - or =
constexpr int kVolumeSteps = 10;

// The lines the backend writes over the field, each made once for a text and a size and kept:
// the banner of a line drawn again is a copy.
struct Banner {
  std::string text;
  int size;
  SDL_Texture* texture;
};
constexpr std::size_t kMostBanners = 48;
std::vector<Banner> banners;

// The bottom of the pause picture's panel on the window, as it was last drawn: what is shown at the
// top of the field while paused goes below it.
int pause_panel_bottom = 0;

// The volume, shown for a moment after the player changes it.
Uint32 volume_shown_until = 0;
int shown_volume = 0;
bool shown_muted = false;
bool volume_on_window = false;  // as the window was last drawn

// The line about the board (the offer at the ending, "sending…", the answer), as the window was
// last drawn, and where the offer lies on it (in pixels; empty when it is not there to click).
std::string board_line_on_window;
SDL_Rect offer_on_window{0, 0, 0, 0};

// The line's banner at `size`, made at its first use; null without a face.
SDL_Texture* BannerOf(const char* text, int size) {
  for (const Banner& banner : banners) {
    if (banner.size == size && banner.text == text) return banner.texture;
  }
  if (banners.size() >= kMostBanners) {
    for (const Banner& banner : banners) SDL_DestroyTexture(banner.texture);
    banners.clear();
  }
  SDL_Texture* texture = MakeBanner(text, size);
  if (texture) banners.push_back({text, size, texture});
  return texture;
}

// Where a banner goes on the field: its corner or middle, a margin in from the field's edges.
enum class Place {
  kTopLeft,
  kTopRight,
  kTopMiddle,
  kBelowPause,
  kMiddle,
  kBelowMiddle,
  kBottomMiddle,
  kFoot,
  kAbovePanels,
  kInPanel
};

// `line_step`: the rows of lines in a panel, one height for all (a banner's own height can differ from
// line to line with the glyphs it holds).
SDL_Rect Draw(const FieldOnScreen& field, const char* text, int size, Place place, int line = 0, int line_step = 0) {
  SDL_Texture* banner = BannerOf(text, size);
  int width = 0;
  int height = 0;
  if (!banner || SDL_QueryTexture(banner, nullptr, nullptr, &width, &height) != 0) return {0, 0, 0, 0};
  const int margin = std::max(2, field.height / 60);
  // A line wider than the field is narrowed to fit it.
  if (width > field.width - 2 * margin && width > 0) {
    height = height * (field.width - 2 * margin) / width;
    width = field.width - 2 * margin;
  }
  SDL_Rect to{0, 0, width, height};
  switch (place) {
    case Place::kTopLeft: to.x = field.x + margin; break;
    case Place::kTopRight: to.x = field.x + field.width - margin - width; break;
    default: to.x = field.x + (field.width - width) / 2; break;
  }
  switch (place) {
    case Place::kMiddle: to.y = field.y + (field.height - height) / 2; break;
    case Place::kBelowMiddle: to.y = field.y + field.height * 5 / 8 + line * height * 5 / 4; break;
    case Place::kBottomMiddle: to.y = field.y + field.height - margin - height * (2 - line); break;
    case Place::kFoot:
      to.y = field.y + field.height - margin - height * (1 + line);
      break;  // lines upwards
    // The score panels take the field's bottom 60 rows of 640.
    case Place::kAbovePanels: to.y = field.y + field.height * 574 / 640 - height; break;
    case Place::kInPanel: to.y = field.y + margin + line * (line_step > 0 ? line_step : height * 9 / 8); break;
    case Place::kBelowPause: to.y = pause_panel_bottom + margin; break;
    default: to.y = field.y + margin + line * height; break;
  }
  SDL_RenderCopy(backend.renderer, banner, nullptr, &to);
  return to;
}

bool VolumeVisible() { return volume_shown_until != 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), volume_shown_until); }

// The volume as a bar of ten steps at the top of the field, or "SOUND OFF"; while paused, below
// the pause picture's panel, so that neither hides the other.
void DrawVolume(const FieldOnScreen& field, bool below_pause) {
  const int size = std::max(8, field.height / 26);
  if (shown_muted) {
    Draw(field, Translated(OverlayText("音なし")), size, below_pause ? Place::kBelowPause : Place::kTopMiddle);
    return;
  }
  const int step = std::max(3, field.width / 48);
  const int gap = std::max(1, step / 4);
  const int height = std::max(4, field.height / 40);
  const int margin = std::max(2, field.height / 60);
  const int width = kVolumeSteps * step + (kVolumeSteps - 1) * gap;
  const SDL_Rect box{field.x + (field.width - width) / 2 - gap * 2,
                     (below_pause ? pause_panel_bottom : field.y) + margin, width + gap * 4, height + gap * 4};
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, 160);
  SDL_RenderFillRect(backend.renderer, &box);
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_NONE);
  for (int i = 0; i < kVolumeSteps; ++i) {
    const bool lit = i < (shown_volume + kLoudest / kVolumeSteps - 1) / (kLoudest / kVolumeSteps);
    const SDL_Rect segment{box.x + gap * 2 + i * (step + gap), box.y + gap * 2, step, height};
    if (lit) {
      SDL_SetRenderDrawColor(backend.renderer, 255, 255, 255, 255);
    } else {
      SDL_SetRenderDrawColor(backend.renderer, 90, 90, 90, 255);
    }
    SDL_RenderFillRect(backend.renderer, &segment);
  }
}

// The best run on the title, and a new best over the ending.
void DrawBest(const FieldOnScreen& field, const Comforts& comforts) {
  const int size = std::max(8, field.height / 26);
  if (comforts.new_best) {
    Draw(field, WithValue(Translated(OverlayText("新記録 %d")), std::to_string(comforts.best)).c_str(), size,
         Place::kTopRight);
  } else if (comforts.title_up && comforts.best >= 0) {
    Draw(field, WithValue(Translated(OverlayText("ベスト %d")), std::to_string(comforts.best)).c_str(), size,
         Place::kTopRight);
  }
}

void DrawReplay(const FieldOnScreen& field, const Comforts& comforts) {
  const int size = std::max(8, field.height / 26);
  const char* marker = FastForwardHeld() ? OverlayText("リプレイ ×4") : OverlayText("リプレイ　TABで早送り");
  Draw(field, Translated(marker), size, Place::kTopLeft);
  if (comforts.replay_ended) {
    Draw(field, Translated(OverlayText("リプレイ終了 — RETURNキーで終わる、またはウィンドウを閉じる")), size,
         Place::kAbovePanels);
  }
}

// The complaints about the player's files (a settings file that is a pipe, a best run that cannot
// be written), a line each at the foot of the field, for a few seconds after the last was made.
constexpr Uint32 kNoticesShownFor = 6000;
std::uint32_t notices_seen = 0;
Uint32 notices_shown_until = 0;
bool notices_on_window = false;  // as the window was last drawn

bool NoticesVisible() {
  if (FileNoticesMade() != notices_seen) {
    notices_seen = FileNoticesMade();
    notices_shown_until = SDL_GetTicks() + kNoticesShownFor;
    if (notices_shown_until == 0) notices_shown_until = 1;
  }
  return notices_shown_until != 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), notices_shown_until);
}

void DrawNotices(const FieldOnScreen& field) {
  const int size = std::max(8, field.height / 34);
  const std::vector<FileNotice>& notices = FileNotices();
  for (std::size_t i = 0; i < notices.size(); ++i) {
    const FileNotice& notice = notices[i];
    const char* text = OverlayText("%s を読めませんでした");
    switch (notice.complaint) {
      case FileComplaint::kNotAFile: text = OverlayText("%s はファイルではないので読みませんでした"); break;
      case FileComplaint::kTooLarge: text = OverlayText("%s は大きすぎるので読みませんでした"); break;
      case FileComplaint::kUnreadable: break;
      case FileComplaint::kDamaged: text = OverlayText("%s に読めない所がありました"); break;
      case FileComplaint::kUnwritable: text = OverlayText("%s に書きこめませんでした"); break;
    }
    std::string line = WithValue(Translated(text), notice.name);
    if (notice.times > 1) line += " ×" + std::to_string(notice.times);
    Draw(field, line.c_str(), size, Place::kFoot, static_cast<int>(notices.size() - 1 - i));
  }
}

// At the ending, the offer to send the run to the board, or what became of it; elsewhere the
// board's answer for a few seconds. Below the ending's lines, at the foot of the field.
void DrawBoardLine(const FieldOnScreen& field) {
  const int size = std::max(8, field.height / 26);
  offer_on_window = {0, 0, 0, 0};
  if (RunOffered()) {
    board_line_on_window = EndingBoardLine();
    const SDL_Rect drawn = Draw(field, board_line_on_window.c_str(), size, Place::kBottomMiddle, 1);
    if (!SendingRunToBoard()) offer_on_window = drawn;
    return;
  }
  board_line_on_window = BoardLine();
  if (!board_line_on_window.empty()) Draw(field, board_line_on_window.c_str(), size, Place::kBottomMiddle, 1);
}

int LargestFactor() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(backend.renderer, &info) != 0 || info.max_texture_width <= 0) return kMostFactorWithoutLimit;
  return std::max(1, std::min(info.max_texture_width / backend.width, info.max_texture_height / backend.height));
}

// The back buffer enlarged `factor` times, or null if there is no room for it.
SDL_Texture* Enlarged(int factor) {
  if (enlarged && enlarged_factor == factor) return enlarged;
  if (enlarged) SDL_DestroyTexture(enlarged);
  enlarged = SDL_CreateTexture(backend.renderer, backend.back_buffer_format, SDL_TEXTUREACCESS_TARGET,
                               backend.width * factor, backend.height * factor);
  enlarged_factor = enlarged ? factor : 0;
  if (!enlarged) {
    Diagnose("cannot scale the field by %d: %s; it is shown smoothed", factor, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(enlarged, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
  return enlarged;
}

// Where the renderer draws on the processor (SDL's software renderer), a field scaled smoothly is
// scaled in one pass into a picture of the window's size, which is then copied as it is: the
// enlargement by a whole factor is never made (it would be the most costly step of a frame).
struct ProcessorScaling {
  std::vector<std::uint32_t> field;  // the back buffer, read back
  CrispScaler scaler;
  SDL_Texture* scaled = nullptr;  // the field at the size it is shown
  int scaled_width = 0;
  int scaled_height = 0;
};
ProcessorScaling processor_scaling;

// The field scaled smoothly into the rectangle on the window (the current target), as DrawField
// would; false where that cannot be done here.
bool DrawFieldScaledOnTheProcessor(const FieldOnScreen& field) {
  ProcessorScaling& scaling = processor_scaling;
  if (!scaling.scaled || scaling.scaled_width != field.width || scaling.scaled_height != field.height) {
    if (scaling.scaled) SDL_DestroyTexture(scaling.scaled);
    scaling.scaled = SDL_CreateTexture(backend.renderer, backend.back_buffer_format, SDL_TEXTUREACCESS_STREAMING,
                                       field.width, field.height);
    scaling.scaled_width = scaling.scaled ? field.width : 0;
    scaling.scaled_height = scaling.scaled ? field.height : 0;
    if (!scaling.scaled) return false;
    SDL_SetTextureBlendMode(scaling.scaled, SDL_BLENDMODE_NONE);
  }
  const int factor = std::max(1, field.whole_factor);
  if (!scaling.scaler.PreparedFor(backend.width, backend.height, factor, field.width, field.height) &&
      !scaling.scaler.Prepare(backend.width, backend.height, factor, field.width, field.height)) {
    return false;
  }
  scaling.field.resize(static_cast<std::size_t>(backend.width) * backend.height);
  SDL_SetRenderTarget(backend.renderer, backend.back_buffer);
  const int read = SDL_RenderReadPixels(backend.renderer, nullptr, backend.back_buffer_format, scaling.field.data(),
                                        backend.width * 4);
  SDL_SetRenderTarget(backend.renderer, nullptr);
  void* pixels = nullptr;
  int pitch = 0;
  if (read != 0 || SDL_LockTexture(scaling.scaled, nullptr, &pixels, &pitch) != 0) return false;
  scaling.scaler.Scale(scaling.field.data(), backend.width, static_cast<std::uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(scaling.scaled);
  const SDL_Rect to{field.x, field.y, field.width, field.height};
  SDL_RenderCopy(backend.renderer, scaling.scaled, nullptr, &to);
  return true;
}

// Draws the back buffer into the rectangle on the window (the current target).
void DrawField(const FieldOnScreen& field) {
  const SDL_Rect to{field.x, field.y, field.width, field.height};
  if (field.smooth && backend.draws_on_the_processor && DrawFieldScaledOnTheProcessor(field)) return;
  SDL_Texture* enlarged_field = field.smooth && field.whole_factor > 1 ? Enlarged(field.whole_factor) : nullptr;
  if (enlarged_field) {
    SDL_SetTextureScaleMode(backend.back_buffer, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(backend.renderer, enlarged_field);
    SDL_RenderCopy(backend.renderer, backend.back_buffer, nullptr, nullptr);
    SDL_SetRenderTarget(backend.renderer, nullptr);
    SDL_RenderCopy(backend.renderer, enlarged_field, nullptr, &to);
    return;
  }
  SDL_SetTextureScaleMode(backend.back_buffer, field.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(backend.renderer, backend.back_buffer, nullptr, &to);
}

// The field dimmed, with a panel across its top: "PAUSE", and the keys that work on this
// target (a page has its button where a desktop has F11, and no Ctrl+Q; on a touch screen, the
// page's buttons).
void DrawPause(const FieldOnScreen& field) {
  const std::vector<const char*> lines = PauseLines(ControlsOf(PlayedInAPage(), backend.touch));
  const char* const* keys = lines.data();
  const std::size_t count = lines.size();
  const int big = std::max(8, field.height / 14);
  const int small = std::max(8, field.height / 34);
  int title_height = 0;
  int line_height = 0;
  if (SDL_Texture* banner = BannerOf("PAUSE", big)) SDL_QueryTexture(banner, nullptr, nullptr, nullptr, &title_height);
  if (SDL_Texture* banner = BannerOf(Translated(keys[0]), small)) {
    SDL_QueryTexture(banner, nullptr, nullptr, nullptr, &line_height);
  }
  const int margin = std::max(2, field.height / 60);
  const int first_line = line_height > 0 ? (title_height + margin) / (line_height * 9 / 8) + 1 : 1;
  const int panel_height = margin * 3 + (first_line + static_cast<int>(count)) * line_height * 9 / 8;

  const SDL_Rect over{field.x, field.y, field.width, field.height};
  const SDL_Rect panel{field.x, field.y, field.width, std::min(field.height, panel_height)};
  pause_panel_bottom = panel.y + panel.h;
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, kPauseDimming);
  SDL_RenderFillRect(backend.renderer, &over);
  SDL_SetRenderDrawColor(backend.renderer, 10, 14, 40, 150);
  SDL_RenderFillRect(backend.renderer, &panel);
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_NONE);
  Draw(field, "PAUSE", big, Place::kTopMiddle);
  for (std::size_t line = 0; line < count; ++line) {
    Draw(field, Translated(keys[line]), small, Place::kInPanel, first_line + static_cast<int>(line),
         line_height * 9 / 8);
  }
}

// On the title: how to open the options, in the corner the best run leaves free.
void DrawOptionsHint(const FieldOnScreen& field, const Comforts& comforts) {
  if (!comforts.title_shown || comforts.watching) return;
  Draw(field, Translated(OptionsHint(ControlsOf(PlayedInAPage(), backend.touch))), std::max(8, field.height / 30),
       Place::kTopLeft);
}

}  // namespace

void ShowBackBuffer() {
  if (!backend.renderer) return;
  SettleClear();
  SDL_SetRenderTarget(backend.renderer, nullptr);
  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(backend.renderer, &output_width, &output_height);
  const FieldOnScreen field = PlaceField(output_width, output_height, backend.width, backend.height,
                                         CurrentSettings().integer_scale, LargestFactor());
  // Black only where the field leaves bars; a field covering the window is drawn over all of it.
  if (field.x > 0 || field.y > 0 || field.width < output_width || field.height < output_height) {
    SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, 255);
    SDL_RenderClear(backend.renderer);
  }
  DrawField(field);
  if (OptionsOpen()) {
    DrawOptions(field);
  } else if (backend.paused) {
    DrawPause(field);
  }
  const Comforts& comforts = CurrentComforts();
  if (!OptionsOpen()) {
    DrawBest(field, comforts);
    if (!backend.paused) DrawOptionsHint(field, comforts);
    if (comforts.watching) DrawReplay(field, comforts);
    DrawBoardLine(field);
  } else {
    board_line_on_window = BoardLine();  // the best runs show it in their footer
    offer_on_window = {0, 0, 0, 0};
  }
  volume_on_window = VolumeVisible();
  if (volume_on_window) DrawVolume(field, backend.paused && !OptionsOpen());
  notices_on_window = NoticesVisible();
  if (notices_on_window) DrawNotices(field);
  SDL_RenderPresent(backend.renderer);
  platform::LetThePresentShow();
  SelectBackBuffer();
}

void ShowVolume(int volume, bool muted) {
  shown_volume = volume;
  shown_muted = muted;
  volume_shown_until = SDL_GetTicks() + kVolumeShownFor;
  if (volume_shown_until == 0) volume_shown_until = 1;
  ShowBackBuffer();
}

bool OverlaysChanged() {
  const bool board_line_changed =
      board_line_on_window != (RunOffered() && !OptionsOpen() ? EndingBoardLine() : BoardLine());
  return volume_on_window != VolumeVisible() || notices_on_window != NoticesVisible() || board_line_changed;
}

int OverlaysChangeIn() {
  if (OverlaysChanged()) return 0;
  int soonest = BoardLineChangeIn();
  if (volume_on_window) {
    const int volume = std::max(0, static_cast<int>(volume_shown_until - SDL_GetTicks()));
    if (soonest < 0 || volume < soonest) soonest = volume;
  }
  return soonest;
}

std::optional<SDL_Point> WindowPixel(int window_x, int window_y) {
  if (!backend.window || !backend.renderer) return std::nullopt;
  int points_w = 0;
  int points_h = 0;
  int pixels_w = 0;
  int pixels_h = 0;
  SDL_GetWindowSize(backend.window, &points_w, &points_h);
  SDL_GetRendererOutputSize(backend.renderer, &pixels_w, &pixels_h);
  if (points_w <= 0 || points_h <= 0) return std::nullopt;
  return SDL_Point{window_x * pixels_w / points_w, window_y * pixels_h / points_h};
}

bool OnBoardOffer(int window_x, int window_y) {
  const std::optional<SDL_Point> pixel = WindowPixel(window_x, window_y);
  return pixel && offer_on_window.w > 0 && SDL_PointInRect(&*pixel, &offer_on_window);
}

std::string BoardLineShown() { return board_line_on_window; }

void FollowSurfaceSize() {
  const int factor = platform::FieldSurfaceFactor();
  if (factor <= 0 || !backend.window) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(backend.window, &width, &height);
  if (width != backend.width * factor || height != backend.height * factor) {
    SDL_SetWindowSize(backend.window, backend.width * factor, backend.height * factor);
  }
}

void SetFullscreen(bool on) {
  if (!backend.window) return;
  if (SDL_SetWindowFullscreen(backend.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Diagnose("cannot %s full screen: %s", on ? "go" : "leave", SDL_GetError());
    return;
  }
  // The pointer is of no use to the game; in a window it stays for the window's own controls.
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  ChangeSettings([on](Settings& settings) { settings.fullscreen = on; });
  ShowBackBuffer();
}

bool Fullscreen() { return backend.window && (SDL_GetWindowFlags(backend.window) & SDL_WINDOW_FULLSCREEN) != 0; }

WindowPicture ReadWindow() {
  WindowPicture picture;
  if (!backend.renderer) return picture;
  SDL_SetRenderTarget(backend.renderer, nullptr);
  SDL_GetRendererOutputSize(backend.renderer, &picture.width, &picture.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  SDL_RenderReadPixels(backend.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(), picture.width * 4);
  for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
  SelectBackBuffer();
  return picture;
}

SDL_Window* GameWindow() { return backend.window; }

void StopDisplay() {
  StopOptions();
  if (enlarged) SDL_DestroyTexture(enlarged);
  for (const Banner& banner : banners) SDL_DestroyTexture(banner.texture);
  banners.clear();
  enlarged = nullptr;
  enlarged_factor = 0;
  if (processor_scaling.scaled) SDL_DestroyTexture(processor_scaling.scaled);
  processor_scaling = ProcessorScaling{};
  volume_shown_until = 0;
  volume_on_window = false;
  board_line_on_window.clear();
  offer_on_window = {0, 0, 0, 0};
  StopBoardSending();
}

}  // namespace sdl_backend
