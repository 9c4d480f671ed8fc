/*
 * Runs are held in a sorted list of at most ten, each backed by a replay file whose name carries
 * the time of play. Load rebuilds the list from the folder, taking the time from the name and the
 * souls from the replay itself. Offer asks PlaceOf for a rank, writes the file, and only then
 * changes the list, so a failed write leaves the list as it was. With an empty folder name the
 * same ranking works in memory alone.
 */
#include "platform/common/best_runs.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/common/data_folder.h"
#include "platform/base/diagnostics.h"
#include "platform/common/player_files.h"
#include "platform/common/replay_file.h"
#include "platform/os/files.h"

namespace platform {
namespace {

constexpr char kExtension[] = ".vkr";

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  // Checked first, so the loop never reads past the end of the name.
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Best first; among as many souls, the one played first; among those played in the same
// second, by the number after its time (none first, then -2, -3, ...).
bool Before(const KeptRun& a, const KeptRun& b) {
  if (a.souls != b.souls) return a.souls > b.souls;
  if (a.played != b.played) return a.played < b.played;
  // Within one folder and one second, a shorter path means a smaller number: -2 comes before -10,
  // which comparing the text alone would turn round.
  if (a.path.size() != b.path.size()) return a.path.size() < b.path.size();
  return a.path < b.path;
}

}  // namespace

std::string RunFileName(const std::string& played) {
  std::string name = played;
  // Spaces and colons give way to characters file names can hold; PlayedFromFileName puts them
  // back by position.
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), ':', '-');
  return name + kExtension;
}

std::optional<std::string> PlayedFromFileName(const std::string& name) {
  // YYYY-MM-DD_HH-MM-SS, then optionally -N for a second run kept in the same second, then .vkr
  const std::string extension = kExtension;
  // 19 characters of time and 4 of extension make 23 the shortest name; the fixed positions read
  // below depend on this check.
  if (name.size() < 19 + extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension))
    return std::nullopt;
  const bool form = Digits(name, 0, 4) && name[4] == '-' && Digits(name, 5, 2) && name[7] == '-' &&
                    Digits(name, 8, 2) && name[10] == '_' && Digits(name, 11, 2) && name[13] == '-' &&
                    Digits(name, 14, 2) && name[16] == '-' && Digits(name, 17, 2);
  if (!form) return std::nullopt;
  // What stands between the time and the extension. For 2026-12-14_19-45-02-12.vkr it is 26 - 4 -
  // 19 = 3: a dash and two digits. A dash alone gives 1 and is refused.
  const std::size_t rest = name.size() - extension.size() - 19;
  if (rest != 0 && !(rest >= 2 && name[19] == '-' && Digits(name, 20, rest - 1))) return std::nullopt;
  std::string played = name.substr(0, 19);
  played[10] = ' ';
  played[13] = ':';
  played[16] = ':';
  return played;
}

void BestRuns::Load(const std::string& folder, std::vector<std::string>& problems) {
  folder_ = folder;
  runs_.clear();
  if (folder.empty()) return;
  std::error_code error;
  // A folder that does not exist yet is no problem to report: the list stays empty, and Offer
  // creates the folder when it first keeps a run.
  if (!std::filesystem::is_directory(PathOf(folder), error)) return;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator entry(PathOf(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    files.push_back(entry->path());
  }
  // A directory is listed in no particular order; sorting makes the problems come out in the same
  // order each time.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string path = file.u8string();
    const std::string name = file.filename().u8string();
    if (name.empty() || name[0] == '.') continue;  // a file being written, or the system's
    const std::optional<std::string> played = PlayedFromFileName(name);
    if (!played) {
      problems.push_back(path + ": not a kept run (its name is not the day and time it was played); left as it is");
      continue;
    }
    std::string why;
    const std::optional<Replay> replay = ReadReplayFile(path, why);
    if (!replay) {
      problems.push_back(path + ": " + why + "; left as it is, not among the best runs");
      continue;
    }
    // The score is the soul count at the replay's last checkpoint.
    runs_.push_back({replay->checkpoints.back().soul_count, *played, path});
  }
  std::sort(runs_.begin(), runs_.end(), Before);
  // More than ten (copied in by hand, say): the others are not shown, and stay.
  if (runs_.size() > kKept) runs_.resize(kKept);
}

std::optional<std::size_t> BestRuns::PlaceOf(int souls) const {
  std::size_t place = 0;
  while (place < runs_.size() && runs_[place].souls >= souls) ++place;  // ties: the earlier first
  // With ten runs kept, a run equal to the tenth passes them all, reaches place 10 and is refused.
  // With fewer, it goes after its equals: 42 among 50, 42, 10 takes place 2.
  if (place >= kKept) return std::nullopt;
  return place;
}

std::optional<std::size_t> BestRuns::Offer(int souls, const std::string& played,
                                           const std::vector<std::uint8_t>& replay, std::string& error) {
  const std::optional<std::size_t> place = PlaceOf(souls);
  if (!place) return std::nullopt;
  KeptRun run{souls, played, ""};
  if (!folder_.empty()) {
    std::error_code made;
    std::filesystem::create_directories(PathOf(folder_), made);
    if (made) {
      error = made.message();
      return std::nullopt;
    }
    std::filesystem::path path = PathOf(folder_) / PathOf(RunFileName(played));
    // Looks for a free name so that a second run of the same second does not overwrite the first:
    // after ...19-45-02.vkr comes ...19-45-02-2.vkr. Position 19 is the end of the time, so
    // `played` must have its full form.
    for (int again = 2; std::filesystem::exists(path, made); ++again) {
      path = PathOf(folder_) / PathOf(RunFileName(played).insert(19, "-" + std::to_string(again)));
    }
    run.path = path.u8string();
    if (!WritePlayersFile(run.path, replay, error)) return std::nullopt;
  }
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(*place), run);
  // The place is at most 9, so the eleventh entry removed here is never the run just added. Its
  // path is empty when it was kept without a folder.
  if (runs_.size() > kKept) {
    std::error_code removed;
    if (!runs_.back().path.empty()) std::filesystem::remove(PathOf(runs_.back().path), removed);
    runs_.pop_back();
  }
  return place;
}

BestRuns& PlayersBestRuns() {
  static BestRuns runs;
  return runs;
}

void LoadPlayersBestRuns(const std::string& data_folder) {
  std::vector<std::string> problems;
  // Empty must stay empty: joined to best-runs it would name a folder relative to the working
  // directory.
  PlayersBestRuns().Load(data_folder.empty() ? "" : (PathOf(data_folder) / "best-runs").u8string(), problems);
  for (const std::string& problem : problems) Diagnose("%s", problem.c_str());
}

std::string Now() { return LocalTimeNow("%Y-%m-%d %H:%M:%S"); }

}  // namespace platform
