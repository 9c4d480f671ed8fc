#pragma once
// The session: plain play, or play recorded into a replay, or a replay watched in the window
// or verified headless. A recorded or replayed session notes every call the game makes into
// the platform in a digest, and takes a checkpoint after every 60th frame shown and at the end.
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/sdl/command_line.h"

namespace sdl_backend {

// The calls of the platform contract, as the digest knows them. Numbers are part of the replay
// format: add new ones at the end.
enum class Call : std::uint8_t {
  kSetWindowIconResource,
  kChangeWindowMode,
  kSetWindowTitle,
  kSetScreenMode,
  kInitializeMedia,
  kSelectDrawTarget,
  kSetClearColor,
  kSetColorKey,
  kShutdownMedia,
  kClearDrawTarget,
  kPresentFrame,
  kPumpMessages,
  kWaitMilliseconds,
  kMakeColor,
  kSetClipRect,
  kDrawImage,
  kDrawImageRotated,
  kDrawRectangle,
  kSetTextSize,
  kSetTextStyle,
  kDrawTextAt,
  kDrawTextFormatted,
  kLoadImageFile,
  kLoadImageTiles,
  kLoadSoundFile,
  kPlaySoundHandle,
  kPlayMusicFile,
  kIsKeyDown,
  kRandomUpTo,
};

// FNV-1a, 64 bits, over the calls' numbers (each as 8 little-endian bytes, floating-point ones
// by their IEEE 754 bits) and texts (their bytes and a closing zero): the same on every machine.
class CallDigest {
 public:
  void Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Add(const char* text) {
    do Byte(static_cast<std::uint8_t>(*text));
    while (*text++ != '\0');
  }
  void Add(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
  }
  template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
  void Add(Integer value) {
    Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  }
  std::uint64_t value() const { return value_; }

 private:
  void Byte(std::uint8_t byte) { value_ = (value_ ^ byte) * 0x100000001b3u; }
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

// The digest of the current second, while a session notes calls; null otherwise.
extern CallDigest* noted_calls;

template <typename... Values>
void NoteCall(Call call, const Values&... values) {
  if (!noted_calls) return;
  noted_calls->Add(static_cast<std::uint64_t>(call));
  (noted_calls->Add(values), ...);
}

// Where the checkpoints read the run's frame count and soul count.
void WatchRunCounters(const std::int32_t* frame_count, const std::int32_t* soul_count);

// Starts the session the options ask for. Returns an exit status when it cannot (a replay that
// cannot be read or used: status 2, with one line said); a replay that cannot be written is
// said in one line and the game plays unrecorded.
std::optional<int> StartSession(const Options& options);

// A verified session runs without window, sound or waits.
bool Headless();
// A replayed session takes its keys from the recording.
bool Replaying();

// The seed of the random numbers: the recorded one when replaying, else a new one.
std::uint64_t SessionSeed();

// Called at every message pump of the game with the live state of the keys and window
// (pump_state bits); returns the state the game is to see.
std::uint8_t SessionPump(std::uint8_t live_state);

// Called after every frame shown.
void SessionFrameShown();

// Takes the last checkpoint and writes or compares the session; once, at shutdown.
void FinishSession();

// The program's exit status after a session whose game returned `game_status`.
int SessionExitStatus(int game_status);

}  // namespace sdl_backend
