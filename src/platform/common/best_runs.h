#pragma once
// The best runs: the ten runs played live with the most souls led to heaven, each kept with its
// replay in a folder of the player's data (one replay file per run, named by when it was
// played). A run watched or verified from a replay never counts. Among runs with as many souls,
// the one played first ranks first, and a new run must beat the tenth to be kept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct KeptRun {
  int souls = 0;
  std::string played;  // "2026-12-14 19:45:02", local time
  std::string path;    // its replay
};

class BestRuns {
 public:
  static constexpr std::size_t kKept = 10;

  // Reads the folder (empty: nothing is read or written). A file of the folder that is not a
  // replay of a whole run is left where it is and skipped, with one line in `problems`.
  void Load(const std::string& folder, std::vector<std::string>& problems);
  // Best first.
  const std::vector<KeptRun>& Runs() const { return runs_; }
  // The place a run of `souls` would take (0: the best), or nothing when it would not be kept.
  std::optional<std::size_t> PlaceOf(int souls) const;
  // Keeps a run played at `played` ("YYYY-MM-DD HH:MM:SS") with its replay when it ranks among
  // the ten, writing its replay and removing the replay of the run it pushes out. Its place, or
  // nothing when it was not kept (or could not be written: `error` says why).
  std::optional<std::size_t> Offer(int souls, const std::string& played, const std::vector<std::uint8_t>& replay,
                                   std::string& error);
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::vector<KeptRun> runs_;
};

// The file name a run played at `played` is kept under ("2026-12-14_19-45-02.vkr"), and back;
// nothing for a name not of that form.
std::string RunFileName(const std::string& played);
std::optional<std::string> PlayedFromFileName(const std::string& name);

// The best runs of the player, read at start-up from the data folder.
BestRuns& PlayersBestRuns();
// Reads them from the folder `best-runs` in `data_folder` (empty: none are kept), saying in one
// line each what was skipped.
void LoadPlayersBestRuns(const std::string& data_folder);
// Now, as a kept run's `played` writes it.
std::string Now();

}  // namespace platform
