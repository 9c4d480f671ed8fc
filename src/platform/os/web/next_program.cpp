#include "platform/os/next_program.h"

#include <emscripten.h>

namespace platform {
namespace {

// The page again, at its own address without a session, or watching the best run kept under `best`
// in the player's folder (?best=NAME, data/web/address.js), once the player's files have reached
// the browser's storage.
EM_JS(void, GoToAddress, (const char* best), {
  var query = new URLSearchParams(location.search);
  ["verify", "replay", "record", "best"].forEach(function(name) { query.delete(name); });
  var name = UTF8ToString(best);
  if (name) query.set("best", name);
  var address = location.pathname + (query.toString() ? "?" + query.toString() : "");
  (function go() {
    if (Module["storingPlayerFiles"] && Module["storingPlayerFiles"]()) setTimeout(go, 50);
    else location.assign(address);
  })();
});

}  // namespace

// The page runs one program for its life: the next one is the page loaded again, with the best run
// to watch (its file's name; every kept run lies in the player's folder) in its address.
bool StartProgramAgain(const std::vector<std::string>& arguments) {
  std::string best;
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--replay") best = arguments[i + 1];
  }
  best = best.substr(best.rfind('/') + 1);  // the whole, where there is no '/'
  GoToAddress(best.c_str());
  return true;
}

bool CanStartProgramAgain() { return true; }

}  // namespace platform
