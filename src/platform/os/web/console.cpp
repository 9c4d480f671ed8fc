#include "platform/os/console.h"

#include <emscripten.h>

namespace platform {
namespace {

// The page shows the lines where the game would have been (page.js), besides the console.
EM_JS(void, ShowOnThePage, (const char* lines), {
  if (Module["onProblem"]) Module["onProblem"](UTF8ToString(lines));
});

}  // namespace

// The page's console gets standard output and error already (each line as it ends): nothing to do.
void UseTheStartingConsole() {}

// Few players open the console: why the game could not go on is shown in the page too.
void ShowWhereNoConsole(const std::string& lines) { ShowOnThePage(lines.c_str()); }

}  // namespace platform
