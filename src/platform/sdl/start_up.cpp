/*
 * Carries the program from its command line to a running session, and from the game's return to an
 * exit status. StartFromCommandLine gives no value when the game is to go on, and an exit status
 * when the program is to end there. ExitStatusAfter settles the final status and, after a success,
 * may start the program again. That restart reads backend.options and data_folder, which Start
 * fills in.
 */
#include "platform/common/start_up.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/best_run.h"
#include "platform/common/best_runs.h"
#include "platform/common/command_line.h"
#include "platform/common/data_folder.h"
#include "platform/base/diagnostics.h"
#include "platform/common/language.h"
#include "platform/common/session.h"
#include "platform/common/settings.h"
#include "platform/os/console.h"
#include "platform/os/install_hint.h"
#include "platform/os/next_program.h"
#include "platform/os/places.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

// Differs from the 2 that StartSession returns for a replay it cannot use.
constexpr int kExitNoGameFiles = 1;

// SDL ends the path with a separator, which is cut off here; a bare "/" stays, as cutting it would
// leave no path. Without a base path the result is empty.
std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "";
  SDL_free(base);
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The folder the game's files come from; nothing, with one line said, when there is none.
std::optional<std::string> ChooseDataFolder(const std::string& given) {
  // A folder named by the player is the only one tried: if it fails, the start ends rather than
  // falling back on the usual places.
  if (!given.empty()) {
    if (HoldsGameFiles(given)) return given;
    Diagnose("--data %s: the game's files are not there (no pictures of the game in %s/file)", given.c_str(),
             given.c_str());
    return std::nullopt;
  }
  const std::vector<std::string> places = DataFolderPlaces(ExecutableFolder());
  if (std::optional<std::string> found = FirstHoldingGameFiles(places)) return found;
  std::string tried;
  for (const std::string& place : places) tried += (tried.empty() ? "" : ", ") + place;
  Diagnose("the game's files (a folder file/ with its pictures) are in none of: %s; %s", tried.c_str(),
           HowToPutTheFilesInPlace());
  return std::nullopt;
}

std::string data_folder;  // as chosen at the start

// A best run chosen on the options screen is watched in a session of its own, and the game is
// played again after it.
void StartTheNextSession() {
  // Passing on the folder already chosen spares the new program the search and keeps it on the
  // same files.
  std::vector<std::string> again{"--data", data_folder};
  if (backend.options.no_settings) again.push_back("--no-settings");
  if (backend.options.verbose) again.push_back("--verbose");
  if (!backend.options.language.empty()) again.insert(again.end(), {"--lang", backend.options.language});
  const std::string replay = TakeReplayAsked();
  if (!replay.empty()) {
    again.insert(again.end(), {"--replay", replay, "--then-play"});
  } else if (!(backend.options.then_play && backend.options.session == SessionMode::kReplay)) {
    // Neither a replay was asked for nor has one with --then-play just ended, so the program
    // simply ends. After such a replay the arguments go out without --replay, which gives plain
    // play.
    return;
  }
  if (!StartProgramAgain(again)) Diagnose("cannot start the game again");
}

// Unset, empty and exactly "0" mean no; anything else, even "00", means yes.
bool VerboseFromEnvironment() {
  const char* value = std::getenv("VOLUKIRA_VERBOSE");
  return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace
}  // namespace sdl_backend

namespace platform {

using sdl_backend::backend;

namespace {

std::optional<int> Start(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  std::fputs(line.to_stdout.c_str(), stdout);
  std::fputs(line.to_stderr.c_str(), stderr);
  if (line.exit_now) return line.exit_now;
  backend.options = line.options;
  SetVerbose(line.options.verbose || sdl_backend::VerboseFromEnvironment());
  const std::optional<std::string> folder = sdl_backend::ChooseDataFolder(line.options.data_folder);
  // Ends before any settings or best runs are loaded.
  if (!folder) return sdl_backend::kExitNoGameFiles;
  Inform("the game's files are in %s", folder->c_str());
  sdl_backend::data_folder = *folder;
  SetDataFolder(*folder);
  SetCatalogueFolders(CatalogueFolders(*folder, sdl_backend::ExecutableFolder()));
  // A verified session reads and writes none of the player's files.
  const bool verifying = line.options.session == SessionMode::kVerify;
  LoadSettings(verifying || line.options.no_settings ? "" : UserSettingsFolder(), line.options);
  LoadBestRun(verifying ? "" : UserDataFolder());
  LoadPlayersBestRuns(verifying ? "" : UserDataFolder());
  return StartSession(line.options);
}

}  // namespace

std::optional<int> StartFromCommandLine(int argc, char** argv) {
  UseTheStartingConsole();
  const std::optional<int> status = Start(argc, argv);
  // A status of 0 is a finished request, not a failure, so nothing is shown for it.
  if (status && *status != 0) ShowWhereNoConsole(DiagnosedLines());
  return status;
}

int ExitStatusAfter(int game_status) {
  // A second copy that had the first raised has done what the player wanted.
  if (backend.raised_first_copy) return 0;
  const int status = SessionExitStatus(game_status);
  if (status != 0) ShowWhereNoConsole(DiagnosedLines());
  // Only a status of 0 leads to another session; if that one fails to start, the status returned
  // is still 0.
  if (status == 0) sdl_backend::StartTheNextSession();
  return status;
}

}  // namespace platform
