#pragma once
// What the services of the SDL2 backend share: the settings recorded before start-up, the
// window with its renderer and back buffer, and the start and stop of each service. Only the
// backend's own files include this header.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/common/command_line.h"
#include "platform/common/field_scaling.h"
#include "platform/common/replay_file.h"

namespace sdl_backend {

// The backend builds on the common part of the platform throughout.
using namespace platform;

struct Backend {
  Options options;  // from the command line

  // Recorded before the window exists.
  std::string title;
  int icon_resource = 0;
  bool windowed = true;
  int width = 640;
  int height = 640;
  int frames_per_second = 60;

  // Live between InitializeMedia and ShutdownMedia.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* back_buffer = nullptr;                    // keeps its content across presents
  Uint32 back_buffer_format = SDL_PIXELFORMAT_ARGB8888;  // the window's own where the renderer has it
  SDL_Rect clip{};                                       // the back buffer's clip rectangle
  bool draws_on_the_processor = false;                   // the renderer is SDL's software renderer
  bool focused = true;                                   // until SDL reports the focus lost
  bool closed = false;
  bool pause_asked = false;      // by the player: P, Pause, or the pad's Start in play
  bool paused = false;           // the game stands still in its pump; the window shows it paused
  bool background_play = false;  // the pad's Start went on with the window in the background
  bool in_play = false;          // as the game's last pump said
  bool touch = false;            // the player plays by touch: the texts name taps, not keys
  // A tap on the field was taken by the platform (a row of the options, the line offering to send a
  // run): the Return the page makes of the same tap is not taken again. Until the messages waiting
  // have all been handled.
  bool tap_taken = false;

