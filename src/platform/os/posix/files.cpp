// Files written whole as on any POSIX system (Linux, the browser's file system): mkostemp beside
// the target, fsync, rename over it.
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

namespace {

// What a file that is not a regular one is, for a person.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

bool Refuse(std::string& error, ReadTrouble* trouble, ReadTrouble kind, const std::string& why) {
  error = why;
  if (trouble) *trouble = kind;
  return false;
}

}  // namespace

bool ReadFileWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error, std::size_t most,
                   ReadTrouble* trouble) {
  bytes.clear();
  if (trouble) *trouble = ReadTrouble::kNone;
  // Looked at before it is opened, so that no device is opened for reading; then opened without
  // waiting (a pipe would wait for a writer) and looked at again, in case it changed between.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    const int why = errno;
    return Refuse(error, trouble, why == ENOENT ? ReadTrouble::kMissing : ReadTrouble::kUnreadable, std::strerror(why));
  }
  if (!S_ISREG(status.st_mode)) return Refuse(error, trouble, ReadTrouble::kNotAFile, KindOf(status.st_mode));
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    const int why = errno;
    return Refuse(error, trouble, why == ENOENT ? ReadTrouble::kMissing : ReadTrouble::kUnreadable, std::strerror(why));
  }
  const auto fail = [&](ReadTrouble kind, const std::string& why) {
    close(descriptor);
    bytes.clear();
    return Refuse(error, trouble, kind, why);
  };
  if (fstat(descriptor, &status) != 0) return fail(ReadTrouble::kUnreadable, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return fail(ReadTrouble::kNotAFile, KindOf(status.st_mode));
  const std::string too_large = "it is larger than " + SizeInWords(most);
  if (static_cast<std::uintmax_t>(status.st_size) > most) return fail(ReadTrouble::kTooLarge, too_large);
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::uint8_t block[16384];
  for (;;) {
    const ssize_t got = read(descriptor, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(ReadTrouble::kUnreadable, std::strerror(errno));
    if (got == 0) break;
    // A file that grows while it is read stops at the bound all the same.
    if (bytes.size() + static_cast<std::size_t>(got) > most) return fail(ReadTrouble::kTooLarge, too_large);
    bytes.insert(bytes.end(), block, block + got);
  }
  close(descriptor);
  return true;
}

}  // namespace platform
