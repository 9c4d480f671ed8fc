#pragma once
#include <string>

#include "audio/synth.h"

// Encodes stereo music to MP3 with Debian's `lame`, through a WAV file in a private temporary
// directory that is removed afterwards. LAME's info tag records the encoder delay and padding, so
// a gapless decoder (mpg123, under SDL_mixer) gives back exactly the frames that went in.
// False (with a line on stderr) on failure.
bool EncodeMp3(const synth::Stereo& music, const std::string& mp3_path);
