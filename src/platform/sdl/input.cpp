// The keyboard and random numbers.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/random_numbers.h"
#include "platform/sdl/replay_file.h"
#include "platform/sdl/session.h"

namespace sdl_backend {
namespace {

// The keys the game reads, by their codes in the contract.
struct Key {
  int code;
  SDL_Scancode scancode;
  std::uint8_t bit;
};
constexpr Key kKeys[] = {
    {kKeyEscape, SDL_SCANCODE_ESCAPE, pump_state::kEscape}, {kKeyReturn, SDL_SCANCODE_RETURN, pump_state::kReturn},
    {kKeySpace, SDL_SCANCODE_SPACE, pump_state::kSpace},    {kKeyLeft, SDL_SCANCODE_LEFT, pump_state::kLeft},
    {kKeyRight, SDL_SCANCODE_RIGHT, pump_state::kRight},
};

// Held keys, and keys pressed since the last pump: a tap that went down and up again
// between two pumps still reads as down until the next one.
std::array<bool, SDL_NUM_SCANCODES> held{};
std::array<bool, SDL_NUM_SCANCODES> pressed{};
std::uint8_t keys_read = 0;  // as the last pump left them

RandomNumbers generator;

}  // namespace

void StartInput() {
  held.fill(false);
  pressed.fill(false);
  keys_read = 0;
  generator.Seed(SessionSeed());
}

void HandleKeyEvent(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  held[code] = key.state == SDL_PRESSED;
  if (key.state == SDL_PRESSED) pressed[code] = true;
}

std::uint8_t LiveKeys() {
  std::uint8_t state = 0;
  for (const Key& key : kKeys) {
    if (backend.focused && (held[key.scancode] || pressed[key.scancode])) state |= key.bit;
  }
  return state;
}

void TakeKeys(std::uint8_t state) {
  keys_read = state;
  pressed.fill(false);
}

}  // namespace sdl_backend

int IsKeyDown(int key_code) {
  using namespace sdl_backend;
  NoteCall(Call::kIsKeyDown, key_code);
  for (const Key& key : kKeys) {
    if (key.code == key_code) return (keys_read & key.bit) ? 1 : 0;
  }
  return 0;
}

int RandomUpTo(int maximum) {
  using namespace sdl_backend;
  NoteCall(Call::kRandomUpTo, maximum);
  return generator.UpTo(maximum);
}
