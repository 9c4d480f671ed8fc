#include "platform/common/comforts.h"

#include <cstring>

#include "platform/common/best_run.h"
#include "platform/common/session.h"

namespace platform {
namespace {

Comforts comforts;
bool run_ended = false;  // the run's last frame has passed, and the run was counted

}  // namespace

const Comforts& CurrentComforts() { return comforts; }

void StartComforts() {
  comforts = Comforts{};
  comforts.best = KeptBestRun().souls;
  comforts.watching = WatchingReplay();
  run_ended = false;
}

void ComfortsAfterFrame() {
  const GameWatch& game = WatchedGame();
  if (!game.frame_count || !game.soul_count || game.last_frame_of_run <= 0) return;
  if (*game.frame_count <= game.last_frame_of_run) {
    run_ended = false;
    return;
  }
  if (run_ended) return;
  run_ended = true;
  // Only a run played here and now counts: never one replayed.
  if (!Replaying() && OfferRun(*game.soul_count, Today())) {
    comforts.new_best = true;
    comforts.best = KeptBestRun().souls;
  }
}

void ComfortsAfterMusic(const char* path) {
  const char* title = WatchedGame().title_music;
  const bool title_music = title && path && std::strcmp(path, title) == 0;
  // The title's music starts the title; any other (of play, of the ending) ends it.
  if (title_music) comforts.new_best = false;
  comforts.title_up = title_music;
}

void ComfortsAtReplayEnd() { comforts.replay_ended = true; }

}  // namespace platform
