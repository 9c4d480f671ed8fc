// Runs sent to a best-runs board when the player asks: at the ending, the run just played (S, or
// a click or tap on the line that offers it), and any of the best runs from the options screen.
// The desktop sends on a thread of its own while the window goes on as ever (the game waits at
// its ending, or stands still under the options, exactly as it would); where no thread can be
// started (the browser's page) the run is sent in place, and the page's fetch lets the browser go
// on meanwhile. What the board answered is shown over the field. Nothing here is the game's: what
// it computes and the calls it makes are the same whether a run is sent or not.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/board_client.h"
#include "platform/common/comforts.h"
#include "platform/common/language.h"
#include "platform/common/session.h"
#include "platform/common/settings.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

constexpr Uint32 kAnswerShownFor = 8000;    // milliseconds an answer stays shown away from its run's ending
constexpr int kAnswerLookedForEvery = 100;  // milliseconds, while a run is being sent

// A run being sent, or the last one sent: shared with the thread that sends it, which may
// outlive the window (a player who quits while a board is slow to answer).
struct Sending {
  std::vector<std::uint8_t> replay;
  std::string address;
  std::string name;
  BoardAnswer answer;  // written by the sender before `done`
  std::atomic<bool> done{false};
};

std::shared_ptr<Sending> sending;
std::atomic<int> answers_come{0};  // for the tests, which wait for them from another thread
bool answer_taken = false;
std::string answer_line;  // the answer, in the player's language
Uint32 answer_shown_until = 0;
std::string line_now;  // "sending…", or the offer

int Send(void* data) {
  const std::unique_ptr<std::shared_ptr<Sending>> held(static_cast<std::shared_ptr<Sending>*>(data));
  Sending& run = **held;
  run.answer = SendRunToBoard(run.replay, run.address, run.name);
  run.done.store(true, std::memory_order_release);
  ++answers_come;
  return 0;
}

// Once the answer has come: its line, said once with --verbose.
void TakeAnswer() {
  if (!sending || answer_taken || !sending->done.load(std::memory_order_acquire)) return;
  answer_taken = true;
  answer_line = AnswerShown(sending->answer);
  answer_shown_until = SDL_GetTicks() + kAnswerShownFor;
  if (answer_shown_until == 0) answer_shown_until = 1;
  Inform("the board at %s answered: %s", sending->address.c_str(), AnswerSaid(sending->answer).c_str());
}

}  // namespace

bool SendRunAsked(const std::vector<std::uint8_t>& replay) {
  TakeAnswer();
  if (!BoardChosen() || replay.empty() || SendingRunToBoard()) return false;
  const Settings& settings = CurrentSettings();
  auto run = std::make_shared<Sending>();
  run->replay = replay;
  run->address = settings.board_address;
  run->name = settings.board_name.empty() ? kDefaultBoardName : settings.board_name;
  sending = run;
  answer_taken = false;
  answer_line.clear();
  Inform("sending a run of %d bytes to the board at %s", static_cast<int>(replay.size()), run->address.c_str());
  ShowBackBuffer();  // "sending…" before anything waits
  auto* held = new std::shared_ptr<Sending>(run);
  if (SDL_Thread* thread = SDL_CreateThread(Send, "board", held)) {
    SDL_DetachThread(thread);
  } else {
    Send(held);  // no thread here: in place
    TakeAnswer();
    ShowBackBuffer();
  }
  return true;
}

bool SendingRunToBoard() { return sending && !sending->done.load(std::memory_order_acquire); }

bool RunOffered() { return CurrentComforts().run_to_send && BoardChosen() && !Replaying(); }

void SendFinishedRun() {
  if (RunOffered()) SendRunAsked(FinishedRunReplay());
}

// The lines are kept here and handed out by reference: a frame of play allocates nothing for them.
const std::string& BoardLine() {
  static const std::string none;
  TakeAnswer();
  if (!sending) return none;
  if (SendingRunToBoard()) {
    line_now = Translated(OverlayText("ボードに送っています…"));
    return line_now;
  }
  if (answer_shown_until != 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), answer_shown_until)) return answer_line;
  return none;
}

const std::string& EndingBoardLine() {
  static const std::string none;
  if (!RunOffered()) return none;
  TakeAnswer();
  // The answer about this run stands as long as its ending does; another run's is not shown.
  if (sending && sending->replay == FinishedRunReplay()) {
    if (!SendingRunToBoard()) return answer_line;
    line_now = Translated(OverlayText("ボードに送っています…"));
  } else {
    line_now = Translated(backend.touch ? OverlayText("ここをタップ：この記録をボードに送る")
                                        : OverlayText("S：この記録をボードに送る"));
  }
  return line_now;
}

int BoardLineChangeIn() {
  TakeAnswer();
  if (SendingRunToBoard()) return kAnswerLookedForEvery;
  if (answer_shown_until == 0 || SDL_TICKS_PASSED(SDL_GetTicks(), answer_shown_until)) return -1;
  return static_cast<int>(answer_shown_until - SDL_GetTicks());
}

bool BoardOfferTakes(const SDL_Event& event) {
  if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT) return false;
  if (!RunOffered() || SendingRunToBoard() || !OnBoardOffer(event.button.x, event.button.y)) return false;
  // The page makes a tap on the field Return as well: that Return is the tap's, not the game's.
  backend.tap_taken = event.button.which == SDL_TOUCH_MOUSEID;
  SendFinishedRun();
  return true;
}

int BoardAnswersCome() { return answers_come.load(); }

void StopBoardSending() {
  sending.reset();  // a thread still sending keeps what it needs
  answer_taken = false;
  answer_line.clear();
  answer_shown_until = 0;
  line_now.clear();
}

}  // namespace sdl_backend
