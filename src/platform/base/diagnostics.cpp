/*
 * Diagnose and Inform share one line writer for standard error; Diagnose also appends its text to
 * a bounded store in memory, while Inform does nothing unless the verbose flag is set.
 * ComplainAboutFile passes through Diagnose first and then records a short notice, so one
 * complaint reaches the console, the kept text and the window's list. The flag, the text, the
 * notices and their counter last as long as the process.
 */
#include "platform/base/diagnostics.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

namespace platform {
namespace {

bool verbose = false;
// The failures told, kept for a message where no console shows them; a few kilobytes at most.
constexpr std::size_t kMostKept = 4096;
std::string diagnosed;

void WriteLine(const char* format, std::va_list values) {
  std::fputs("volukira: ", stderr);
  std::vfprintf(stderr, format, values);
  std::fputc('\n', stderr);
}

void Keep(const char* format, std::va_list values) {
  char line[512];
  // A longer line is cut to 511 characters here, though standard error gets it whole.
  std::vsnprintf(line, sizeof line, format, values);
  diagnosed.append(line).push_back('\n');
  // The search starts 4096 bytes before the end and the erase runs through the next newline, so
  // whole lines go: with 4200 bytes it looks from byte 104 and leaves at most 4095. The text ends
  // in a newline, so one is found.
  if (diagnosed.size() > kMostKept) diagnosed.erase(0, diagnosed.find('\n', diagnosed.size() - kMostKept) + 1);
}

}  // namespace

void Diagnose(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::va_list kept;
  // Formatting uses up the list it is given, so Keep needs a copy taken before WriteLine runs.
  va_copy(kept, values);
  WriteLine(format, values);
  Keep(format, kept);
  va_end(kept);
  va_end(values);
}

void Inform(const char* format, ...) {
  if (!verbose) return;
  std::va_list values;
  va_start(values, format);
  WriteLine(format, values);
  va_end(values);
}

void SetVerbose(bool on) { verbose = on; }

std::string DiagnosedLines() { return diagnosed; }

std::vector<std::string> EachOnce(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, int>> said;
  for (const std::string& line : lines) {
    // A search in order keeps first places: a, b, a gives "a (2 times)", then b.
    const auto same = std::find_if(said.begin(), said.end(), [&](const auto& kept) { return kept.first == line; });
    if (same == said.end()) {
      said.emplace_back(line, 1);
    } else {
      ++same->second;
    }
  }
  std::vector<std::string> once;
  for (const auto& [line, times] : said) {
    once.push_back(times == 1 ? line : line + " (" + std::to_string(times) + " times)");
  }
  return once;
}

void DiagnoseEach(const std::vector<std::string>& lines) {
  // Passed as a value, not as the format, so a percent sign in the line is printed as it stands.
  for (const std::string& line : EachOnce(lines)) Diagnose("%s", line.c_str());
}

namespace {

constexpr std::size_t kMostNotices = 3;
std::vector<FileNotice> notices;
std::uint32_t notices_made = 0;

std::string NameAlone(const std::string& file) {
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

void ComplainAboutFile(FileComplaint complaint, const std::string& file, const std::string& line) {
  Diagnose("%s", line.c_str());
  // Counted for a repeated complaint too, so the window sees a change even when the list grows no
  // longer.
  ++notices_made;
  const std::string name = NameAlone(file);
  for (auto kept = notices.begin(); kept != notices.end(); ++kept) {
    if (kept->complaint != complaint || kept->name != name) continue;
    // Copied before the erase, which invalidates the iterator; put back at the end, the notice
    // becomes the latest and the last to be dropped.
    FileNotice again = *kept;
    ++again.times;
    notices.erase(kept);
    notices.push_back(again);
    return;
  }
  if (notices.size() == kMostNotices) notices.erase(notices.begin());
  notices.push_back({complaint, name, 1});
}

const std::vector<FileNotice>& FileNotices() { return notices; }

std::uint32_t FileNoticesMade() { return notices_made; }

}  // namespace platform
