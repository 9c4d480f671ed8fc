// Sends a replay file to a board as the game does (SendRunToBoard, with the system's HTTP), and
// prints what the board answered, one line each run: `ranked ID SOULS RANK`, or `refused STATUS
// REASON`, `unreachable REASON`, `no board`. Usage: send_run ADDRESS NAME FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/common/board_client.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: send_run ADDRESS NAME FILE\n");
    return 2;
  }
  std::ifstream file(argv[3], std::ios::binary);
  const std::vector<std::uint8_t> replay((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const platform::BoardAnswer answer = platform::SendRunToBoard(replay, argv[1], argv[2]);
  switch (answer.kind) {
    case platform::BoardAnswer::Kind::kNoBoard: std::printf("no board\n"); break;
    case platform::BoardAnswer::Kind::kRanked:
      for (const platform::BoardRun& run : answer.runs) {
        std::printf("ranked %lld %d %lld\n", static_cast<long long>(run.id), run.souls,
                    static_cast<long long>(run.rank));
      }
      break;
    case platform::BoardAnswer::Kind::kRefused:
      std::printf("refused %d %s\n", answer.status, answer.reason.c_str());
      break;
    case platform::BoardAnswer::Kind::kUnreachable: std::printf("unreachable %s\n", answer.reason.c_str()); break;
  }
  return 0;
}
