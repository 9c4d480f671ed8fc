/*
 * Encodes music by writing it to a WAV file in a fresh temporary directory and running the
 * external lame program on it. The directory is removed whether or not encoding worked, and the
 * result tells whether both steps did.
 */
#include "audio/mp3.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/wav.h"

extern char** environ;

namespace {

bool RunLame(const std::string& wav_path, const std::string& mp3_path) {
  // Constant 160 kbit/s joint stereo at LAME's high-quality search; no ID3 tag.
  const char* const args[] = {"lame",           "--quiet",        "-q",   "2", "-b", "160", "-m", "j",
                              wav_path.c_str(), mp3_path.c_str(), nullptr};
  pid_t pid = 0;
  // Searches PATH for lame. The error number is the return value, not errno.
  const int spawned = posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char* const*>(args), environ);
  if (spawned != 0) {
    std::fprintf(stderr, "assetgen: cannot run lame: %s\n", std::strerror(spawned));
    return false;
  }
  int status = 0;
  // A signal may interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "assetgen: lost track of lame: %s\n", std::strerror(errno));
      return false;
    }
  }
  // Death by a signal counts as failure too, not just a nonzero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "assetgen: lame failed on %s\n", mp3_path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool EncodeMp3(const synth::Stereo& music, const std::string& mp3_path) {
  std::string pattern = (std::filesystem::temp_directory_path() / "volukira-music-XXXXXX").string();
  // Replaces the X's in place, so `pattern` then holds the real directory name.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "assetgen: cannot make a temporary directory: %s\n", std::strerror(errno));
    return false;
  }
  const std::filesystem::path directory = pattern;
  const std::string wav_path = (directory / "music.wav").string();
  const bool ok = WriteWav(wav_path, music) && RunLame(wav_path, mp3_path);
  std::error_code ignored;
  // The error code overload keeps a failed clean-up from throwing or changing the result.
  std::filesystem::remove_all(directory, ignored);
  return ok;
}
