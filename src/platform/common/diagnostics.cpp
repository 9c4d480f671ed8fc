#include "platform/common/diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace platform {
namespace {

bool verbose = false;

void WriteLine(const char* format, std::va_list values) {
  std::fputs("volukira: ", stderr);
  std::vfprintf(stderr, format, values);
  std::fputc('\n', stderr);
}

}  // namespace

void Diagnose(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  WriteLine(format, values);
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

}  // namespace platform
