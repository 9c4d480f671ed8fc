#pragma once
// The platform's lines on standard error. Failures are always told; what is merely of interest
// (the renderer, the font, the folder the files come from) only when the player asks with
// --verbose or VOLUKIRA_VERBOSE=1. A complaint about one of the player's own files is shown in
// the window for a moment as well. The bottom of the platform: it uses nothing of the rest.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One line about something that failed: always shown.
void Diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line of information: shown only when verbose.
void Inform(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetVerbose(bool verbose);

// The lines said by Diagnose so far (the last few), each ending in a newline: why the game could
// not start, where no console shows them.
std::string DiagnosedLines();

// The lines, each once: a line found more than once ends in how many times ("… (50 times)"), in
// the place of its first.
std::vector<std::string> EachOnce(const std::vector<std::string>& lines);
// Says each of EachOnce(lines).
void DiagnoseEach(const std::vector<std::string>& lines);

// What is wrong with one of the player's files (the settings, the best run, a catalogue).
enum class FileComplaint {
  kNotAFile,    // a folder, a pipe, a device: not read
  kTooLarge,    // larger than such a file can be: not read
  kUnreadable,  // the system would not give its bytes
  kDamaged,     // read, but parts of it mean nothing
  kUnwritable,  // the game could not keep what the player changed in it
};

// Says `line` as Diagnose does (the line names the file and why), and keeps the complaint for the
// window to show a moment in the player's language. The same complaint about the same file is
// kept once, with how many times it was made.
void ComplainAboutFile(FileComplaint complaint, const std::string& file, const std::string& line);

struct FileNotice {
  FileComplaint complaint;
  std::string name;  // the file's own name, without its folder
  int times;
};
// The complaints kept, the latest last (a few at most), and a number that changes whenever one is
// made: the window shows them for a moment after each change.
const std::vector<FileNotice>& FileNotices();
std::uint32_t FileNoticesMade();

}  // namespace platform
