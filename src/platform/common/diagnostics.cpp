/*
 * Writes printf-style lines to standard error and keeps the failures among them in memory.
 * Diagnose does both for each line, Inform only writes and only while verbose is set, and
 * DiagnosedLines hands back a copy of what was kept.
 */
#include "platform/common/diagnostics.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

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
  std::vsnprintf(line, sizeof line, format, values);
  diagnosed.append(line).push_back('\n');
  // Cuts through the first newline at or after the excess, so whole lines remain; one is always
  // found, as the text ends in a newline.
  if (diagnosed.size() > kMostKept) diagnosed.erase(0, diagnosed.find('\n', diagnosed.size() - kMostKept) + 1);
}

}  // namespace

void Diagnose(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::va_list kept;
  // WriteLine uses up `values`, so Keep needs its own copy.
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

}  // namespace platform
