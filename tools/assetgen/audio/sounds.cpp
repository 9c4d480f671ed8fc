// The six sound effects. They play over the music, often several at once, so each is short and
// peaks well below full scale; the chime of a saved soul, heard most often, is the quietest.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "audio/audio.h"
#include "audio/instruments.h"
#include "audio/synth.h"
#include "audio/wav.h"

namespace {

using synth::Decay;
using synth::Filter;
using synth::kPi;
using synth::kRate;
using synth::Noise;
using synth::Phase;
using synth::Samples;
using synth::Signal;

double Seconds(std::size_t sample) { return static_cast<double>(sample) / kRate; }

// From `from` to `to` along an exponential curve (even steps in pitch), u from 0 to 1.
double Glide(double from, double to, double u) { return from * std::pow(to / from, std::min(u, 1.0)); }

// A jump: a breath of air sweeping upwards, with a light rising tone inside it.
Signal Jump() {
  Signal out(Samples(0.3));
  Noise noise(0x1u);
  Filter air(Filter::Mode::kBandpass, 2.0f);
  Phase tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double u = t / 0.3;
    const float swoosh =
        air.Process(noise.Next(), Glide(700.0, 5000.0, u)) * synth::Adsr(t, 0.05, 0.0, 1.0f, 0.08, 0.22);
    const float chirp = synth::Sine(tone.Advance(Glide(520.0, 1250.0, u / 0.6))) * Decay(t, 0.006, 0.07);
    out[i] = swoosh + 0.35f * chirp;
  }
  return out;
}

// A soul saved: two bells a fourth apart on the music's key note, the second a moment later.
Signal Get() {
  Signal out(Samples(0.55));
  synth::MixInto(out, instruments::Celesta(81, 0.0, 1.0f), 0, 0.8f);               // A5
  synth::MixInto(out, instruments::Celesta(86, 0.0, 1.0f), Samples(0.065), 1.0f);  // D6
  synth::FadeEdges(out, 0.0, 0.3);
  return out;
}

// Contact with an enemy: a soft, low bump with a knock on top and a puff of air.
Signal Hit() {
  Signal out(Samples(0.3));
  Phase body;
  Phase knock;
  Noise noise(0x2u);
  Filter puff(Filter::Mode::kLowpass, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const float thud = synth::Sine(body.Advance(Glide(170.0, 55.0, t / 0.12))) * Decay(t, 0.003, 0.07);
    const float tap = synth::Triangle(knock.Advance(Glide(420.0, 180.0, t / 0.06))) * Decay(t, 0.002, 0.035);
    const float air = puff.Process(noise.Next(), 1500.0) * Decay(t, 0.002, 0.03);
    out[i] = 0.7f * thud + 0.7f * tap + 0.6f * air;
  }
  return out;
}

// The angel falls out: a whistle sliding down, wavering more as it goes.
Signal Miss() {
  constexpr double kLength = 0.9;
  Signal out(Samples(kLength));
  Phase tone;
  Noise noise(0x3u);
  Filter breath(Filter::Mode::kBandpass, 8.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double u = t / kLength;
    const double hz = Glide(1600.0, 260.0, u) * (1.0 + 0.025 * u * std::sin(2.0 * kPi * 7.0 * t));
    const double phase = tone.Advance(hz);
    const float whistle = synth::Sine(phase) + 0.15f * synth::Sine(2.0 * phase);
    const float air = breath.Process(noise.Next(), hz);
    out[i] = synth::Adsr(t, 0.02, 0.0, 1.0f, kLength - 0.3, 0.3) * (whistle + 0.5f * air);
  }
  return out;
}

// The spring creature: a twang whose pitch leaps up and wobbles as the spring shakes out.
Signal Bane() {
  Signal out(Samples(0.5));
  Phase twang;
  Filter mouth(Filter::Mode::kBandpass, 3.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double wobble = 1.0 + 0.22 * std::exp(-t / 0.16) * std::sin(2.0 * kPi * 13.0 * t);
    const double hz = Glide(110.0, 240.0, t / 0.03) * Glide(1.0, 1.25, t / 0.5) * wobble;
    const double phase = twang.Advance(hz);
    const float raw = synth::Triangle(phase) + 0.4f * synth::Saw(phase, twang.Step());
    out[i] = Decay(t, 0.003, 0.17) * (0.5f * raw + mouth.Process(raw, 3.5 * hz));
  }
  return out;
}

// The reaper takes three souls: a low, dissonant brass chord sinking under a deep boom.
Signal Death() {
  static const double kChord[4] = {38.0, 44.0, 50.0, 53.0};  // D2, G#2, D3, F3
  constexpr double kLength = 1.3;
  Signal out(Samples(kLength));
  Phase voices[4];
  Phase boom;
  Filter dark(Filter::Mode::kLowpass, 1.4f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double sink = 1.0 - 0.05 * t / kLength;
    float chord = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const double hz = synth::NoteHz(kChord[k]) * sink * synth::Cents(k % 2 ? 6.0 : -6.0);
      chord += synth::Saw(voices[k].Advance(hz), voices[k].Step()) / 4.0f;
    }
    const float low = synth::Sine(boom.Advance(Glide(75.0, 38.0, t / 0.5))) * Decay(t, 0.004, 0.35);
    const float body = dark.Process(chord, 400.0 + 3000.0 * std::exp(-t / 0.4)) * Decay(t, 0.006, 0.45);
    out[i] = body + 0.6f * low;
  }
  return out;
}

struct SoundFile {
  const char* name;
  Signal (*make)();
  float peak;  // of full scale
};

const SoundFile kSounds[] = {
    {"jump2.wav", Jump, 0.45f}, {"get.wav", Get, 0.40f},   {"hit.wav", Hit, 0.60f},
    {"miss.wav", Miss, 0.50f},  {"bane.wav", Bane, 0.55f}, {"death.wav", Death, 0.65f},
};

}  // namespace

bool WriteSounds(const std::string& root) {
  for (const SoundFile& file : kSounds) {
    Signal sound = file.make();
    synth::RemoveDc(sound);
    synth::FadeEdges(sound, 0.002, 0.03);
    synth::Scale(sound, file.peak / synth::Peak(sound));
    if (!WriteWav(root + "/file/" + file.name, sound)) return false;
  }
  return true;
}
