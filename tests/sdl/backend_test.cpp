/*
 * Starts and stops the real SDL backend around each test and gives tests the means to feed and
 * measure it. SetUp points the player's folders at a temporary one, reads a command line, and only
 * then opens the media services, with a hook for derived fixtures before each of the last two
 * steps. Key and window events go into SDL's queue and wait there for the next pump. The
 * allocation counter is state shared by the whole process, while pictures and sounds are written
 * into the fixture's folder, which TearDown deletes.
 */
#include "backend_test.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <optional>

#include "platform/common/start_up.h"

namespace backend_test {

void PushKey(SDL_Scancode code, bool down, Uint16 modifiers, bool repeat) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = code;
  // The key name comes from SDL's current layout, so a caller gives only the place on the
  // keyboard. SDL_PushEvent copies the event, so a local one is enough.
  event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  SDL_PushEvent(&event);
}

namespace {
SDL_malloc_func real_malloc;
SDL_calloc_func real_calloc;
SDL_realloc_func real_realloc;
SDL_free_func real_free;
int allocations_made = 0;
void* CountedMalloc(size_t size) {
  // Counted before the call is passed on, so a failed request counts too. Frees go straight to the
  // real function and never lower the count.
  ++allocations_made;
  return real_malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
  ++allocations_made;
  return real_calloc(count, size);
}
void* CountedRealloc(void* memory, size_t size) {
  ++allocations_made;
  return real_realloc(memory, size);
}
}  // namespace

// The real functions must be saved before the counting ones are installed, since those call
// through them. Only one object may live at a time: a second would save the counting functions as
// the real ones, and they would call themselves without end. Memory comes from the same allocator
// throughout, so a block may be freed after the counter is gone.
SdlAllocations::SdlAllocations() {
  SDL_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
  allocations_made = 0;
  SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, real_free);
}

SdlAllocations::~SdlAllocations() { SDL_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free); }

int SdlAllocations::made() const { return allocations_made; }

int Pixels::Count(std::uint32_t colour) const {
  int count = 0;
  for (std::uint32_t pixel : pixels_) count += pixel == colour;
  return count;
}

Pixels::Box Pixels::InkBounds(std::uint32_t background) const {
  // The box starts inside out, so the first ink pixel sets all four sides. Ink at (3, 5) and (7,
  // 2) gives 3, 2, 7, 5; a right side still at -1 means there was none.
  Box box{INT_MAX, INT_MAX, -1, -1};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if ((*this)(x, y) == background) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box.right < 0 ? Box{-1, -1, -1, -1} : box;
}

void BackendTest::SetUp() {
  std::vector<std::string> words{"volukira", "--data", SOURCE_DIR};
  for (const std::string& word : CommandLine()) words.push_back(word);
  std::vector<char*> argv;
  // The pointers reach into the strings of words, so that vector must not change from here on. The
  // closing null is not part of the count passed below.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The player's settings and best run are the test's own: never those of the account it runs in.
  folder_ = std::filesystem::temp_directory_path() / TitleOfThisProcess();
  std::filesystem::create_directories(folder_);
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  // Runs after the folders are set, so a test can still replace them.
  BeforeArguments();
  ASSERT_EQ(platform::StartFromCommandLine(static_cast<int>(words.size()), argv.data()), std::nullopt);
  BeforeStart();
  SetWindowTitle(TitleOfThisProcess().c_str());
  ASSERT_EQ(InitializeMedia(), 0);
  SelectDrawTarget(-2);
  SetClearColor(128, 128, 128);
  SetColorKey(0, 255, 0);
  ClearDrawTarget();
}

void BackendTest::TearDown() {
  sdl_backend::SetFramePacing(true);  // as every test starts, also when they share a process
  ShutdownMedia();
  std::filesystem::remove_all(folder_);
}

std::string BackendTest::SaveBmp(const std::string& name, int width, int height,
                                 const std::function<std::uint32_t(int x, int y)>& colour) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_BGR24);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch because SDL may pad them. Within a pixel blue comes first, so
    // 0x112233 is stored as 33 22 11.
    auto* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = colour(x, y);
      row[3 * x] = rgb & 0xFF;
      row[3 * x + 1] = (rgb >> 8) & 0xFF;
      row[3 * x + 2] = (rgb >> 16) & 0xFF;
    }
  }
  const std::string path = PathOf(name);
  EXPECT_EQ(SDL_SaveBMP(picture, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(picture);
  return path;
}

std::string BackendTest::SaveWav(const std::string& name, double seconds) {
  constexpr std::uint32_t kRate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  const std::uint32_t bytes = samples * 2;
  // Values go out in the machine's own byte order, which must be little-endian to match the WAV
  // format.
  auto put32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::string path = PathOf(name);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data header, then the samples. Half a second is 11025 samples, 22050 bytes, so 22086 is
  // written.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The peak of 8000 fits 16 signed bits. The cast goes through int16_t because converting a
    // negative double straight to an unsigned type is undefined.
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate))));
  }
  // The stream's destructor flushes and closes the file on return, so the caller finds it
  // complete.
  return path;
}

}  // namespace backend_test
