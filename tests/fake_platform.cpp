/*
 * Defines the platform functions the game calls, so that a test can run the game with no window,
 * sound or real time. Each function first logs its call through Record, then updates counters or
 * returns a scripted result. Everything lives in one global Platform plus two maps from file path
 * to handle, so a test has to call Reset before the next run or old calls and handles carry over.
 * Tests write the scripts through Get, run the game, then read the log back through CallsNamed and
 * CountStartingWith.
 */
#include "fake_platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/platform.h"

namespace fake {
namespace {
// Compared with the log size in PumpMessages, so a loop is stopped only if it pumps messages.
constexpr std::size_t kMaxCalls = 20'000'000;
Platform the_platform;
// Indexed by tile. A single image is stored as a one-element list, so tile 0 finds it.
std::map<std::string, std::vector<int>> image_handles;
std::map<std::string, int> sound_handles;

void Append(std::ostringstream& out, int value) { out << value; }
void Append(std::ostringstream& out, unsigned value) { out << value; }
// Default stream formatting drops trailing zeros: a scale of 1.0 is logged as 1, and expected
// strings must be written that way.
void Append(std::ostringstream& out, double value) { out << value; }
void Append(std::ostringstream& out, const char* text) { out << '"' << text << '"'; }

// The Append overloads must stay above this template: for built-in types, only overloads declared
// before it are found.
template <typename... Args>
void Record(const char* name, Args... args) {
  std::ostringstream out;
  out << name << '(';
  // Empty before the first argument, ", " after it. With no arguments the fold does nothing,
  // giving "PumpMessages()".
  [[maybe_unused]] const char* separator = "";
  ((out << separator, Append(out, args), separator = ", "), ...);
  out << ')';
  the_platform.calls.push_back(out.str());
}

bool Fails(const char* path) { return the_platform.failing_paths.count(path) != 0; }
}  // namespace

Platform& Get() { return the_platform; }

void Reset() {
  // Assigns into the same object, so references from Get stay valid; handle numbering restarts at
  // 1.
  the_platform = Platform{};
  image_handles.clear();
  sound_handles.clear();
}

std::vector<std::string> CallsNamed(std::initializer_list<const char*> names) {
  std::vector<std::string> found;
  for (const std::string& call : the_platform.calls) {
    for (const char* name : names) {
      // Compares everything before the parenthesis, so "DrawImage" does not match
      // "DrawImageRotated(...)".
      if (call.compare(0, call.find('('), name) == 0) found.push_back(call);
    }
  }
  return found;
}

int CountStartingWith(const std::string& prefix) {
  int count = 0;
  // A bare "DrawImage" also counts DrawImageRotated; add the parenthesis to exclude it.
  for (const std::string& call : the_platform.calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

// Throws std::out_of_range if the path was never loaded or the tile does not exist.
int ImageHandle(const std::string& path, int tile) { return image_handles.at(path).at(tile); }
int SoundHandle(const std::string& path) { return sound_handles.at(path); }

}  // namespace fake

using fake::Record;
using fake::the_platform;

void SetWindowIconResource(int resource_id) { Record("SetWindowIconResource", resource_id); }
void ChangeWindowMode(int windowed) { Record("ChangeWindowMode", windowed); }
void SetWindowTitle(const char* title) { Record("SetWindowTitle", title); }
void SetScreenMode(int width, int height, int color_bits, int refresh_rate) {
  Record("SetScreenMode", width, height, color_bits, refresh_rate);
}
int InitializeMedia() {
  Record("InitializeMedia");
  return the_platform.initialize_result;
}
void SelectDrawTarget(int target) { Record("SelectDrawTarget", target); }
void SetClearColor(int red, int green, int blue) { Record("SetClearColor", red, green, blue); }
void SetColorKey(int red, int green, int blue) { Record("SetColorKey", red, green, blue); }
void ShutdownMedia() { Record("ShutdownMedia"); }

void ClearDrawTarget() { Record("ClearDrawTarget"); }
void PresentFrame() {
  Record("PresentFrame");
  the_platform.presents += 1;
  the_platform.clock_ms += 16;
}
int PumpMessages() {
  Record("PumpMessages");
  // A script that never lets the game go would spin for ever: stop the test instead.
  if (the_platform.calls.size() > fake::kMaxCalls) {
    std::fprintf(stderr, "fake platform: over %zu calls, the script never ends the game\n", fake::kMaxCalls);
    std::abort();
  }
  // Asked after this call is logged, so a script can count it. Once closed, the window stays
  // closed and the script is not asked again.
  if (!the_platform.closed && the_platform.close_when()) the_platform.closed = true;
  return the_platform.closed ? -1 : 0;
}
void WaitMilliseconds(int milliseconds) {
  Record("WaitMilliseconds", milliseconds);
  the_platform.clock_ms += milliseconds;
}

std::uint32_t MakeColor(int red, int green, int blue) {
  Record("MakeColor", red, green, blue);
  // Expects components from 0 to 255, since larger ones spill into their neighbours. (255, 50, 50)
  // gives 16711680 + 12800 + 50 = 16724530.
  return static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}
void SetClipRect(int left, int top, int right, int bottom) { Record("SetClipRect", left, top, right, bottom); }
void DrawImage(int x, int y, int image, int transparent) { Record("DrawImage", x, y, image, transparent); }
void DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror) {
  Record("DrawImageRotated", x, y, scale, angle, image, transparent, mirror);
}
void DrawRectangle(int left, int top, int right, int bottom, std::uint32_t color, int filled) {
  Record("DrawRectangle", left, top, right, bottom, static_cast<unsigned>(color), filled);
}

void SetTextSize(int size) { Record("SetTextSize", size); }
void SetTextStyle(int style) { Record("SetTextStyle", style); }
void DrawTextAt(int x, int y, const char* text, std::uint32_t color, std::uint32_t outline_color) {
  Record("DrawTextAt", x, y, text, static_cast<unsigned>(color), static_cast<unsigned>(outline_color));
  the_platform.texts.insert(text);
}
void DrawTextFormatted(int x, int y, std::uint32_t color, const char* format, ...) {
  char text[2048];
  va_list values;
  va_start(values, format);
  // Cuts the text to 2047 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  Record("DrawTextFormatted", x, y, static_cast<unsigned>(color), static_cast<const char*>(text));
  // Keeps the unexpanded format, while the log holds the finished text.
  the_platform.formats.insert(format);
}

int LoadImageFile(const char* path, int option) {
  Record("LoadImageFile", path, option);
  // A failed load uses up no number, so later handles stay consecutive.
  const int handle = fake::Fails(path) ? -1 : the_platform.next_image++;
  fake::image_handles[path] = {handle};
  return handle;
}
void LoadImageTiles(const char* path, int tile_count, int columns, int rows, int tile_width, int tile_height,
                    int* handles, int option) {
  // The handles pointer is left out of the log because its address would vary between runs.
  Record("LoadImageTiles", path, tile_count, columns, rows, tile_width, tile_height, option);
  std::vector<int>& recorded = fake::image_handles[path];
  recorded.clear();
  for (int i = 0; i < tile_count; ++i) {
    // The caller's array needs room for tile_count entries. A failing path puts -1 in every one.
    handles[i] = fake::Fails(path) ? -1 : the_platform.next_image++;
    recorded.push_back(handles[i]);
  }
}

int LoadSoundFile(const char* path, int buffer_count, int option) {
  Record("LoadSoundFile", path, buffer_count, option);
  const int handle = fake::Fails(path) ? -1 : the_platform.next_sound++;
  fake::sound_handles[path] = handle;
  return handle;
}
void PlaySoundHandle(int sound, int play_mode, int from_start) {
  Record("PlaySoundHandle", sound, play_mode, from_start);
}
void PlayMusicFile(const char* path, int play_mode) {
  Record("PlayMusicFile", path, play_mode);
  the_platform.music_starts[path] += 1;
}

int IsKeyDown(int key_code) {
  Record("IsKeyDown", key_code);
  return the_platform.key_down(key_code) ? 1 : 0;
}
int RandomUpTo(int maximum) {
  Record("RandomUpTo", maximum);
  if (the_platform.randoms.empty()) return the_platform.random_fallback(maximum);
  // Scripted values are returned as they are, without comparing them with maximum.
  const int value = the_platform.randoms.front();
  the_platform.randoms.pop_front();
  return value;
}
