// The cost of the game's real frame (RunFrame: the world's update, the draw pass, the present)
// against an empty frame on the same renderer, the heap allocations of a warm frame, and the
// frame rate that the pacing holds. Runs on the display if there is one, else on SDL's dummy
// video driver, with the game's own files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "allocation_count.h"
#include "flow/game_main.h"
#include "platform/common/data_folder.h"
#include "platform/common/session.h"
#include "platform/platform.h"
#include "platform/sdl/test_access.h"
#include "presentation/draw_frame.h"
#include "state/game_state.h"

namespace {

// Every frame measured moves the frame count, as a frame of play does: a pump that sees it stand
// still is a screen's, which sleeps until a key comes.
void EmptyFrame() {
  PumpMessages();
  ClearDrawTarget();
  PresentFrame();
  ++game.frame_count;
}

// A frame of the game's loop. The run is kept short of its end, where the ending would wait
// for Return.
void RealFrame() {
  if (game.frame_count >= kLastFrameOfRun) game.frame_count = 1;
  PumpMessages();
  RunFrame();
}

// The draw pass alone, over the world as it stands (no pump: it never waits).
void DrawOnly() {
  ClearDrawTarget();
  DrawFrame();
  PresentFrame();
}

double empty_frame_seconds = 0;

// Runs the frame over the benchmark's iterations after two seconds of warm-up (every digit
// drawn, and numbers as long as any to come), and reports the heap allocations of each warm
// frame.
template <typename Frame>
double Measure(benchmark::State& state, Frame frame) {
  for (int count = 0; count < 120; ++count) frame();
  const long allocations_before = Allocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["allocs_per_frame"] =
      static_cast<double>(Allocations() - allocations_before) / static_cast<double>(state.iterations());
  return elapsed.count() / static_cast<double>(state.iterations());
}

void BM_EmptyFrame(benchmark::State& state) {
  sdl_backend::SetFramePacing(false);
  empty_frame_seconds = Measure(state, EmptyFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_RealFrame(benchmark::State& state) {
  sdl_backend::SetFramePacing(false);
  const double seconds = Measure(state, RealFrame);
  if (empty_frame_seconds > 0) state.counters["vs_empty_frame"] = seconds / empty_frame_seconds;
}
BENCHMARK(BM_RealFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawFrame(benchmark::State& state) {
  sdl_backend::SetFramePacing(false);
  const double seconds = Measure(state, DrawOnly);
  if (empty_frame_seconds > 0) state.counters["vs_empty_frame"] = seconds / empty_frame_seconds;
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

// Two seconds of the game's frames as it shows them, paced.
void BM_PacedRealFrames(benchmark::State& state) {
  sdl_backend::SetFramePacing(true);
  Measure(state, RealFrame);
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacedRealFrames)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  CountSdlAllocations();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  platform::SetDataFolder(SOURCE_DIR);
  if (StartGame() != 0) return 1;
  platform::GameWatch watch;
  watch.frame_count = &game.frame_count;
  watch.last_frame_of_run = kLastFrameOfRun;
  platform::WatchGame(watch);
  // The closing text shown once, as a run shows it before the frames measured here wrap round
  // to it; then halfway up the climb, with enemies and souls about.
  game.frame_count = kLastFrameOfRun - 1;
  DrawOnly();
  game.frame_count = kLastFrameOfRun / 2;
  benchmark::RunSpecifiedBenchmarks();
  ShutdownMedia();
  benchmark::Shutdown();
  return 0;
}
