#include "platform/common/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/common/replay_file.h"
#include "platform/os/files.h"

namespace platform {

CallDigest* noted_calls = nullptr;

namespace {

constexpr int kFramesPerCheckpoint = 60;
constexpr int kExitDiffers = 1;
constexpr int kExitUnusable = 2;

struct Session {
  SessionMode mode = SessionMode::kPlay;
  std::string file;
  std::uint64_t seed = 0;
  CallDigest digest;
  std::uint32_t frames_shown = 0;

  // Recording: the pumps and checkpoints so far, and the file they go to once complete.
  Replay recorded;
  WholeFile target;
  // Plain play is recorded too, in memory only: the replay of each run that ends is taken from it.
  bool in_memory = false;
  bool seed_taken = false;
  bool run_end_pending = false;  // the run has ended: its replay is taken at the next pump
  bool run_replay_fresh = false;
  std::vector<std::uint8_t> run_replay;

  // Replaying: the recording, where its pumps stand, and the first checkpoint that differs.
  Replay recording;
  std::size_t run = 0;
  std::uint32_t pumps_into_run = 0;
  std::vector<Checkpoint> taken;
  bool finished = false;

  // Verifying for a program (--json): each whole run played, as the game counted it when its last
  // frame had passed.
  bool json = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> whole_runs;  // souls, frames
  bool run_noted = false;
  int exit_status = 0;
};

Session session;
GameWatch watched;

std::uint64_t NewSeed() {
  std::random_device entropy;
  return (std::uint64_t{entropy()} << 32) | entropy();
}

bool Recording() { return session.mode == SessionMode::kRecord || session.in_memory; }

void TakeCheckpoint() {
  const Checkpoint checkpoint{session.frames_shown, watched.frame_count ? *watched.frame_count : 0,
                              watched.soul_count ? *watched.soul_count : 0, session.digest.value()};
  session.digest = CallDigest{};
  if (Recording()) {
    session.recorded.checkpoints.push_back(checkpoint);
  } else {
    session.taken.push_back(checkpoint);
  }
}

// The recording goes to a temporary file beside the file named, which takes that name only once
// complete: an unfinished recording never stands under it.
void WriteRecording() {
  if (session.recorded.pump_count == 0) {
    AbandonWholeFile(session.target);
    return;
  }
  std::string error;
  if (FinishWholeFile(session.target, EncodeReplay(session.recorded), error)) {
    Inform("recorded %u frames into %s", session.frames_shown, session.file.c_str());
  } else {
    Diagnose("cannot write the replay %s: %s", session.file.c_str(), error.c_str());
  }
}

// After a frame shown: a run whose last frame has just passed is noted, once.
void NoteWholeRun() {
  if (!watched.frame_count || !watched.soul_count || watched.last_frame_of_run <= 0) return;
  if (*watched.frame_count <= watched.last_frame_of_run) {
    session.run_noted = false;
  } else if (!session.run_noted) {
    session.run_noted = true;
    session.whole_runs.emplace_back(*watched.soul_count, *watched.frame_count);
  }
}

// The line --json adds after the verification's own.
void PrintJson(bool same) {
  std::string line = std::string("{\"same\":") + (same ? "true" : "false") +
                     ",\"frames_shown\":" + std::to_string(session.frames_shown) + ",\"runs\":[";
  for (std::size_t i = 0; i < session.whole_runs.size(); ++i) {
    line += std::string(i ? "," : "") + "{\"souls\":" + std::to_string(session.whole_runs[i].first) +
            ",\"frames\":" + std::to_string(session.whole_runs[i].second) + "}";
  }
  std::printf("%s]}\n", line.c_str());
}

// One line on how the replayed session compares with its recording; the exit status.
int Compare() {
  const std::vector<Checkpoint>& recorded = session.recording.checkpoints;
  const std::vector<Checkpoint>& taken = session.taken;
  const std::string name = session.file + ": " + std::to_string(session.frames_shown) + " frames played, ";
  std::size_t i = 0;
  while (i < recorded.size() && i < taken.size() && recorded[i] == taken[i]) ++i;
  if (i == recorded.size() && i == taken.size()) {
    if (session.mode == SessionMode::kVerify) std::printf("%sthe same\n", name.c_str());
    if (session.json) PrintJson(true);
    return 0;
  }
  std::string what;
  if (i == recorded.size() || i == taken.size()) {
    what = "the recording has " + std::to_string(recorded.size()) + " checkpoints, the replay " +
           std::to_string(taken.size());
  } else {
    const Checkpoint& was = recorded[i];
    const Checkpoint& now = taken[i];
    auto also = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    if (now.frames_shown != was.frames_shown) {
      also("frames shown " + std::to_string(now.frames_shown) + ", recorded " + std::to_string(was.frames_shown));
    }
    if (now.frame_count != was.frame_count) {
      also("frame " + std::to_string(now.frame_count) + ", recorded " + std::to_string(was.frame_count));
    }
    if (now.soul_count != was.soul_count) {
      also("souls " + std::to_string(now.soul_count) + ", recorded " + std::to_string(was.soul_count));
    }
    if (now.digest != was.digest) also("the calls into the platform differ (digest)");
  }
  const std::string line = name + "differs from second " + std::to_string(i + 1) + " of play on: " + what;
  if (session.mode == SessionMode::kVerify) {
    std::printf("%s\n", line.c_str());
    if (session.json) PrintJson(false);
  } else {
    Diagnose("the replay %s", line.c_str());
  }
  return kExitDiffers;
}

// The session so far as a replay of its own, which ends with the window closed at this pump. The
// game, told so there, leaves the ending, asks for one more pump and shuts down: the last
// checkpoint counts those two calls, as the replayed game will make them.
void TakeRunReplay() {
  Replay run = session.recorded;
  run.runs.push_back({pump_state::kClosed, 1});
  ++run.pump_count;
  CallDigest digest = session.digest;
  digest.Add(static_cast<std::uint64_t>(Call::kPumpMessages));
  digest.Add(static_cast<std::uint64_t>(Call::kShutdownMedia));
  run.checkpoints.push_back({session.frames_shown, watched.frame_count ? *watched.frame_count : 0,
                             watched.soul_count ? *watched.soul_count : 0, digest.value()});
  std::vector<std::uint8_t> bytes = EncodeReplay(run);
  if (bytes.size() > kMostReplayBytes) return;  // a session of many hours: no replay file holds it
  session.run_replay = std::move(bytes);
  session.run_replay_fresh = true;
}

}  // namespace

void WatchGame(const GameWatch& watch) { watched = watch; }

const GameWatch& WatchedGame() { return watched; }

std::optional<int> StartSession(const Options& options) {
  session = Session{};
  session.mode = options.session;
  session.file = options.session_file;
  session.json = options.json && options.session == SessionMode::kVerify;
  noted_calls = nullptr;
  switch (session.mode) {
    case SessionMode::kPlay:
    case SessionMode::kRecord: {
      std::string error;
      if (session.mode == SessionMode::kRecord && !BeginWholeFile(session.target, session.file, error)) {
        Diagnose("cannot record into %s: %s; the game plays unrecorded", session.file.c_str(), error.c_str());
        session.mode = SessionMode::kPlay;
      }
      session.in_memory = session.mode == SessionMode::kPlay;
      session.seed = NewSeed();
      session.recorded.game_version = VOLUKIRA_VERSION;
      session.recorded.seed = session.seed;
      session.recorded.runs.reserve(4096);
      session.recorded.checkpoints.reserve(512);
      break;
    }
    case SessionMode::kReplay:
    case SessionMode::kVerify: {
      std::string error;
      std::optional<Replay> recording = ReadReplayFile(session.file, error);
      if (!recording) {
        Diagnose("cannot use the replay %s: %s", session.file.c_str(), error.c_str());
        session.mode = SessionMode::kPlay;
        return kExitUnusable;
      }
      session.recording = std::move(*recording);
      session.seed = session.recording.seed;
      // Room for the checkpoints of a few whole runs, so that taking one allocates nothing.
      session.taken.reserve(std::max<std::size_t>(session.recording.checkpoints.size() + 1, 512));
      break;
    }
  }
  noted_calls = &session.digest;
  return std::nullopt;
}

bool Headless() { return session.mode == SessionMode::kVerify; }

bool Replaying() { return session.mode == SessionMode::kReplay || session.mode == SessionMode::kVerify; }

bool WatchingReplay() { return session.mode == SessionMode::kReplay; }

bool RecordingEnded() { return Replaying() && session.run >= session.recording.runs.size(); }

std::uint64_t SessionSeed() {
  if (session.mode != SessionMode::kPlay) return session.seed;
  // Plain play recorded in memory takes the seed chosen at its start; a second start of the
  // media in one session (never the game's own) plays on new numbers, unrecorded.
  if (session.in_memory && !session.seed_taken) {
    session.seed_taken = true;
    return session.seed;
  }
  session.in_memory = false;
  return NewSeed();
}

std::uint8_t SessionPump(std::uint8_t live_state) {
  if (Recording()) {
    if (session.run_end_pending) {
      session.run_end_pending = false;
      TakeRunReplay();
    }
    std::vector<PumpRun>& runs = session.recorded.runs;
    if (!runs.empty() && runs.back().state == live_state) {
      ++runs.back().length;
    } else {
      runs.push_back({live_state, 1});
    }
    ++session.recorded.pump_count;
    return live_state;
  }
  if (!Replaying()) return live_state;
  // Past its end, a recording reads as a closed window. Watching, the window can be closed too.
  const std::vector<PumpRun>& runs = session.recording.runs;
  std::uint8_t state = pump_state::kClosed;
  if (session.run < runs.size()) {
    state = runs[session.run].state;
    if (++session.pumps_into_run == runs[session.run].length) {
      ++session.run;
      session.pumps_into_run = 0;
    }
  }
  return state | (live_state & pump_state::kClosed);
}

void SessionFrameShown() {
  ++session.frames_shown;
  if (session.json) NoteWholeRun();
  if (session.frames_shown % kFramesPerCheckpoint == 0) TakeCheckpoint();
}

void FinishSession() {
  if (session.finished) return;
  session.finished = true;
  if (session.mode == SessionMode::kPlay) {
    noted_calls = nullptr;
    return;
  }
  TakeCheckpoint();
  noted_calls = nullptr;
  if (session.mode == SessionMode::kRecord) {
    WriteRecording();
  } else if (session.mode == SessionMode::kVerify || session.run == session.recording.runs.size()) {
    // A replay watched only in part is not compared.
    session.exit_status = Compare();
  }
}

void SessionRunEnded() {
  if (Recording()) session.run_end_pending = true;
}

bool TakeFreshRunReplay() {
  const bool fresh = session.run_replay_fresh;
  session.run_replay_fresh = false;
  return fresh;
}

const std::vector<std::uint8_t>& FinishedRunReplay() { return session.run_replay; }

int SessionExitStatus(int game_status) {
  return session.mode == SessionMode::kVerify ? session.exit_status : game_status;
}

}  // namespace platform
