#include "platform/os/next_program.h"

#include <unistd.h>

namespace platform {

bool StartProgramAgain(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"volukira"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  return false;  // only when the program could not be started again
}

bool CanStartProgramAgain() { return true; }

}  // namespace platform
