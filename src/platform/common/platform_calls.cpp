// The operations of platform/platform.h as the game calls them. Each is noted in the session's
// digest (a replay's checkpoints compare them), then handed to the backend; in a verified
// session only the loads reach it.
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "platform/common/backend.h"
#include "platform/common/comforts.h"
#include "platform/common/random_numbers.h"
#include "platform/common/replay_file.h"
#include "platform/common/session.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The keys the game reads, by their codes in the contract, and their bits in a pump's state.
struct Key {
  int code;
  std::uint8_t bit;
};
constexpr Key kKeys[] = {
    {kKeyEscape, pump_state::kEscape}, {kKeyReturn, pump_state::kReturn}, {kKeySpace, pump_state::kSpace},
    {kKeyLeft, pump_state::kLeft},     {kKeyRight, pump_state::kRight},
};

std::uint8_t keys_read = 0;  // as the last pump left them
bool closing_told = false;   // a pump has reported the window closed
RandomNumbers generator;
std::int32_t frame_at_last_pump = 0;
// Whether what the game draws now reaches the window: false from the pump before a frame of
// play that is dropped to keep time, until that frame's present. The game's calls are noted and
// answered all the same; only the backend's drawing of them is left out.
bool drawing = true;

// The game is in play when its frame count moved since the pump before: a frame of play ran
// between them. On the screens (title, instructions, ending) it stands still.
bool InPlay() {
  const std::int32_t* frame_count = WatchedGame().frame_count;
  if (!frame_count) return false;
  const bool moved = *frame_count != frame_at_last_pump;
  frame_at_last_pump = *frame_count;
  return moved;
}

bool IsBlow(int sound) {
  if (sound < 0) return false;
  for (const std::int32_t* blow : WatchedGame().blow_sounds) {
    if (blow && *blow == sound) return true;
  }
  return false;
}

}  // namespace
}  // namespace platform

using platform::Call;
using platform::Headless;
using platform::NoteCall;
namespace impl = platform::impl;

void SetWindowIconResource(int resource_id) {
  NoteCall(Call::kSetWindowIconResource, resource_id);
  impl::SetWindowIconResource(resource_id);
}

void ChangeWindowMode(int windowed) {
  NoteCall(Call::kChangeWindowMode, windowed);
  impl::ChangeWindowMode(windowed);
}

void SetWindowTitle(const char* title) {
  NoteCall(Call::kSetWindowTitle, title);
  impl::SetWindowTitle(title);
}

void SetScreenMode(int width, int height, int color_bits, int refresh_rate) {
  NoteCall(Call::kSetScreenMode, width, height, color_bits, refresh_rate);
  impl::SetScreenMode(width, height, color_bits, refresh_rate);
}

int InitializeMedia() {
  NoteCall(Call::kInitializeMedia);
  platform::keys_read = 0;
  platform::closing_told = false;
  platform::generator.Seed(platform::SessionSeed());
  const std::int32_t* frame_count = platform::WatchedGame().frame_count;
  platform::frame_at_last_pump = frame_count ? *frame_count : 0;
  platform::drawing = true;
  platform::StartComforts();
  // A verified session has no window, no sound and no waits, and so no one-copy lock.
  if (Headless()) return 0;
  const int started = impl::InitializeMedia();
  // A game that does not start (a second copy among them) leaves no recording behind.
  if (started != 0) platform::FinishSession();
  return started;
}

void SelectDrawTarget(int target) {
  NoteCall(Call::kSelectDrawTarget, target);
  if (!Headless()) impl::SelectDrawTarget(target);
}

void SetClearColor(int red, int green, int blue) {
  NoteCall(Call::kSetClearColor, red, green, blue);
  impl::SetClearColor(red, green, blue);
}

void SetColorKey(int red, int green, int blue) {
  NoteCall(Call::kSetColorKey, red, green, blue);
  impl::SetColorKey(red, green, blue);
}

void ShutdownMedia() {
  NoteCall(Call::kShutdownMedia);
  platform::FinishSession();
  if (!Headless()) impl::ShutdownMedia();
}

void ClearDrawTarget() {
  NoteCall(Call::kClearDrawTarget);
  platform::ComfortsAfterClear();
  if (!Headless() && platform::drawing) impl::ClearDrawTarget();
}

void PresentFrame() {
  NoteCall(Call::kPresentFrame);
  platform::ComfortsAfterFrame();
  if (!Headless()) impl::PresentFrame(platform::drawing);
  platform::drawing = true;  // what follows a frame of play (the ending's screens) is drawn
  platform::SessionFrameShown();
}

