/*
 * Writes files so that the target holds either its old content or the complete new one, and reads
 * files up to a size limit. A write goes through a temporary file beside the target:
 * BeginWholeFile opens it, then FinishWholeFile fills it and moves it into place, or
 * AbandonWholeFile deletes it. The WholeFile carries the open handle between these calls, with -1
 * meaning that nothing is left to close. Failures come back as the system's own words for the
 * error code.
 */
#include "platform/os/files.h"

#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {

std::string Why(DWORD error) {
  wchar_t* message = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
  std::string why = message ? Narrow(message) : "error " + std::to_string(error);
  // FormatMessageW allocated this buffer, so it is freed here; LocalFree accepts null when no
  // message was found.
  LocalFree(message);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.')) why.pop_back();
  return why;
}

}  // namespace

bool BeginWholeFile(WholeFile& file, const std::string& target, std::string& error) {
  // Being in the target's folder keeps the final move within one volume. The process id keeps two
  // running copies apart: "best.dat" in process 1234 is written as "best.dat.part1234".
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
  // Marked as closed before anything can fail, so a later AbandonWholeFile does nothing.
  file.handle = -1;
  DWORD written = 0;
  // Empty content skips the write and still yields an empty file; a short write counts as a
  // failure.
  bool good = bytes.empty() || (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                written == bytes.size());
  // The content must reach the disk before the move, or a power cut could leave the target's name
  // on incomplete data.
  good = good && FlushFileBuffers(handle);
  DWORD failure = good ? 0 : GetLastError();
  // Closed before the move, because the handle was opened without sharing and would block the
  // rename. The error code is taken first, as closing may change it.
  CloseHandle(handle);
  // The finished file takes the target's place, replacing what was there, and is on disk before
  // the call returns.
  if (good && MoveFileExW(Wide(file.temporary).c_str(), Wide(file.target).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // Still zero here means the writing went well and the move is what failed.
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

bool ReadFileWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error, std::size_t most,
                   ReadTrouble* trouble) {
  bytes.clear();
  if (trouble) *trouble = ReadTrouble::kNone;
  // Each refusal empties the output, so a caller never sees part of a file.
  const auto refuse = [&](ReadTrouble kind, const std::string& why) {
    bytes.clear();
    error = why;
    if (trouble) *trouble = kind;
    return false;
  };
  const auto failed = [&](DWORD code) {
    const bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    return refuse(missing ? ReadTrouble::kMissing : ReadTrouble::kUnreadable, Why(code));
  };
  // Asked before opening, since CreateFileW refuses a folder with an access error that would be
  // reported as kUnreadable.
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failed(GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return refuse(ReadTrouble::kNotAFile, "it is a folder, not a file");
  HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed(GetLastError());
  // A device (CON, NUL, COM1) or a pipe has a name too: only a file on a disk is read, so that
  // nothing waits for a writer.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return refuse(ReadTrouble::kNotAFile, "it is a device or a pipe, not a file");
  }
  const std::string too_large = "it is larger than " + SizeInWords(most);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size) || static_cast<unsigned long long>(size.QuadPart) > most) {
    const DWORD code = GetLastError();
    CloseHandle(handle);
    // The size starts at zero, so a positive one means the query worked and the limit was
    // exceeded; otherwise the query itself failed.
    return size.QuadPart > 0 ? refuse(ReadTrouble::kTooLarge, too_large) : failed(code);
  }
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  std::uint8_t block[16384];
  DWORD got = 0;
  bool good = true;
  // A successful read of zero bytes is the end of the file; a failed one leaves good false for the
  // check after the loop.
  while ((good = ReadFile(handle, block, sizeof block, &got, nullptr)) && got > 0) {
    // A file that grows while it is read stops at the bound all the same.
    if (bytes.size() + got > most) {
      CloseHandle(handle);
      return refuse(ReadTrouble::kTooLarge, too_large);
    }
    bytes.insert(bytes.end(), block, block + got);
  }
  const DWORD code = good ? 0 : GetLastError();
  CloseHandle(handle);
  return good || failed(code);
}

}  // namespace platform