  // This copy found another holding the one-copy lock and had it raise its window: it ends
  // without a window of its own, as the player wanted.
  bool raised_first_copy = false;
};

extern Backend backend;

// A picture, held in strips of rows no taller than the renderer allows.
struct Strip {
  SDL_Texture* texture;
  int top;
  int height;
};
struct Image {
  int width;
  int height;
  std::vector<Strip> strips;
  bool see_through = false;  // has pixels that are not opaque (those of the colour key)
  // A tall picture (the sky) whose strips are decoded as they come into view and let go once
  // they have scrolled out of it: its strips' textures may be null. See ShowRows.
  int tall = -1;
};

// Makes sure the strips of a tall picture that hold its rows from `first` to `last` (excluded)
// are decoded, before they are drawn; lets go of those out of view, and goes on decoding ahead
// of the view in the frames' spare time (DecodeAhead).
void ShowRows(const Image& image, int first, int last);
// Decodes a little of the next strip of each tall picture coming into view; called after a
// frame has been shown.
void DecodeAhead();

// How the image is blended when drawn with `transparent` (kTransparent or kOpaque). A picture
// with no pixel to see through looks the same either way and is copied as it is: cheaper, and
// one way of copying it for good, which SDL's software renderer would otherwise work out anew
// (and allocate for) at every change.
inline SDL_BlendMode BlendModeOf(const Image& image, int transparent) {
  return transparent && image.see_through ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

// The image a handle names, or null for a handle that names none. A picture still to be
// decoded is decoded first.
const Image* FindImage(int handle);
// Decodes every picture still to be decoded; called once the first frame has been shown.
void FinishPendingPictures();
// Renders every character of the game at each size first drawn at in the frame just shown.
void FinishPendingGlyphs();
// Decodes every sound still to be decoded; called once the first frame has been shown.
void FinishPendingSounds();
// The first frame has been shown: the audio device opens, and the music asked for before it starts.
void FirstFrameShown();
// Whether pictures or sounds wait to be decoded (or the audio device to be opened) behind the frame
// just shown.
bool PicturesPending();
bool SoundsPending();
// Where no audio device could be opened, the audio subsystem is quit once the first frame has
// been shown rather than before it: SDL's ALSA device watcher takes up to a tenth of a second
// to stop, and left running it reads the list of devices every five seconds, allocating
// thousands of blocks in the middle of play.
void QuitUnusedAudio();

// Makes the back buffer the draw target again, with its clip rectangle (SDL forgets a
// target's clip rectangle whenever the target changes).
void SelectBackBuffer();

// The game's clear of the back buffer waits for whatever touches the back buffer next, which
// calls this first, with the back buffer as the target (as it is whenever the game draws).
// `hidden`: what comes is a picture drawn opaque over the whole back buffer (the sky, in every
// frame of play), so the clear could never be seen and is not made.
void SettleClear(bool hidden = false);

// Copies the back buffer to the window, scaled to fit, and presents it, with no pacing; while
// paused, dimmed and with "PAUSE" over it (the back buffer itself is left as it is).
void ShowBackBuffer();
// The volume (0..100, or muted) shown over the field for about a second.
void ShowVolume(int volume, bool muted);
// Something shown over the field has come or gone since the window was last drawn.
bool OverlaysChanged();
// Milliseconds until something shown over the field is due to come or go (0: it has), or -1 when
// nothing is.
int OverlaysChangeIn();
// Where the system sizes the window's surface (the browser's page), the window takes the size last
// chosen; SDL then tells of the change as of any other.
void FollowSurfaceSize();

// A text of the backend's own, in Japanese as the game's are, looked up in the player's
// language before it is shown; listed for the catalogues and the font from this name.
constexpr const char* OverlayText(const char* text) { return text; }
// A text of the backend's own shown as written in every language (a language's own name): listed
// for the font from this name, and never for the catalogues.
constexpr const char* ShownAsWritten(const char* text) { return text; }

// Where a second copy of the game has asked for it, the window is brought back from the task
// bar and to the front; polled by the message pump.
void RaiseWindowIfAsked();

// The pixel of the window's drawing under a point of the window (in points, as SDL reports the
// mouse); nothing without a window.
std::optional<SDL_Point> WindowPixel(int window_x, int window_y);

// Desktop full screen on or off, the pointer hidden in full screen.
void SetFullscreen(bool on);
bool Fullscreen();
void StopDisplay();  // before the renderer goes

// A line of the backend's own in white with a dark outline, `size` pixels high, in the default
// face; null without one.
SDL_Texture* MakeBanner(const char* text, int size);

// SDL's software renderer works out how to copy a texture at its first copy, and again whenever
// its blending or tint changes from on to off or back, and that allocates; a renderer on a GPU
// makes the program of each way of drawing at its first use. So textures are copied once as
// they are made, blended and tinted or not as the game will draw them: by the software renderer
// into the back buffer (the way of copying is kept for the pair of them), which is then put back
// as it was; by a renderer on a GPU into a small target of its own, so that nothing is read back
// from the GPU. No frame of play allocates for a picture or glyph seen for the first time.
void CopyOnceUnseen(const std::vector<SDL_Texture*>& textures, bool tinted);

// The services, started by InitializeMedia once the renderer exists, in this order; those
// that hold anything are stopped by ShutdownMedia in the reverse order. A service that
// cannot start says so once and leaves its operations doing nothing.
void StartImages();
void StopImages();
void StartLookingForFont();  // before the display is opened: the face is looked for meanwhile
void StartText();
void StopText();
void StartSound();
void StopSound();
void StartInput();
void StartPads();
void StopPads();
void StartFrames();  // the frame pacing begins a new beat
void StopFrames();   // says how many frames of play were dropped to keep time, if any

// The keyboard and the gamepads. Events change the live state; each pump of the game takes it
// (pump_state bits) and the game reads that until the next pump. `in_play`: the game is
// playing, not showing one of its screens (on the screens the pad's A and Start go on).
void HandleKeyEvent(const SDL_KeyboardEvent& key);
void HandlePadEvent(const SDL_Event& event);
std::uint8_t LiveKeys(bool in_play);  // held, or pressed since the last pump (keys while focused)
void ForgetPresses();                 // once a pump has taken them, or made while paused
void TouchSeen();                     // a finger touched the screen: the texts name taps from now on
bool FastForwardHeld();               // Tab, which speeds a watched replay up
bool IsPlayersOwn(SDL_Keycode key);   // a key alone that works the window or the sound, never bound
void BindPadButtons();                // the pad's buttons to the actions the settings bind them to, anew
std::uint8_t PadKeys(bool in_play);
bool PadAsksPause(bool in_play);  // a go-on button (Start) was pressed in play since the last pump
void ForgetPadPresses();

// The options screen and the best runs, over the field (options_screen.cpp). While it is open
// the game stands still in its pump as when paused.
bool OptionsOpen();
void OpenOptions();
// Handles the event when the screen is open, or opens it (O, the pad's Back); false when the
// event is not the screen's.
bool OptionsScreenTakes(const SDL_Event& event);
void DrawOptions(const FieldOnScreen& field);
void StopOptions();
// The replay of a best run the player chose to watch, once (empty: none).
std::string TakeReplayAsked();

// Runs sent to a best-runs board (board_sending.cpp), when the player asks and a board is in the
// settings. Sends a replay (false: no board, or a run is being sent already).
bool SendRunAsked(const std::vector<std::uint8_t>& replay);
bool SendingRunToBoard();
// The ending of a run played live offers it to the board (S, or a click or tap on its line).
bool RunOffered();
void SendFinishedRun();
// The line about the board to show at the ending (the offer, "sending…", the board's answer about
// this run), and elsewhere ("sending…", or an answer for some seconds after it came); "" for none.
const std::string& EndingBoardLine();
const std::string& BoardLine();
// Milliseconds until the board's line is due to change (a send under way is looked at often), or
// -1 when it is not.
int BoardLineChangeIn();
// A click or tap on the line that offers the run at the ending sends it.
bool BoardOfferTakes(const SDL_Event& event);
// Whether a point of the window (in points, as SDL reports the mouse) is on that line, as last drawn.
bool OnBoardOffer(int window_x, int window_y);
void StopBoardSending();

// The player's sound settings, at any moment.
void ToggleMute();
void StepVolume(int steps);    // up or down by tenths
void PauseSound(bool paused);  // everything sounding stops where it is, or goes on

}  // namespace sdl_backend
