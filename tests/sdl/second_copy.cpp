// Starts the backend under the window title given and ends at once: the exit status is 0 when
// the start succeeded or when another copy under that title was asked to raise its window and
// did, 255 (-1) when the start failed.
#include "platform/common/start_up.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  SetWindowTitle(argv[1]);
  const int started = InitializeMedia();
  if (started == 0) ShutdownMedia();
  return platform::ExitStatusAfter(started);
}
