#pragma once
// What a backend supplies: the operations of platform/platform.h that need a window, a clock,
// pictures, text or sound. The game's calls come through platform_calls.cpp, which notes each
// one for a replay's checkpoints, answers itself what needs no backend (colours, the keys as the
// last pump left them, random numbers) and leaves a verified session headless: no window, no
// sound and no waits, only the loads. Each backend defines these, in namespace platform::impl.
#include <cstdint>

namespace platform::impl {

// Recorded before the window exists.
void SetWindowIconResource(int resource_id);
void ChangeWindowMode(int windowed);
void SetWindowTitle(const char* title);
void SetScreenMode(int width, int height, int color_bits, int refresh_rate);
int InitializeMedia();
void SelectDrawTarget(int target);
void SetClearColor(int red, int green, int blue);
void SetColorKey(int red, int green, int blue);
void ShutdownMedia();

void ClearDrawTarget();
// Shows the frame at its moment; a frame of play that was dropped (`drawn` false: nothing of it
// was handed to the backend) is not shown and does not wait, but keeps the beat.
void PresentFrame(bool drawn);
// Asked at the pump before each frame of play: whether that frame is drawn. False when it starts
// too late to be shown on time: then its drawing calls do not reach the backend, and its present
// comes with `drawn` false. The game's update and its calls go on as for any frame.
bool DrawsComingFrame();
// Handles every message waiting (the window's, the keyboard's, the pads'), standing still while
// the game is paused, and returns the live state of the keys (pump_state bits, with kClosed
// once the window has been closed). `in_play`: the game is playing, not on one of its screens.
std::uint8_t PumpMessages(bool in_play);
// The state the game reads from this pump on (a replay's, or the live one): presses made
// before it are used up, and a closed state closes the window's side too.
void PumpTaken(std::uint8_t state);
void WaitMilliseconds(int milliseconds);

void SetClipRect(int left, int top, int right, int bottom);
void DrawImage(int x, int y, int image, int transparent);
void DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror);
void DrawRectangle(int left, int top, int right, int bottom, std::uint32_t color, int filled);

void SetTextSize(int size);
void SetTextStyle(int style);
// The game's own text (a formatted one as it came out), shown in the player's language.
void DrawTextAt(int x, int y, const char* text, std::uint32_t color, std::uint32_t outline_color);

// Loads work without a window too (a verified session): handles are given as with one.
int LoadImageFile(const char* path, int option);
void LoadImageTiles(const char* path, int tile_count, int columns, int rows, int tile_width, int tile_height,
                    int* handles, int option);
int LoadSoundFile(const char* path, int buffer_count, int option);
void PlaySoundHandle(int sound, int play_mode, int from_start);
void PlayMusicFile(const char* path, int play_mode);

// A short shake of every gamepad that can: the game has just played the sound of a blow.
void Rumble();

// A watched replay has come to its end: the window says so and waits for the player to go on
// (Return) or close it, rather than closing at once.
void HoldAtReplayEnd();

}  // namespace platform::impl
