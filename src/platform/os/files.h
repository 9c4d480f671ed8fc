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

// The whole of a file; false, with `error` saying why, when it cannot be read. Reading stops
// once more than `most` bytes are held (the caller tells a file too large by its size).
bool ReadFileWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t most = SIZE_MAX);

// Both steps at once, the same on every system.
inline bool WriteFileWhole(const std::string& target, const std::vector<std::uint8_t>& bytes, std::string& error) {
  WholeFile file;
  return BeginWholeFile(file, target, error) && FinishWholeFile(file, bytes, error);
}

}  // namespace platform
