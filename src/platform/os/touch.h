#pragma once
// Where the game is played: on a touch screen, and in a browser's page, whose buttons stand for
// the keys a desktop has for the window.
namespace platform {

// Whether the player's screen is a touch screen they play on (a phone or tablet's browser).
bool PlayedByTouch();
// Whether the game runs in a page: full screen, quitting and the options are the page's buttons.
bool PlayedInAPage();
// Where a page around the game turns taps and its buttons into keys (the browser's): that the options
// screen has opened or closed, so that a tap on the field is then the screen's own, not Return.
// Elsewhere nothing.
void TellThePageOptionsOpen(bool open);
// Whether a pad's press now is the page's own, not the game's: while the page's start overlay is up
// (the first press takes it away, and does nothing else), and after a pad's press took it away
// until that pad's buttons are all let go. Elsewhere never.
bool PageTakesPadPresses();

}  // namespace platform
