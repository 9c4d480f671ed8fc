#pragma once
// A run sent to a best-runs board (volukira-board) when the player asks, and what the board
// answered: the rank of each whole run the replay holds, or why it would not take it. Without a
// board in the settings, nothing is sent and nothing is said.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/board_client.h"

namespace platform {

struct BoardRun {
  std::int64_t id = 0;
  int souls = 0;
  std::int64_t rank = 0;  // 1: the best on the board
};

struct BoardAnswer {
  enum class Kind {
    kNoBoard,      // none in the settings: nothing was sent
    kRanked,       // taken (or taken before): `runs`, each with its rank
    kRefused,      // the board would not take it: `reason`, in its words
    kUnreachable,  // no answer, or one that is not a board's: `reason`
  };
  Kind kind = Kind::kNoBoard;
  int status = 0;  // the HTTP status, when one came
  std::vector<BoardRun> runs;
  std::string reason;
};

constexpr int kBoardSeconds = 60;  // the longest the game waits for a board's answer
constexpr char kDefaultBoardName[] = "Player";

// Where a run is sent: the board's address (with or without its last slash), /api/runs, and the
// name, percent-encoded.
std::string BoardUploadAddress(const std::string& board_address, const std::string& name);

// The board's reply read: {"runs": [{"id", "souls", "rank"}...]} when taken, {"reason"} when not.
BoardAnswer ReadBoardAnswer(const HttpReply& reply);

// Sends a replay (a whole recorded session, as written to a .vkr) to the board in the settings,
// under the name in the settings (kDefaultBoardName when none), and waits for its answer.
BoardAnswer SendRunToBoard(const std::vector<std::uint8_t>& replay);
// The same to a board and under a name given.
BoardAnswer SendRunToBoard(const std::vector<std::uint8_t>& replay, const std::string& board_address,
                           const std::string& name);

// Whether the player has a board to send runs to (an address in the settings): without one, the
// game neither offers to send a run nor says anything of boards.
bool BoardChosen();

// The line the player is shown for an answer, in the player's language: the rank of the last run
// the replay holds (the run the player chose: a replay ends with it), the board's reason for a
// refusal, or why no answer came (a reason cut to the first words a line has room for). Empty for
// kNoBoard.
std::string AnswerShown(const BoardAnswer& answer);
// The same in one line of English for --verbose: "ranked 3 (run 12, 42 souls)", "refused (HTTP
// 422): ...", "unreachable: ...".
std::string AnswerSaid(const BoardAnswer& answer);

}  // namespace platform
