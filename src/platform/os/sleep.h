#pragma once

namespace platform {

// Gives the processor up for about this long (a frame's wait), letting the system run others.
void SleepFor(double seconds);

// Called when the game asks for its messages again without having waited since it last did (a
// screen that polls): where the system's own work runs between the game's waits alone (the
// browser's page, whose one thread also draws, hears keys and plays sound), gives it its turn.
// Elsewhere it does nothing: the system runs beside the game.
void LetTheSystemRun();

// Sleeps until the system has a message for the game (a key, a click or a touch, a change of its
// window or page) or `milliseconds` have passed (negative: for as long as that takes), and returns
// true; or returns false at once where SDL's own wait for a message sleeps as well (the desktop's
// systems), for the caller to sleep in it.
bool SleepUntilMessage(int milliseconds);

// A frame was just presented and much work follows it before the game waits again (the pictures
// and sounds decoded behind the first frame): where the system shows a frame only once the game
// has given it its turn (the browser's page, which shows its canvas between its tasks), gives it
// until the frame is on the screen. Elsewhere the frame is shown already: nothing to do.
void LetTheFrameShow();

// A frame was just presented: where the system shows it only once the game has given it its turn
// (the browser's page), gives it that turn now, before the next frame's work is drawn on top of it;
// elsewhere it does nothing (the frame is shown already).
void LetThePresentShow();

}  // namespace platform
