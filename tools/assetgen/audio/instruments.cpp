/*
 * Renders single notes and drum strokes sample by sample, each into a fresh mono signal that the
 * caller mixes. Most voices share one scheme: oscillators or seeded noise give the raw tone, a
 * filter shapes it, and an envelope times the velocity sets its level. Oscillators and filters
 * carry state from one sample to the next, so they live outside the sample loops and start anew
 * with each note. Held voices add their release to the length asked for, while bells and drums set
 * their own length.
 */
#include "audio/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace instruments {

using synth::Adsr;
using synth::Decay;
using synth::Filter;
using synth::kPi;
using synth::kRate;
using synth::Noise;
using synth::NoteHz;
using synth::Phase;
using synth::Samples;
using synth::Signal;

namespace {

double Seconds(std::size_t sample) { return static_cast<double>(sample) / kRate; }

// A slow vibrato that sets in after `delay` seconds, as a frequency factor.
double Vibrato(double t, double delay, double depth, double rate) {
  // Grows from 0 at `delay` to full depth 0.3 seconds later. For the lead (delay 0.2, depth
  // 0.006), t = 0.35 gives half depth, a swing of 0.3 % either way.
  const double fade = std::clamp((t - delay) / 0.3, 0.0, 1.0);
  return 1.0 + depth * fade * std::sin(2.0 * kPi * rate * t);
}

// Square waves at unrelated pitches: the shimmer of cymbals and hi-hats.
float Metal(Phase (&oscillators)[6], double scale) {
  // Pitches in hertz before `scale`. The caller keeps the six oscillators, because one call yields
  // one sample and their phases must run on.
  static const double kHz[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  float sum = 0.0f;
  for (int k = 0; k < 6; ++k) sum += synth::Square(oscillators[k].Advance(kHz[k] * scale), oscillators[k].Step());
  return sum / 6.0f;
}

// Ends a ringing note without a click.
void Close(Signal& note, double fade) { synth::FadeEdges(note, 0.0, fade); }

}  // namespace

Signal Lead(double midi_note, double seconds, float velocity) {
  constexpr double kRelease = 0.18;
  Signal out(Samples(seconds + kRelease));
  const double hz = NoteHz(midi_note);
  Phase saw;
  Phase square;
  Filter tone(Filter::Mode::kLowpass, 0.9f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double f = hz * Vibrato(t, 0.2, 0.006, 5.3);
    const float a = synth::Saw(saw.Advance(f), saw.Step());
    const float b = synth::Square(square.Advance(f * 1.003), square.Step());
    const float env = Adsr(t, 0.018, 0.3, 0.7f, seconds, kRelease);
    // The cutoff follows the envelope, from twice the note's pitch at silence to five times at the
    // peak, so the tone dulls as it fades.
    out[i] = velocity * env * tone.Process(0.6f * a + 0.4f * b, hz * (2.0 + 3.0 * env));
  }
  return out;
}

// Frequency modulation with the modulator at 3.5 times the pitch, which gives inharmonic,
// bell-like partials. The held time is ignored: a 1400 Hz note has ring 0.5 and lasts 2.5 seconds,
// however short it is written.
Signal Celesta(double midi_note, double, float velocity) {
  const double hz = NoteHz(midi_note);
  const double ring = std::clamp(700.0 / hz, 0.3, 1.2);  // high bells fade sooner
  Signal out(Samples(5.0 * ring));
  Phase carrier;
  Phase modulator;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The modulation depth in radians falls from 1.85 towards 0.25, giving a bright strike and a
    // purer tail. The next line divides by 2 pi because the oscillator phase counts in cycles.
    const double index = 1.6 * std::exp(-t / 0.08) + 0.25;
    const double bend = index * synth::Sine(modulator.Advance(3.5 * hz)) / (2.0 * kPi);
    out[i] = velocity * Decay(t, 0.002, ring) * synth::Sine(carrier.Advance(hz) + bend);
  }
  Close(out, 0.05);
  return out;
}

