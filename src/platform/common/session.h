#pragma once
// The session: plain play, or play recorded into a replay, or a replay watched in the window
// or verified headless. A recorded or replayed session notes every call the game makes into
// the platform in a digest, and takes a checkpoint after every 60th frame shown and at the end.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/common/call_digest.h"
#include "platform/common/command_line.h"

namespace platform {

// What the platform may read of the game's own state, for its checkpoints and comforts: where
// the run stands, and which of the game's sounds are those of a blow (an enemy striking the
// angel, a fall), which a gamepad's rumble follows. Set by the program before the game starts.
struct GameWatch {
  const std::int32_t* frame_count = nullptr;
  const std::int32_t* soul_count = nullptr;
  std::vector<const std::int32_t*> blow_sounds;  // the game's fields holding those sounds' handles
  std::int32_t last_frame_of_run = 0;            // a run has ended once the frame count passes it
  const char* title_music = nullptr;             // the music the title screen asks for
};
void WatchGame(const GameWatch& watch);
const GameWatch& WatchedGame();

// Starts the session the options ask for. Returns an exit status when it cannot (a replay that
// cannot be read or used: status 2, with one line said); a replay that cannot be written is
// said in one line and the game plays unrecorded.
std::optional<int> StartSession(const Options& options);

// A verified session runs without window, sound or waits.
bool Headless();
// A replayed session takes its keys from the recording.
bool Replaying();
// A replay watched in the window (not verified).
bool WatchingReplay();

// The seed of the random numbers: the recorded one when replaying, else a new one.
std::uint64_t SessionSeed();

// Called at every message pump of the game with the live state of the keys and window
// (pump_state bits); returns the state the game is to see.
std::uint8_t SessionPump(std::uint8_t live_state);
// A replay whose recording has come to its end (its last pump, where the recorded window closed).
bool RecordingEnded();

// Called after every frame shown.
void SessionFrameShown();

// Takes the last checkpoint and writes or compares the session; once, at shutdown.
void FinishSession();

// A run played live (recorded into a file, or in memory as plain play is) has just ended: the
// replay of the session up to here, ending with the window closed at the next pump, is taken
// at that pump. A replayed session takes none.
void SessionRunEnded();
// Whether the replay of a run has been taken since the last call.
bool TakeFreshRunReplay();
// The replay file's bytes of the session up to the end of the last run played live (empty
// before any): it verifies "the same" and ends on the ending's picture with that run's souls.
const std::vector<std::uint8_t>& FinishedRunReplay();

// The program's exit status after a session whose game returned `game_status`.
int SessionExitStatus(int game_status);

}  // namespace platform
