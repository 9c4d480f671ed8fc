// Starts the backend under the window title given and ends at once: the exit status is 0
// when the start succeeded and 255 (-1) when it failed.
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  SetWindowTitle(argv[1]);
  const int started = InitializeMedia();
  if (started == 0) ShutdownMedia();
  return started;
}