Signal Harp(double midi_note, double seconds, float velocity) {
  // A plucked string (Karplus-Strong): a burst of noise circulating in a delay line one period
  // long, softened a little on every pass. An allpass supplies the fraction of a sample.
  constexpr double kRelease = 0.5;
  const double hz = NoteHz(midi_note);
  const double period = kRate / hz;
  // The loop's delay is the line, half a sample from the averaging, and the allpass for the rest.
  // A period of 100.3 gives 99 + 0.5 + 0.8. Subtracting 0.6 keeps the fraction between 0.1 and
  // 1.1, so the allpass coefficient stays well below 1.
  const std::size_t whole = static_cast<std::size_t>(period - 0.6);
  const double fraction = period - 0.5 - static_cast<double>(whole);
  const float allpass = static_cast<float>((1.0 - fraction) / (1.0 + fraction));
  // Applied once per period: at 200 Hz there are 500 passes in 2.5 seconds, so each keeps
  // 10^(-3/500), about 0.986.
  const float loss = static_cast<float>(std::pow(10.0, -3.0 / (2.5 * hz)));  // 60 dB in 2.5 s

  Signal line(whole);
  // Seeded from the pitch, so the same note comes out the same on each run while other pitches get
  // other noise.
  Noise noise(1u + static_cast<std::uint32_t>(midi_note * 7919.0));
  Filter soften(Filter::Mode::kLowpass, 0.7f);
  for (float& s : line) s = soften.Process(noise.Next(), std::min(hz * 5.0, 6000.0));
  // Averaging neighbours does not damp a constant offset, so one left in the burst would go round
  // with the note; it is removed before the loop starts.
  float mean = 0.0f;
  for (float s : line) mean += s / static_cast<float>(whole);
  for (float& s : line) s -= mean;

  Signal out(Samples(seconds + kRelease));
  std::size_t pos = 0;
  float previous = 0.0f;
  float allpass_in = 0.0f;
  float allpass_out = 0.0f;
  for (float& sample : out) {
    const float current = line[pos];
    const float averaged = loss * 0.5f * (current + previous);
    previous = current;
    allpass_out = allpass * averaged + allpass_in - allpass * allpass_out;
    allpass_in = averaged;
    // The filtered sample replaces the one just read and comes up again `whole` samples later.
    line[pos] = allpass_out;
    pos = (pos + 1) % whole;
    sample = velocity * current;
  }
  synth::FadeEdges(out, 0.003, kRelease);  // the finger leaves the string in a few milliseconds
  return out;
}

Signal Pad(double midi_note, double seconds, float velocity) {
  constexpr double kRelease = 0.9;
  // The uneven spread makes the outer voices beat against the middle one at different rates, so
  // the pulses do not line up.
  static const double kDetune[3] = {-11.0, 0.0, 9.0};  // cents
  Signal out(Samples(seconds + kRelease));
  const double hz = NoteHz(midi_note);
  Phase voices[3];
  Filter tone(Filter::Mode::kLowpass, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
      sum += synth::Saw(voices[k].Advance(hz * synth::Cents(kDetune[k])), voices[k].Step()) / 3.0f;
    }
    const float env = Adsr(t, 0.35, 0.6, 0.8f, seconds, kRelease);
    // The cutoff sways between 1300 and 2100 Hz, once every four seconds.
    out[i] = velocity * env * tone.Process(sum, 1700.0 + 400.0 * std::sin(2.0 * kPi * 0.25 * t));
  }
  return out;
}

Signal Bass(double midi_note, double seconds, float velocity) {
  constexpr double kRelease = 0.06;
  Signal out(Samples(seconds + kRelease));
  const double hz = NoteHz(midi_note);
  Phase body;
  Phase edge;
  Filter tone(Filter::Mode::kLowpass, 1.2f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const float sub = synth::Sine(body.Advance(hz));
    // Only the saw is filtered: its cutoff drops from 1650 Hz towards 250 Hz for a short pluck,
    // while the sine keeps the low end steady.
    const float buzz = tone.Process(synth::Saw(edge.Advance(hz), edge.Step()), 250.0 + 1400.0 * std::exp(-t / 0.06));
    out[i] = velocity * Adsr(t, 0.004, 0.15, 0.75f, seconds, kRelease) * (0.7f * sub + 0.5f * buzz);
  }
  return out;
}

Signal Brass(double midi_note, double seconds, float velocity) {
  constexpr double kRelease = 0.15;
  Signal out(Samples(seconds + kRelease));
  const double hz = NoteHz(midi_note);
  Phase low;
  Phase high;
  Filter tone(Filter::Mode::kLowpass, 0.8f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double f = hz * Vibrato(t, 0.25, 0.004, 5.0);
    const float a = synth::Saw(low.Advance(f * synth::Cents(-5.0)), low.Step());
    const float b = synth::Saw(high.Advance(f * synth::Cents(5.0)), high.Step());
    // Brightness starts at 0, swells within a few hundredths of a second and settles at 0.6.
    const double bright = (1.0 - std::exp(-t / 0.05)) * (0.6 + 0.4 * std::exp(-t / 0.3));
    const float env = Adsr(t, 0.05, 0.3, 0.8f, seconds, kRelease);
    // Velocity opens the filter as well as raising the level: once settled, the cutoff is 4.2
    // times the pitch at velocity 1 but 2.7 times at 0.5.
    out[i] = velocity * env * tone.Process(0.5f * (a + b), hz * (1.2 + 5.0 * bright * velocity));
  }
  return out;
}

