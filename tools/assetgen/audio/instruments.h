#pragma once
// The instruments of the game's music. Each call renders one note, mono, from its onset to the end
// of its release; `seconds` is how long the note is held, `velocity` its strength from 0 to 1.
#include "audio/synth.h"

namespace instruments {

using Voice = synth::Signal (*)(double midi_note, double seconds, float velocity);

synth::Signal Lead(double midi_note, double seconds, float velocity);     // singing synth lead
synth::Signal Celesta(double midi_note, double seconds, float velocity);  // FM bell, rings on
synth::Signal Harp(double midi_note, double seconds, float velocity);     // plucked string
synth::Signal Pad(double midi_note, double seconds, float velocity);      // soft detuned strings
synth::Signal Bass(double midi_note, double seconds, float velocity);     // round synth bass
synth::Signal Brass(double midi_note, double seconds, float velocity);    // swelling horn
synth::Signal Timpani(double midi_note, double seconds, float velocity);  // tuned kettle drum

// Unpitched drums.
synth::Signal Kick(float velocity);
synth::Signal Snare(float velocity);
synth::Signal HiHat(float velocity, bool open);
synth::Signal Crash(float velocity);

}  // namespace instruments
