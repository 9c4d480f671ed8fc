#pragma once
// The backend's lines on standard error. Failures are always told; what is merely of interest
// (the renderer, the font, the folder the files come from) only when the player asks with
// --verbose or VOLUKIRA_VERBOSE=1.

#include <string>

namespace platform {

// One line about something that failed: always shown.
void Diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line of information: shown only when verbose.
void Inform(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetVerbose(bool verbose);

// The lines said by Diagnose so far (the last few), each ending in a newline: why the game could
// not start, where no console shows them.
std::string DiagnosedLines();

}  // namespace platform
