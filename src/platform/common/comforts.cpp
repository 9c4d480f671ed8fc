#include "platform/common/comforts.h"

#include <cstring>

#include "platform/common/best_run.h"
#include "platform/common/best_runs.h"
#include "platform/base/diagnostics.h"
#include "platform/common/session.h"

namespace platform {
namespace {

Comforts comforts;
bool run_ended = false;  // the run's last frame has passed, and the run was counted

// The most souls of a run kept: among the best runs, or the best run of an older version.
int BestSouls() {
  int best = KeptBestRun().souls;
  const std::vector<KeptRun>& runs = PlayersBestRuns().Runs();
  if (!runs.empty() && runs.front().souls > best) best = runs.front().souls;
  return best;
}

}  // namespace

const Comforts& CurrentComforts() { return comforts; }

void StartComforts() {
  comforts = Comforts{};
  comforts.best = BestSouls();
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
  if (Replaying()) return;
  SessionRunEnded();
  OfferRun(*game.soul_count, Today());
  if (*game.soul_count > comforts.best) {
    comforts.new_best = true;
    comforts.best = *game.soul_count;
  }
}

void ComfortsAfterPump() {
  if (!TakeFreshRunReplay() || Replaying()) return;
  comforts.run_to_send = true;
  const GameWatch& game = WatchedGame();
  std::string error;
  BestRuns& best = PlayersBestRuns();
  const int souls = game.soul_count ? *game.soul_count : 0;
  if (!best.Offer(souls, Now(), FinishedRunReplay(), error) && !error.empty()) {
    Diagnose("cannot keep the run among the best runs in %s: %s", best.Folder().c_str(), error.c_str());
  }
}

void ComfortsAfterMusic(const char* path) {
  const char* title = WatchedGame().title_music;
  const bool title_music = title && path && std::strcmp(path, title) == 0;
  // The title's music starts the title; any other (of play, of the ending) ends it.
  if (title_music) {
    comforts.new_best = false;
    comforts.run_to_send = false;
  }
  comforts.title_up = title_music;
  comforts.title_shown = title_music;
}

void ComfortsAfterClear() { comforts.title_shown = false; }

void ComfortsAtReplayEnd() { comforts.replay_ended = true; }

}  // namespace platform
