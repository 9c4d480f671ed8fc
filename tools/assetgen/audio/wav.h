#pragma once
#include <string>

#include "audio/synth.h"

// Writes 16-bit PCM WAV at 44.1 kHz: one channel, or two from a stereo signal. Samples beyond
// [-1, 1] are clamped. False (with a line on stderr) when the file cannot be written.
bool WriteWav(const std::string& path, const synth::Signal& mono);
bool WriteWav(const std::string& path, const synth::Stereo& stereo);
