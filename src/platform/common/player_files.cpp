/*
 * Reads and writes the player's files and turns what goes wrong into complaints, with a small
 * helper for the local time. Reading complains by itself, except about a missing file. Writing
 * only hands back the reason, which the caller can pass to ComplainUnwritable.
 */
#include "platform/common/player_files.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/base/diagnostics.h"
#include "platform/common/data_folder.h"
#include "platform/os/files.h"

namespace platform {

bool ReadPlayersFile(const std::string& file, std::size_t most, const char* what, const char* then,
                     std::vector<std::uint8_t>& bytes) {
  std::string why;
  ReadTrouble trouble = ReadTrouble::kNone;
  if (ReadFileWhole(file, bytes, why, most, &trouble)) return true;
  if (trouble == ReadTrouble::kMissing) return false;
  // Any trouble other than these two, the missing file being already dealt with, counts as
  // unreadable.
  const FileComplaint complaint = trouble == ReadTrouble::kNotAFile   ? FileComplaint::kNotAFile
                                  : trouble == ReadTrouble::kTooLarge ? FileComplaint::kTooLarge
                                                                      : FileComplaint::kUnreadable;
  ComplainAboutFile(complaint, file, std::string("cannot read ") + what + " " + file + ": " + why + "; " + then);
  return false;
}

void ComplainAboutContents(const std::string& file, const std::vector<std::string>& problems, const char* then) {
  // Without this, lines.front() below would be taken from an empty list.
  if (problems.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(problems.size());
  for (const std::string& problem : problems) lines.push_back(problem + "; " + then);
  lines = EachOnce(lines);
  // The first through the window's notice, so that the file is shown there once.
  ComplainAboutFile(FileComplaint::kDamaged, file, lines.front());
  // The line goes in as an argument, not as the format, because text from a file may hold a
  // percent sign.
  for (std::size_t i = 1; i < lines.size(); ++i) Diagnose("%s", lines[i].c_str());
}

void ComplainUnwritable(const std::string& file, const char* what, const std::string& why) {
  ComplainAboutFile(FileComplaint::kUnwritable, file, std::string("cannot write ") + what + " " + file + ": " + why);
}

bool WritePlayersFile(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& why) {
  std::error_code error;
  // With the error code this reports a failure instead of throwing, and a folder that already
  // exists is no error.
  std::filesystem::create_directories(PathOf(file).parent_path(), error);
  if (error) {
    why = error.message();
    return false;
  }
  return WriteFileWhole(file, bytes, why);
}

std::string LocalTimeNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  std::tm start{};
  // tm_year counts from 1900 and tm_mon stays 0 for January, so "%Y-%m-%d" gives 1970-01-01.
  start.tm_year = 70;
  start.tm_mday = 1;
  char text[64] = "";
  std::strftime(text, sizeof text, format, local ? local : &start);
  return text;
}

}  // namespace platform
