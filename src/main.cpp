#include <optional>

#include "flow/game_main.h"
#include "platform/sdl/session.h"
#include "platform/sdl/start_up.h"
#include "state/game_state.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = sdl_backend::StartFromCommandLine(argc, argv)) return *status;
  // A replay's checkpoints note where the run stands.
  sdl_backend::WatchRunCounters(&game.frame_count, &game.soul_count);
  return sdl_backend::ExitStatusAfter(GameMain());
}
