#pragma once
#include <cstdint>

// window and start-up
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
std::uint32_t MakeColor(int red, int green, int blue);
void SetClipRect(int left, int top, int right, int bottom);
void DrawImage(int x, int y, int image, int transparent);
void DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror);
void DrawRectangle(int left, int top, int right, int bottom, std::uint32_t color, int filled);

// text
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
int  LoadSoundFile(const char* path, int buffer_count, int option);
void PlaySoundHandle(int sound, int play_mode, int from_start);
void PlayMusicFile(const char* path, int play_mode);

// input and random numbers
int  IsKeyDown(int key_code);                 // DirectInput codes: 1, 28, 57, 203, 205
int  RandomUpTo(int maximum);                 // 0..maximum, both included
