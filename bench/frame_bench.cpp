// The backend's cost of a frame like the game's (backdrop, 30 keyed sprites, three texts)
// against an empty frame on the same renderer, the heap allocations of a warm frame, and the
// frame rate that the pacing holds. Runs on the display if there is one, else on SDL's dummy
// video driver.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "allocation_count.h"
#include "platform/platform.h"
#include "platform/sdl/test_access.h"

namespace {

constexpr int kSize = 640;
constexpr int kSprites = 30;

struct Assets {
  int backdrop;
  int tiles[4];
};
Assets assets;

// Pictures like the game's: a 640 x 15000 JPEG sky, and a sheet of four 64 x 64 sprites on
// the green of the colour key.
void MakeAssets(const std::filesystem::path& folder) {
  SDL_Surface* sky = SDL_CreateRGBSurfaceWithFormat(0, kSize, 15000, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < sky->h; ++y) {
    SDL_Rect row{0, y, kSize, 1};
    SDL_FillRect(sky, &row, SDL_MapRGB(sky->format, 40 + y / 100, 80 + y / 200, 200));
  }
  const std::string sky_path = (folder / "sky.jpg").string();
  IMG_SaveJPG(sky, sky_path.c_str(), 90);
  SDL_FreeSurface(sky);

  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 4 * 64, 64, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0, 255, 0));
  for (int tile = 0; tile < 4; ++tile) {
    for (int y = 0; y < 64; ++y) {
      const int half = static_cast<int>(std::sqrt(std::max(0, 28 * 28 - (y - 32) * (y - 32))));
      SDL_Rect span{tile * 64 + 32 - half, y, 2 * half, 1};
      SDL_FillRect(sheet, &span, SDL_MapRGB(sheet->format, 250, 200 - 40 * tile, 90));
    }
  }
  const std::string sheet_path = (folder / "sprites.bmp").string();
  SDL_SaveBMP(sheet, sheet_path.c_str());
  SDL_FreeSurface(sheet);

  assets.backdrop = LoadImageFile(sky_path.c_str(), 0);
  LoadImageTiles(sheet_path.c_str(), 4, 4, 1, 64, 64, assets.tiles, 0);
}

void EmptyFrame() {
  ClearDrawTarget();
  PresentFrame();
  PumpMessages();
}

void GameFrame(int frame) {
  ClearDrawTarget();
  SetClipRect(0, 0, kSize, kSize);
  DrawImage(0, 2 * (frame % 7181) - 14360, assets.backdrop, 0);
  SetClipRect(0, 0, kSize, kSize);
  for (int sprite = 0; sprite < kSprites; ++sprite) {
    const int x = (sprite * 97 + frame * 3) % kSize;
    const int y = (sprite * 53 + frame * 2) % kSize;
    DrawImageRotated(x, y, 1.0, 0.0, assets.tiles[(frame / 8 + sprite) % 4], 1, 0);
  }
  SetTextStyle(3);
  SetTextSize(22);
  DrawTextFormatted(85, 610, MakeColor(0, 0, 255), "%d", frame % 120);
  DrawTextFormatted(545, 610, MakeColor(255, 0, 0), "%d", frame % 661);
  SetTextSize(16);
  DrawTextFormatted(525, 580, MakeColor(255, 0, 0), "あと少し！");
  PresentFrame();
  PumpMessages();
}

double empty_frame_seconds = 0;

// Runs the frame over the benchmark's iterations after two seconds of warm-up (every digit
// drawn, and numbers as long as any to come), and reports the heap allocations of each warm
// frame.
template <typename Frame>
double Measure(benchmark::State& state, Frame frame) {
  int count = 0;
  for (; count < 120; ++count) frame(count);
  const long allocations_before = Allocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame(count++);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["allocs_per_frame"] =
      static_cast<double>(Allocations() - allocations_before) / static_cast<double>(state.iterations());
  return elapsed.count() / static_cast<double>(state.iterations());
}

void BM_EmptyFrame(benchmark::State& state) {
  sdl_backend::SetFramePacing(false);
  empty_frame_seconds = Measure(state, [](int) { EmptyFrame(); });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrame(benchmark::State& state) {
  sdl_backend::SetFramePacing(false);
  const double seconds = Measure(state, GameFrame);
  if (empty_frame_seconds > 0) state.counters["vs_empty_frame"] = seconds / empty_frame_seconds;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// Two seconds of game frames as the game shows them, paced.
void BM_PacedGameFrames(benchmark::State& state) {
  sdl_backend::SetFramePacing(true);
  Measure(state, GameFrame);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacedGameFrames)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  CountSdlAllocations();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("volukira-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  SetWindowTitle("VOLUKIRA! benchmark");
  if (InitializeMedia() != 0) return 1;
  SelectDrawTarget(-2);
  SetClearColor(128, 128, 128);
  SetColorKey(0, 255, 0);
  MakeAssets(folder);
  std::filesystem::remove_all(folder);
  benchmark::RunSpecifiedBenchmarks();
  ShutdownMedia();
  benchmark::Shutdown();
  return 0;
}
