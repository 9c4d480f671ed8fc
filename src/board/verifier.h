#pragma once
// Plays a replay again with the game's own code: the game's program, `--verify FILE --json`, in a
// child process of its own with limits on its CPU time, memory and files, killed when it runs
// past its time. What the replay holds is taken from what the game computed, never from the
// replay's own word.
#include <cstdint>
#include <string>
#include <vector>

#include "board/store.h"

namespace board {

struct VerifierLimits {
  int cpu_seconds = 20;   // CPU time of one verification
  int memory_mib = 1024;  // its address space
  int wall_seconds = 60;  // killed past this, however idle
};

struct Verdict {
  enum Kind {
    kSame,        // played the same: `runs` are the whole runs it holds
    kDiffers,     // a checkpoint differs from what the game computes
    kUnusable,    // the game cannot use the file
    kPastLimits,  // the verification went past its time or memory
    kFailed,      // the verifier itself could not run (not the replay's fault)
  };
  Kind kind = kFailed;
  std::vector<RunResult> runs;
  std::string reason;  // for all but kSame: what was wrong, in one line
};

class Verifier {
 public:
  // `game`: the game's program; `spool`: a folder of this process's own for the files verified.
  Verifier(std::string game, std::string data_folder, std::string spool, VerifierLimits limits);
  Verdict Verify(const std::vector<std::uint8_t>& replay) const;
  const std::string& Game() const { return game_; }

 private:
  std::string game_;
  std::string data_folder_;
  std::string spool_;
  VerifierLimits limits_;
};

// Reads the game's --verify output (its status and its standard output and error).
Verdict ReadVerification(int exit_status, const std::string& output, const std::string& errors);

}  // namespace board
