#pragma once
// The player's own files (the settings, the best run, a catalogue of their language): read only
// when they are regular files no larger than their kind needs, and complained about in one line,
// on standard error and in the window, when they cannot be read or kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The most a settings file or a best run can hold: far more than any the game writes or a
// player would, and little enough to be read at start without a thought.
constexpr std::size_t kMostSettingsBytes = 64 << 10;
// A catalogue of the game's few dozen texts in one language.
constexpr std::size_t kMostCatalogueBytes = 1 << 20;

// The bytes of `file` into `bytes`: true when it was read. A file that is not there is not
// complained about (false, nothing said); anything else that keeps it from being read is said as
// "cannot read <what> <file>: <why>; <then>".
bool ReadPlayersFile(const std::string& file, std::size_t most, const char* what, const char* then,
                     std::vector<std::uint8_t>& bytes);

// The problems found in a file that was read, each said once (with a count when repeated) and
// followed by `then`, and the file shown in the window as damaged.
void ComplainAboutContents(const std::string& file, const std::vector<std::string>& problems, const char* then);

// "cannot write <what> <file>: <why>", on standard error and in the window.
void ComplainUnwritable(const std::string& file, const char* what, const std::string& why);

// Writes `bytes` as the whole of `file`, making its folder first: true when written, else false
// with why in `why`.
bool WritePlayersFile(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& why);

// The local time now, written by strftime's `format` ("%Y-%m-%d"); the first day of 1970 in the
// same form when the clock cannot be read.
std::string LocalTimeNow(const char* format);

}  // namespace platform
