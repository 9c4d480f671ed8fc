#pragma once
// volukira-board's command line.
#include <optional>
#include <string>

#include "board/board.h"

namespace board {

struct BoardOptions {
  std::string host = "127.0.0.1";
  int port = 8642;             // 0: any free port (the one taken is said)
  std::string db;              // sqlite:PATH or postgresql://…; empty: a SQLite file in the user's data folder
  std::string game;            // the game's program; empty: the one beside this program, else on PATH
  std::string data_folder;     // handed to the game's --data
  std::string web_folder;      // the browser build, served at /play/
  int threads = 16;            // requests served at once
  bool forwarded_for = false;  // behind a proxy: the sender is the last address of X-Forwarded-For
  Limits limits;
};

struct ParsedOptions {
  std::optional<BoardOptions> options;
  int exit_status = 0;
  std::string said;  // to standard output (help) or error (a mistake)
};

ParsedOptions ParseBoardOptions(int argc, char* const* argv);

}  // namespace board
