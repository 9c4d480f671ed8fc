#pragma once
#include <string>

// Write the six sound effects (WAV) and the three pieces of music (MP3, through lame)
// under <root>/file/. False (with a line on stderr) on failure.
bool WriteSounds(const std::string& root);
bool WriteMusic(const std::string& root);
