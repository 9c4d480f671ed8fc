// Files written whole as on any POSIX system (Linux, the browser's file system): mkostemp beside
// the target, fsync, rename over it.
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/posix/saved_file.h"

namespace platform {
namespace {

bool WriteAll(int descriptor, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    written += static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

bool BeginWholeFile(WholeFile& file, const std::string& target, std::string& error) {
  std::string name = target + ".XXXXXX";
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkostemp makes the file private; the game's files are the player's, as any file saved.
  fchmod(descriptor, SavedFileMode());
  file = {target, name, descriptor};
  return true;
}

bool FinishWholeFile(WholeFile& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  const int descriptor = static_cast<int>(file.handle);
  file.handle = -1;
  const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  const int write_error = errno;
  const bool closed = close(descriptor) == 0;
  if (written && closed && rename(file.temporary.c_str(), file.target.c_str()) == 0) {
    FileStandsWhole(file.target);
    return true;
  }
  error = std::strerror(written ? errno : write_error);
  unlink(file.temporary.c_str());
  return false;
}

void AbandonWholeFile(WholeFile& file) {
  if (file.handle < 0) return;
  close(static_cast<int>(file.handle));
  unlink(file.temporary.c_str());
  file.handle = -1;
}

bool ReadFileWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error, std::size_t most) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  std::uint8_t block[16384];
  for (;;) {
    const ssize_t got = read(descriptor, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      close(descriptor);
      return false;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
    if (bytes.size() > most) break;
  }
  close(descriptor);
  return true;
}

}  // namespace platform
