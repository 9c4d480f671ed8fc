#pragma once
// A recording stand-in for the platform: every call is logged with its arguments, the keyboard
// and the random numbers are scripted, time is a virtual clock, and start-up, loads and the
// window can be made to fail or close when a test chooses.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake {

struct Platform {
  // Every platform call in order, formatted as "Name(arg, arg, ...)"; texts are quoted.
  std::vector<std::string> calls;

  // Script: which keys are held. Asked at every IsKeyDown; nothing is held by default.
  std::function<bool(int key)> key_down = [](int) { return false; };
  // Script: RandomUpTo serves these first, then asks random_fallback.
  std::deque<int> randoms;
  std::function<int(int maximum)> random_fallback = [](int) { return 0; };
  // Script: the window closes at the first PumpMessages for which this is true.
  std::function<bool()> close_when = [] { return false; };
  int initialize_result = 0;
  std::set<std::string> failing_paths;  // loads of these files fail

  // What the platform has seen.
  long long clock_ms = 0;  // advanced by WaitMilliseconds and by 16 ms at each PresentFrame
  int presents = 0;
  bool closed = false;
  std::map<std::string, int> music_starts;  // how often each piece of music was started
  std::set<std::string> texts;              // every text drawn with DrawTextAt
  std::set<std::string> formats;            // every format of a formatted text
  int next_image = 1;
  int next_sound = 1;
};

// The one fake behind platform.h; Reset() gives a fresh one.
Platform& Get();
void Reset();

// The recorded calls whose name is one of names, in order.
std::vector<std::string> CallsNamed(std::initializer_list<const char*> names);
// How many recorded calls start with prefix (a name, or "Name(args" for a match on arguments).
int CountStartingWith(const std::string& prefix);
// The handle the game got for a file, from the recorded loads (-1 for a failed load).
int ImageHandle(const std::string& path, int tile = 0);
int SoundHandle(const std::string& path);

}  // namespace fake
