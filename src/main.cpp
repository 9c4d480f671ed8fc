#include <optional>

#include "flow/game_main.h"
#include "platform/common/session.h"
#include "platform/common/start_up.h"
#include "state/game_state.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = platform::StartFromCommandLine(argc, argv)) return *status;
  // Where the run stands, for a replay's checkpoints; the sounds of a blow, which a pad's rumble
  // follows.
  platform::WatchGame({&game.frame_count, &game.soul_count, {&game.hit_sound, &game.death_sound, &game.miss_sound}});
  return platform::ExitStatusAfter(GameMain());
}
