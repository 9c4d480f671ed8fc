#include "platform/os/files.h"

#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {

std::string Why(DWORD error) {
  wchar_t* message = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
  std::string why = message ? Narrow(message) : "error " + std::to_string(error);
  LocalFree(message);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.')) why.pop_back();
  return why;
}

}  // namespace

bool BeginWholeFile(WholeFile& file, const std::string& target, std::string& error) {
  const std::string temporary = target + ".part" + std::to_string(GetCurrentProcessId());
  HANDLE handle =
      CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = Why(GetLastError());
    return false;
  }
  file = {target, temporary, reinterpret_cast<std::intptr_t>(handle)};
  return true;
}

bool FinishWholeFile(WholeFile& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  HANDLE handle = reinterpret_cast<HANDLE>(file.handle);
  file.handle = -1;
  DWORD written = 0;
  bool good = bytes.empty() || (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                written == bytes.size());
  good = good && FlushFileBuffers(handle);
  DWORD failure = good ? 0 : GetLastError();
  CloseHandle(handle);
  // The finished file takes the target's place, replacing what was there, and is on disk before
  // the call returns.
  if (good && MoveFileExW(Wide(file.temporary).c_str(), Wide(file.target).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  if (!failure) failure = GetLastError();
  error = Why(failure);
  DeleteFileW(Wide(file.temporary).c_str());
  return false;
}

void AbandonWholeFile(WholeFile& file) {
  if (file.handle == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(file.handle));
  DeleteFileW(Wide(file.temporary).c_str());
  file.handle = -1;
}

bool ReadFileWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error, std::size_t most) {
  HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = Why(GetLastError());
    return false;
  }
  bytes.clear();
  std::uint8_t block[16384];
  DWORD got = 0;
  bool good = true;
  while ((good = ReadFile(handle, block, sizeof block, &got, nullptr)) && got > 0) {
    bytes.insert(bytes.end(), block, block + got);
    if (bytes.size() > most) break;
  }
  if (!good) error = Why(GetLastError());
  CloseHandle(handle);
  return good;
}

}  // namespace platform
