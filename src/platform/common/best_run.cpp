/*
 * One record is held in memory, read from a TOML file by LoadBestRun and replaced by OfferRun when
 * a run beats it. LoadBestRun must come first, since it sets the path OfferRun writes to; with no
 * path the record lives in memory only. ParseBestRun and FormatBestRun are each other's inverse
 * and touch none of that state.
 */
#include "platform/common/best_run.h"

#include <toml++/toml.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/diagnostics.h"
#include "platform/common/data_folder.h"
#include "platform/common/player_files.h"
#include "platform/os/files.h"

namespace platform {
namespace {

constexpr char kFileName[] = "best.toml";
constexpr int kMostSouls = 1000000;

BestRun kept;
std::string file;
bool told_unwritable = false;  // said once a session

}  // namespace

BestRun ParseBestRun(const std::string& text, const std::string& file_name, std::vector<std::string>& problems) {
  BestRun best;
  toml::table document;
  try {
    document = toml::parse(std::string_view(text), std::string_view(file_name));
  } catch (const toml::parse_error& error) {
    problems.push_back(file_name + ":" + std::to_string(error.source().begin.line) + ": " +
                       std::string(error.description()));
    return best;
  }
  // Only a TOML integer is taken: 42 passes, 42.0 and "42" do not. The range is checked on 64
  // bits, before the value is narrowed to int.
  const auto souls = document["souls"].value_exact<std::int64_t>();
  const auto date = document["date"].value<toml::date>();
  if (!souls || *souls < 0 || *souls > kMostSouls || !date) {
    problems.push_back(file_name + ": souls (a whole number) and date (a day, as 2026-12-14) are wanted");
    // Still the default of -1 souls, so a file with one bad value counts as no record at all.
    return best;
  }
  std::ostringstream day;
  day << *date;
  return {static_cast<int>(*souls), day.str()};
}

std::string FormatBestRun(const BestRun& best) {
  // The date is written without quotes because ParseBestRun wants a TOML date, not a string.
  return "# VOLUKIRA!'s best run on this account: the most souls led to heaven in one run.\n"
         "souls = " +
         std::to_string(best.souls) + "\ndate = " + best.date + "\n";
}

void LoadBestRun(const std::string& folder) {
  kept = BestRun{};
  told_unwritable = false;
  // Set before the read, so a first record can be written where no file could be read.
  file = folder.empty() ? "" : (PathOf(folder) / kFileName).u8string();
  std::vector<std::uint8_t> bytes;
  if (file.empty() || !ReadPlayersFile(file, kMostSettingsBytes, "the best run", "no best run is known", bytes)) return;
  std::vector<std::string> problems;
  kept = ParseBestRun(std::string(bytes.begin(), bytes.end()), file, problems);
  ComplainAboutContents(file, problems, "no best run is known");
}

const BestRun& KeptBestRun() { return kept; }

bool OfferRun(int souls, const std::string& date) {
  // A tie keeps the earlier run. As the default is -1, a first run with 0 souls is already a best.
  if (souls <= kept.souls) return false;
  kept = {souls, date};
  if (file.empty()) return true;
  const std::string text = FormatBestRun(kept);
  std::string why;
  // A failed write leaves the new record in memory and the answer true; the player hears of it
  // once until the next load.
  if (!WritePlayersFile(file, std::vector<std::uint8_t>(text.begin(), text.end()), why) && !told_unwritable) {
    told_unwritable = true;
    ComplainUnwritable(file, "the best run", why);
  }
  return true;
}

std::string Today() { return LocalTimeNow("%Y-%m-%d"); }

}  // namespace platform
