#pragma once
// Files the game writes are written whole: the bytes go to a temporary file beside the target,
// which then takes the target's place, so that a half-written file never stands under its name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WholeFile {
  std::string target;
  std::string temporary;
  std::intptr_t handle = -1;  // the temporary file, open for writing
};

// Makes the temporary file beside `target` (readable by others as any file the player saves).
// false, with `error` saying why, when it cannot be made.
bool BeginWholeFile(WholeFile& file, const std::string& target, std::string& error);
// Writes the bytes, makes sure they are on disk, and moves the temporary file over the target.
bool FinishWholeFile(WholeFile& file, const std::vector<std::uint8_t>& bytes, std::string& error);
// Closes and removes the temporary file.
void AbandonWholeFile(WholeFile& file);

// What kept a file from being read.
enum class ReadTrouble {
  kNone,
  kMissing,     // nothing of that name
  kNotAFile,    // a folder, a pipe, a device, a socket: never opened to be read
  kTooLarge,    // more than the caller's most
  kUnreadable,  // the system would not give its bytes (no permission, an error of the disk)
};

// The whole of a regular file of at most `most` bytes; false, with `error` saying why in a few
// words (and `trouble`, if given, which kind of why), otherwise. Anything but a regular file is
// refused before a byte is read, and nothing here waits for a writer: a pipe named as a player's
// file never holds up the game.
bool ReadFileWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error, std::size_t most,
                   ReadTrouble* trouble = nullptr);

// "64 KiB", "16 MiB", "100 bytes": a bound as a person reads it.
inline std::string SizeInWords(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Both steps at once, the same on every system.
inline bool WriteFileWhole(const std::string& target, const std::vector<std::uint8_t>& bytes, std::string& error) {
  WholeFile file;
  return BeginWholeFile(file, target, error) && FinishWholeFile(file, bytes, error);
}

}  // namespace platform
