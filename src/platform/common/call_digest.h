#pragma once
// The digest of the calls the game makes into the platform, which a replay's checkpoints keep.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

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

}  // namespace platform
