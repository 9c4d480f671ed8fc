#include "platform/os/sleep.h"

#include <emscripten.h>

#include <cmath>

// Goes back to the browser until the page hears one of the events SDL turns into messages (or that
// move the page: its size, its focus, being shown or hidden, a pad plugged in) or the time has
// passed. The game resumes in a turn of its own, after every handler of that event has run (SDL's
// among them). A pad's buttons make no events: with one connected, the wait is a frame at most, and
// SDL reads the pad at the next pump.
// clang-format off: JavaScript, which clang-format would take apart as C++.
EM_ASYNC_JS(void, volukira_sleep_until_message, (int milliseconds), {
  await new Promise(function(wakeUp) {
    var kinds = [
      'keydown', 'keyup', 'mousedown', 'mouseup', 'touchstart', 'touchend', 'touchcancel', 'resize', 'focus', 'blur',
      'visibilitychange', 'fullscreenchange', 'gamepadconnected', 'gamepaddisconnected'
    ];
    var pads = typeof navigator.getGamepads == 'function' ? Array.from(navigator.getGamepads()) : [];
    if (pads.some(function(pad) { return pad && pad.connected; })) {
      milliseconds = milliseconds < 0 ? 16 : Math.min(milliseconds, 16);
    }
    var timer = null;
    var woken = false;
    function wake(heard) {
      if (woken) return;
      woken = true;
      if (timer != null) clearTimeout(timer);
      kinds.forEach(function(kind) { window.removeEventListener(kind, heardOne, true); });
      if (heard)
        setTimeout(wakeUp, 0);
      else
        wakeUp();
    }
    function heardOne() { wake(true); }
    kinds.forEach(function(kind) { window.addEventListener(kind, heardOne, true); });
    if (milliseconds >= 0)
      timer = setTimeout(
          function() { wake(false); }, milliseconds);
  });
});

// Until the browser has painted what the canvas holds: its next animation frame, and the turn
// after it; at most a tenth of a second (a page in the background has no animation frames).
EM_ASYNC_JS(void, volukira_until_painted, (), {
  await new Promise(function(painted) {
    var done = false;
    function after() {
      if (done) return;
      done = true;
      setTimeout(painted, 0);
    }
    requestAnimationFrame(after);
    setTimeout(after, 100);
  });
});
// clang-format on

namespace platform {
namespace {

double given_back_at = 0;  // when the page last had its turn (emscripten_get_now, milliseconds)

}  // namespace

// The page's one thread must give the browser its turn while the game waits: the wait goes back to
// the browser's event loop (the game resumes where it stood), so the page draws, hears keys and
// plays sound meanwhile. A thread's sleep would spin the processor and freeze the page.
// The page's timers count whole milliseconds, and one asked for from a timer's turn (as the game's
// every wait is) waits 4 at least: a wait is rounded up, so that it ends at its moment or a little
// after in one timer, not in a second timer 4 ms after it.
void SleepFor(double seconds) {
  emscripten_sleep(static_cast<unsigned>(std::ceil(seconds * 1000.0)));
  given_back_at = emscripten_get_now();
}

// A screen polling without a wait would hold the page's thread for ever: no key could reach it.
// It gets the shortest turn the browser gives (a few milliseconds), no frame of the game's changed,
// once it has held the thread for a while: a watched replay polls a screen as often as the recording
// did (thousands of times where the recording's machine polled without a wait), and a turn each
// time would hold it there for minutes.
void LetTheSystemRun() {
  constexpr double kLongestHold = 8.0;  // milliseconds
  const double now = emscripten_get_now();
  if (now - given_back_at < kLongestHold) return;
  emscripten_sleep(0);
  given_back_at = emscripten_get_now();
}

// SDL's own wait polls the page every millisecond: the page's events end this one.
bool SleepUntilMessage(int milliseconds) {
  volukira_sleep_until_message(milliseconds);
  given_back_at = emscripten_get_now();
  return true;
}

// The page shows its canvas only between its tasks: the shortest turn, at once.
void LetThePresentShow() {
  emscripten_sleep(0);
  given_back_at = emscripten_get_now();
}

// The page shows its canvas only between its tasks: the game gives it its turn until it has.
void LetTheFrameShow() {
  volukira_until_painted();
  given_back_at = emscripten_get_now();
}

}  // namespace platform
