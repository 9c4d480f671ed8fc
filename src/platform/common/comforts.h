#pragma once
// What the platform shows around the game, decided from what it knows for certain: the game's
// own counters (the run's last frame passed), the music the game asks for (the title's), and
// the session (a replay watched, and ended). The backend draws it over the finished frame.
#include <cstdint>

namespace platform {

struct Comforts {
  int best = -1;              // the best run's souls; -1: none yet
  bool title_up = false;      // from the title's music until the music of play
  bool title_shown = false;   // the title's own picture: from its music until the next clear
  bool new_best = false;      // the run that just ended beat the best: until the next title
  bool run_to_send = false;   // the replay of the run that just ended is taken: until the next title
  bool watching = false;      // a replay is watched in the window
  bool replay_ended = false;  // ... and has come to its end
};

const Comforts& CurrentComforts();

// Told by the calls of the game (common/platform_calls.cpp).
void StartComforts();       // the game starts: the best run as kept
void ComfortsAfterFrame();  // a frame was shown: has the run's last frame passed?
void ComfortsAfterPump();   // a pump was taken: the replay of a run that ended is offered to the
                            // best runs, and to a board
void ComfortsAfterClear();  // the game cleared the back buffer: the title's picture is gone
void ComfortsAfterMusic(const char* path);
void ComfortsAtReplayEnd();

}  // namespace platform