// The keys the game reads keep the state this pump leaves them in until the next pump, so
// that a session replays from the states recorded at each pump.
int PumpMessages() {
  NoteCall(Call::kPumpMessages);
  if (platform::closing_told) return -1;
  const bool in_play = platform::InPlay();
  const std::uint8_t live = Headless() ? 0 : impl::PumpMessages(in_play);
  const std::uint8_t state = platform::SessionPump(live);
  platform::ComfortsAfterPump();
  // A watched replay that has come to its end waits for the player rather than closing.
  if (platform::WatchingReplay() && platform::RecordingEnded() && !(live & platform::pump_state::kClosed)) {
    platform::ComfortsAtReplayEnd();
    impl::HoldAtReplayEnd();
  }
  platform::keys_read = state;
  if (!Headless()) impl::PumpTaken(state);
  platform::closing_told = state & platform::pump_state::kClosed;
  // The frame of play this pump leads to may start too late to be shown on time.
  if (in_play && !Headless() && !platform::closing_told) platform::drawing = impl::DrawsComingFrame();
  return platform::closing_told ? -1 : 0;
}

void WaitMilliseconds(int milliseconds) {
  NoteCall(Call::kWaitMilliseconds, milliseconds);
  if (!Headless()) impl::WaitMilliseconds(milliseconds);
}

std::uint32_t MakeColor(int red, int green, int blue) {
  NoteCall(Call::kMakeColor, red, green, blue);
  return (static_cast<std::uint32_t>(red & 0xFF) << 16) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
         static_cast<std::uint32_t>(blue & 0xFF);
}

void SetClipRect(int left, int top, int right, int bottom) {
  NoteCall(Call::kSetClipRect, left, top, right, bottom);
  if (!Headless()) impl::SetClipRect(left, top, right, bottom);
}

void DrawImage(int x, int y, int image, int transparent) {
  NoteCall(Call::kDrawImage, x, y, image, transparent);
  if (!Headless() && platform::drawing) impl::DrawImage(x, y, image, transparent);
}

void DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror) {
  NoteCall(Call::kDrawImageRotated, x, y, scale, angle, image, transparent, mirror);
  if (!Headless() && platform::drawing) impl::DrawImageRotated(x, y, scale, angle, image, transparent, mirror);
}

void DrawRectangle(int left, int top, int right, int bottom, std::uint32_t color, int filled) {
  NoteCall(Call::kDrawRectangle, left, top, right, bottom, color, filled);
  if (!Headless() && platform::drawing) impl::DrawRectangle(left, top, right, bottom, color, filled);
}

void SetTextSize(int size) {
  NoteCall(Call::kSetTextSize, size);
  if (!Headless()) impl::SetTextSize(size);
}

void SetTextStyle(int style) {
  NoteCall(Call::kSetTextStyle, style);
  if (!Headless()) impl::SetTextStyle(style);
}

void DrawTextAt(int x, int y, const char* text, std::uint32_t color, std::uint32_t outline_color) {
  NoteCall(Call::kDrawTextAt, x, y, text, color, outline_color);  // the game's own text
  if (!Headless() && platform::drawing) impl::DrawTextAt(x, y, text, color, outline_color);
}

// Drawn as the text it makes, with no outline. (A catalogue looks it up as that text too: the
// game's one worded format, "あと少し！", holds no placeholder, and a catalogue never hands the
// formatting a format of its own.)
void DrawTextFormatted(int x, int y, std::uint32_t color, const char* format, ...) {
  char text[2048];
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  NoteCall(Call::kDrawTextFormatted, x, y, color, text);
  if (!Headless() && platform::drawing) impl::DrawTextAt(x, y, text, color, 0);
}

int LoadImageFile(const char* path, int option) {
  NoteCall(Call::kLoadImageFile, path, option);
  return impl::LoadImageFile(path, option);
}

void LoadImageTiles(const char* path, int tile_count, int columns, int rows, int tile_width, int tile_height,
                    int* handles, int option) {
  NoteCall(Call::kLoadImageTiles, path, tile_count, columns, rows, tile_width, tile_height, option);
  impl::LoadImageTiles(path, tile_count, columns, rows, tile_width, tile_height, handles, option);
}

int LoadSoundFile(const char* path, int buffer_count, int option) {
  NoteCall(Call::kLoadSoundFile, path, buffer_count, option);
  return impl::LoadSoundFile(path, buffer_count, option);
}

void PlaySoundHandle(int sound, int play_mode, int from_start) {
  NoteCall(Call::kPlaySoundHandle, sound, play_mode, from_start);
  if (Headless()) return;
  if (platform::IsBlow(sound)) impl::Rumble();
  impl::PlaySoundHandle(sound, play_mode, from_start);
}

void PlayMusicFile(const char* path, int play_mode) {
  NoteCall(Call::kPlayMusicFile, path, play_mode);
  platform::ComfortsAfterMusic(path);
  if (!Headless()) impl::PlayMusicFile(path, play_mode);
}

int IsKeyDown(int key_code) {
  NoteCall(Call::kIsKeyDown, key_code);
  for (const platform::Key& key : platform::kKeys) {
    if (key.code == key_code) return (platform::keys_read & key.bit) ? 1 : 0;
  }
  return 0;
}

int RandomUpTo(int maximum) {
  NoteCall(Call::kRandomUpTo, maximum);
  return platform::generator.UpTo(maximum);
}
