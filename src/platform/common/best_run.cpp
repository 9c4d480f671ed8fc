#include "platform/common/best_run.h"

#include <toml++/toml.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/common/data_folder.h"
#include "platform/common/diagnostics.h"
#include "platform/os/files.h"

namespace platform {
namespace {

constexpr char kFileName[] = "best.toml";
constexpr int kMostSouls = 1000000;

BestRun kept;
std::string file;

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
  const auto souls = document["souls"].value_exact<std::int64_t>();
  const auto date = document["date"].value<toml::date>();
  if (!souls || *souls < 0 || *souls > kMostSouls || !date) {
    problems.push_back(file_name + ": souls (a whole number) and date (a day, as 2026-12-14) are wanted");
    return best;
  }
  std::ostringstream day;
  day << *date;
  return {static_cast<int>(*souls), day.str()};
}

std::string FormatBestRun(const BestRun& best) {
  return "# VOLUKIRA!'s best run on this account: the most souls led to heaven in one run.\n"
         "souls = " +
         std::to_string(best.souls) + "\ndate = " + best.date + "\n";
}

void LoadBestRun(const std::string& folder) {
  kept = BestRun{};
  file = folder.empty() ? "" : (PathOf(folder) / kFileName).u8string();
  std::error_code error;
  if (file.empty() || !std::filesystem::exists(PathOf(file), error)) return;
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (std::filesystem::is_directory(PathOf(file), error) || !ReadFileWhole(file, bytes, why)) {
    Diagnose("cannot read the best run %s: %s", file.c_str(), why.empty() ? "it is not a file" : why.c_str());
    return;
  }
  std::vector<std::string> problems;
  kept = ParseBestRun(std::string(bytes.begin(), bytes.end()), file, problems);
  for (const std::string& problem : problems) Diagnose("%s; no best run is known", problem.c_str());
}

const BestRun& KeptBestRun() { return kept; }

bool OfferRun(int souls, const std::string& date) {
  if (souls <= kept.souls) return false;
  kept = {souls, date};
  if (file.empty()) return true;
  const std::string text = FormatBestRun(kept);
  std::error_code error;
  std::filesystem::create_directories(PathOf(file).parent_path(), error);
  std::string why;
  if (error || !WriteFileWhole(file, std::vector<std::uint8_t>(text.begin(), text.end()), why)) {
    Diagnose("cannot keep the best run in %s: %s", file.c_str(), error ? error.message().c_str() : why.c_str());
  }
  return true;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char day[16] = "1970-01-01";
  if (local) std::strftime(day, sizeof day, "%Y-%m-%d", local);
  return day;
}

}  // namespace platform
