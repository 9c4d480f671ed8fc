#pragma once
#include <cstdint>

// The declarations and their notes are aligned by hand.
// clang-format off

// The operations the game calls, and by name the values that cross them. A backend gives
// these values the meaning written beside them.

// window and start-up
constexpr int kWindowIconResource = 103;      // SetWindowIconResource: the icon built into the program
constexpr int kWindowed = 1;                  // ChangeWindowMode: in a window, not full screen
constexpr int kBackBuffer = -2;               // SelectDrawTarget: the buffer that PresentFrame shows
void SetWindowIconResource(int resource_id);
void ChangeWindowMode(int windowed);
void SetWindowTitle(const char* title);
void SetScreenMode(int width, int height, int color_bits, int refresh_rate);
int  InitializeMedia();                       // 0 when ready, -1 on failure
void SelectDrawTarget(int target);
void SetClearColor(int red, int green, int blue);
void SetColorKey(int red, int green, int blue);
void ShutdownMedia();

// frames and messages
void ClearDrawTarget();                       // the whole target, whatever the clip rectangle
void PresentFrame();
int  PumpMessages();                          // 0, or -1 from the moment the window was closed
void WaitMilliseconds(int milliseconds);

// drawing
constexpr int kTransparent = 1;               // DrawImage…: pixels of the colour key are left out
constexpr int kOpaque = 0;                    // DrawImage…: every pixel is drawn
constexpr int kMirrored = 1;                  // DrawImageRotated: flipped left to right
constexpr int kNotMirrored = 0;
constexpr int kFilled = 1;                    // DrawRectangle: filled, not outlined
std::uint32_t MakeColor(int red, int green, int blue);
void SetClipRect(int left, int top, int right, int bottom);
void DrawImage(int x, int y, int image, int transparent);
void DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror);
void DrawRectangle(int left, int top, int right, int bottom, std::uint32_t color, int filled);

// text
constexpr int kTextStyleOutline = 1;          // SetTextStyle bit: a 1-pixel outline in the outline colour
constexpr int kTextStyleSmooth = 2;           // SetTextStyle bit: anti-aliased edges
void SetTextSize(int size);
void SetTextStyle(int style);
void DrawTextAt(int x, int y, const char* text, std::uint32_t color, std::uint32_t outline_color);
void DrawTextFormatted(int x, int y, std::uint32_t color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// images
int  LoadImageFile(const char* path, int option);
void LoadImageTiles(const char* path, int tile_count, int columns, int rows,
                    int tile_width, int tile_height, int* handles, int option);

// sound
constexpr int kPlayModeWait = 0;              // PlaySoundHandle, PlayMusicFile: return once it has ended
constexpr int kPlayModeOnce = 1;              // once, in the background
constexpr int kPlayModeLoop = 3;              // looped until the next music (or stopped)
constexpr int kFromStart = 1;                 // PlaySoundHandle: from the beginning, not resumed
int  LoadSoundFile(const char* path, int buffer_count, int option);
void PlaySoundHandle(int sound, int play_mode, int from_start);
void PlayMusicFile(const char* path, int play_mode);

// input and random numbers
constexpr int kKeyEscape = 1;                 // IsKeyDown: the DirectInput keyboard codes
constexpr int kKeyReturn = 28;
constexpr int kKeySpace = 57;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
int  IsKeyDown(int key_code);                 // DirectInput codes: 1, 28, 57, 203, 205
int  RandomUpTo(int maximum);                 // 0..maximum, both included
// clang-format on
