// SDL's own entry where a system needs one (Windows' WinMain): it hands main the command line in
// UTF-8.
#include <SDL_main.h>

#include <optional>

#include "flow/game_main.h"
#include "flow/screens.h"
#include "platform/common/session.h"
#include "platform/common/start_up.h"
#include "state/game_state.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = platform::StartFromCommandLine(argc, argv)) return *status;
  // Where the run stands, for a replay's checkpoints and the best run; the sounds of a blow, which
  // a pad's rumble follows; the title's music, which the best run is shown with.
  platform::GameWatch watch;
  watch.frame_count = &game.frame_count;
  watch.soul_count = &game.soul_count;
  watch.blow_sounds = {&game.hit_sound, &game.death_sound, &game.miss_sound};
  watch.last_frame_of_run = kLastFrameOfRun;
  watch.title_music = kTitleMusic;
  platform::WatchGame(watch);
  return platform::ExitStatusAfter(GameMain());
}
