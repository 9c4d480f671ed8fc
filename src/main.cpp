#include <optional>

#include "flow/game_main.h"
#include "platform/sdl/start_up.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = sdl_backend::StartFromCommandLine(argc, argv)) return *status;
  return sdl_backend::ExitStatusAfter(GameMain());
}
