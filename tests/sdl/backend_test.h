#pragma once
// A started backend for each test, on SDL's dummy video and audio drivers, and the small
// pictures and sounds the tests make for themselves in a folder of their own.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/test_access.h"

namespace backend_test {

constexpr int kSize = 640;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGreen = 0x00FF00;  // the game's colour key
constexpr std::uint32_t kGrey = 0x808080;   // the game's clear colour

// Each test process holds its own one-copy lock, so that tests may run side by side.
inline std::string TitleOfThisProcess() { return "volukira backend test " + std::to_string(getpid()); }

// A key going down or up, as SDL reports it: by its place on the keyboard, with the name the
// US layout gives that place, and the modifiers held.
void PushKey(SDL_Scancode code, bool down, Uint16 modifiers = KMOD_NONE, bool repeat = false);
// A message of the window (focus, close, exposure) for the next pump.
void PushWindowEvent(SDL_WindowEventID what);

// A key pressed and let go before the next pump.
inline void TapKey(SDL_Scancode code, Uint16 modifiers = KMOD_NONE) {
  PushKey(code, true, modifiers);
  PushKey(code, false, modifiers);
}

// Counts every allocation SDL and its libraries (SDL_image, SDL_mixer, SDL_ttf) make through
// SDL's memory functions while it lives, also those freed again at once.
class SdlAllocations {
 public:
  SdlAllocations();
  ~SdlAllocations();
  int made() const;
};

// The back buffer as read back, addressed by (x, y).
class Pixels {
 public:
  Pixels() : pixels_(sdl_backend::ReadBackBuffer()) {}
  std::uint32_t operator()(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y * kSize + x)); }
  bool operator==(const Pixels& other) const { return pixels_ == other.pixels_; }
  // How many pixels have exactly this colour.
  int Count(std::uint32_t colour) const;
  // The smallest box holding every pixel not of the background colour.
  struct Box {
    int left, top, right, bottom;  // the outermost columns and rows with ink; all -1 when none
  };
  Box InkBounds(std::uint32_t background) const;

 private:
  std::vector<std::uint32_t> pixels_;
};

// The backend started as the game starts it: back buffer, mid-grey clear colour, green key.
class BackendTest : public ::testing::Test {
 protected:
  // The backend starts from a command line as the game's does: --data (the source tree) and
  // these words.
  virtual std::vector<std::string> CommandLine() const { return {}; }
  // What a test changes between the command line and the start of the window and services.
  virtual void BeforeStart() {}
  // Called before the command line is read: where the player's files would be read from.
  virtual void BeforeArguments() {}
  void SetUp() override;
  void TearDown() override;

  // Writes a 24-bit BMP of width x height whose pixel (x, y) has colour(x, y) (0xRRGGBB).
  std::string SaveBmp(const std::string& name, int width, int height,
                      const std::function<std::uint32_t(int x, int y)>& colour);
  // Writes a WAV of a 440 Hz tone, 16-bit mono at 22050 Hz.
  std::string SaveWav(const std::string& name, double seconds);
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace backend_test
