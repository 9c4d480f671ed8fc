/*
 * Both functions ignore the root and return false at once.
 */
#include "audio/audio.h"
bool WriteSounds(const std::string&) { return false; }
bool WriteMusic(const std::string&) { return false; }
