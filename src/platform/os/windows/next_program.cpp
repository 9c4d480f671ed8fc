/*
 * Starts another process from the running program's own file, with the arguments given. Each
 * argument is turned from UTF-8 into UTF-16 and quoted into a single command line, with the
 * program's path as its first word. The call does not wait for the new process.
 */
#include "platform/os/next_program.h"

#include <windows.h>

#include <string>

namespace platform {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// One argument as CommandLineToArgvW reads it back: quoted, with backslashes before a quote
// doubled and the quote escaped.
void Quote(const std::wstring& word, std::wstring& line) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Two backslashes before a quote become five: four that read back as two, and one that escapes
    // the quote.
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // Trailing backslashes are doubled so that they do not escape the closing quote.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

bool StartProgramAgain(const std::vector<std::string>& arguments) {
  wchar_t program[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, program, sizeof program / sizeof program[0]);
  // A length equal to the buffer's size means the path was cut short.
  if (length == 0 || length >= sizeof program / sizeof program[0]) return false;
  std::wstring line;
  Quote(program, line);
  for (const std::string& argument : arguments) {
    line += L' ';
    Quote(Wide(argument), line);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it needs the modifiable buffer of line.
  if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // Closing these handles does not end the new process.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool CanStartProgramAgain() { return true; }

}  // namespace platform