Signal Timpani(double midi_note, double, float velocity) {
  static const double kRatio[4] = {1.0, 1.5, 1.99, 2.44};
  static const float kLevel[4] = {1.0f, 0.5f, 0.3f, 0.15f};
  Signal out(Samples(2.5));
  const double hz = NoteHz(midi_note);
  Phase partials[4];
  Noise noise(0x7193u);
  Filter mallet(Filter::Mode::kLowpass, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The strike starts 2 % sharp and sinks to pitch.
    const double f = hz * (1.0 + 0.02 * std::exp(-t / 0.05));
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
      // Higher partials die sooner: after one second the first is at 0.37 of its level, the fourth
      // at 0.02.
      sum += kLevel[k] * synth::Sine(partials[k].Advance(f * kRatio[k])) * static_cast<float>(std::exp(-t * (1.0 + k)));
    }
    const float thump = mallet.Process(noise.Next(), 500.0) * static_cast<float>(std::exp(-t / 0.015));
    out[i] = velocity * Decay(t, 0.003, 0.9) * (0.6f * sum + 0.8f * thump);
  }
  Close(out, 0.1);
  return out;
}

Signal Kick(float velocity) {
  Signal out(Samples(0.45));
  Phase body;
  Noise noise(0x4b1du);
  Filter click(Filter::Mode::kLowpass, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The pitch drops from 158 Hz towards 48 Hz. The oscillator accumulates phase, so the glide
    // makes no jumps.
    const double f = 48.0 + 110.0 * std::exp(-t / 0.035);
    const float beater = click.Process(noise.Next(), 2000.0) * static_cast<float>(std::exp(-t / 0.004));
    out[i] = velocity * (Decay(t, 0.001, 0.16) * synth::Sine(body.Advance(f)) + 0.3f * beater);
  }
  Close(out, 0.05);
  return out;
}

Signal Snare(float velocity) {
  Signal out(Samples(0.35));
  Phase low;
  Phase high;
  Noise noise(0x5a4eu);
  Filter wires(Filter::Mode::kHighpass, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const float shell = (0.6f * synth::Sine(low.Advance(185.0)) + 0.3f * synth::Sine(high.Advance(330.0))) *
                        static_cast<float>(std::exp(-t / 0.045));
    const float rattle = wires.Process(noise.Next(), 1200.0) * static_cast<float>(std::exp(-t / 0.11));
    // The two exponentials start at full level, so a one-millisecond ramp keeps the onset from
    // clicking.
    const float attack = static_cast<float>(std::min(1.0, t / 0.001));
    out[i] = velocity * attack * (0.7f * shell + 0.6f * rattle);
  }
  Close(out, 0.05);
  return out;
}

Signal HiHat(float velocity, bool open) {
  // An open hat differs from a closed one only in how long it rings and the length rendered for
  // it.
  const double ring = open ? 0.22 : 0.03;
  Signal out(Samples(open ? 0.7 : 0.12));
  Phase metal[6];
  Noise noise(0x4a7u);
  Filter air(Filter::Mode::kHighpass, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The squares' fundamentals reach only 800 Hz, so a highpass at 7000 Hz leaves mainly their
    // upper harmonics and the noise.
    const float hiss = air.Process(0.5f * Metal(metal, 1.0) + 0.5f * noise.Next(), 7000.0);
    out[i] = velocity * Decay(t, 0.0005, ring) * hiss;
  }
  Close(out, 0.03);
  return out;
}

Signal Crash(float velocity) {
  Signal out(Samples(2.6));
  Phase metal[6];
  Noise noise(0xc2a5u);
  Filter air(Filter::Mode::kHighpass, 0.6f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // Fuller than the hi-hat: the squares are raised by half, noise has the larger share and the
    // cutoff is lower.
    const float hiss = air.Process(0.4f * Metal(metal, 1.5) + 0.6f * noise.Next(), 4000.0);
    out[i] = velocity * Decay(t, 0.002, 0.7) * hiss;
  }
  Close(out, 0.2);
  return out;
}

}  // namespace instruments
