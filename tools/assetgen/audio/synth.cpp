/*
 * Provides the building blocks for making sounds sample by sample: phases counted in cycles drive
 * the oscillators, envelopes and filters shape the result, and the mixing functions add it into
 * mono or stereo buffers. Noise, Phase, Filter and Reverb carry state from one call to the next,
 * so a separate voice needs its own object, called once per sample in order. The functions at the
 * end change whole buffers in place.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double NoteHz(double midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69.0) / 12.0); }

float Cents(double cents) { return static_cast<float>(std::pow(2.0, cents / 1200.0)); }

// The three shifts keep a non-zero state non-zero, while zero would repeat forever, hence the
// constructor's replacement of a zero seed. State 2147483648 maps to 0.0.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

// Returning the phase from before the step makes a new oscillator start at exactly 0. At 441 Hz
// the step is 0.01, so a cycle takes 100 samples.
double Phase::Advance(double hz) {
  const double before = phase_;
  step_ = hz / kRate;
  phase_ += step_;
  phase_ -= std::floor(phase_);
  return before;
}

float Sine(double phase) { return static_cast<float>(std::sin(2.0 * kPi * phase)); }

namespace {

// The correction that rounds off a step of the waveform at phase 0, spread over one sample each side.
double PolyBlep(double phase, double step) {
  // Just after the wrap the correction climbs from -1 to 0. Saw subtracts it, so at phase 0 the
  // naive -1 becomes 0, the middle of the jump.
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

float Saw(double phase, double step) { return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, step)); }

float Square(double phase, double step) {
  // The square also falls at mid-cycle; this phase, shifted by half a cycle, reaches 0 there so
  // the same correction can be applied with opposite sign.
  const double half = phase + 0.5 - std::floor(phase + 0.5);
  const double naive = phase < 0.5 ? 1.0 : -1.0;
  return static_cast<float>(naive + PolyBlep(phase, step) - PolyBlep(half, step));
}

float Triangle(double phase) { return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase); }

float Adsr(double t, double attack, double decay, float sustain, double gate, double release) {
  // The level is a function of time so that the release can start from whatever was reached at the
  // gate: with an attack of 0.1 s and a gate of 0.05 s it starts from 0.5. A zero attack or decay
  // skips its branch and its division.
  auto held = [&](double u) -> double {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < 0.0) return 0.0f;
  if (t < gate) return static_cast<float>(held(t));
  if (t >= gate + release) return 0.0f;
  // Squaring makes the release fall fast at first: halfway through, a quarter of the level is
  // left.
  const double r = 1.0 - (t - gate) / release;
  return static_cast<float>(held(gate) * r * r);
}

float Decay(double t, double attack, double time_constant) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / time_constant));
}

float Filter::Process(float in, double cutoff_hz) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
  // 19845 Hz.
  const double nyquist_safe = std::min(cutoff_hz, 0.45 * kRate);
  const float g = static_cast<float>(std::tan(kPi * nyquist_safe / kRate));
  const float a1 = 1.0f / (1.0f + g * (g + damping_));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = in - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // Both outputs must be computed from the old state before it is updated here.
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  switch (mode_) {
    case Mode::kLowpass: return v2;
    case Mode::kBandpass: return v1;
    case Mode::kHighpass: break;
  }
  return in - damping_ * v1 - v2;
}

// A room from 0 to 1 gives a feedback of 0.7 to 0.98, below 1 so that the echoes die away.
Reverb::Reverb(float room, float damping) : feedback_(0.7f + 0.28f * room), damping_(0.4f * damping) {
  static const std::size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const std::size_t kPasses[] = {556, 441, 341, 225};
  constexpr std::size_t kSpread = 23;  // the right channel's lines are a little longer
  for (int side = 0; side < 2; ++side) {
    for (std::size_t length : kCombs) combs_[side].push_back(Comb{Signal(length + side * kSpread)});
    for (std::size_t length : kPasses) passes_[side].push_back(Allpass{Signal(length + side * kSpread)});
  }
}

float Reverb::Run(Comb& comb, float in, float feedback, float damping) {
  const float out = comb.line[comb.pos];
  // This one-pole lowpass sits inside the feedback loop, so high frequencies lose more on each
  // pass than low ones.
  comb.store = out * (1.0f - damping) + comb.store * damping;
  comb.line[comb.pos] = in + comb.store * feedback;
  comb.pos = (comb.pos + 1) % comb.line.size();
  return out;
}

float Reverb::Run(Allpass& pass, float in) {
  const float delayed = pass.line[pass.pos];
  pass.line[pass.pos] = in + delayed * 0.5f;
  pass.pos = (pass.pos + 1) % pass.line.size();
  return delayed - in;
}

void Reverb::Process(float in, float& out_left, float& out_right) {
  float* outs[2] = {&out_left, &out_right};
  for (int side = 0; side < 2; ++side) {
    float sum = 0.0f;
    for (Comb& comb : combs_[side]) sum += Run(comb, in, feedback_, damping_);
    for (Allpass& pass : passes_[side]) sum = Run(pass, sum);
    *outs[side] = sum;
  }
}

void MixInto(Signal& target, const Signal& source, std::size_t at, float gain) {
  // Without this check the subtraction below would wrap round, being unsigned.
  if (at >= target.size()) return;
  const std::size_t n = std::min(source.size(), target.size() - at);
  for (std::size_t i = 0; i < n; ++i) target[at + i] += gain * source[i];
}

void MixInto(Stereo& target, const Signal& source, std::size_t at, float gain, float pan) {
  // Pan becomes an angle from 0 to a quarter turn; the centre gives both channels about 0.707, and
  // the squared gains sum to 1.
  const double angle = (pan + 1.0) * kPi / 4.0;
  MixInto(target.left, source, at, gain * static_cast<float>(std::cos(angle)));
  MixInto(target.right, source, at, gain * static_cast<float>(std::sin(angle)));
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (float s : signal) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Scale(Signal& signal, float gain) {
  for (float& s : signal) s *= gain;
}

void FadeEdges(Signal& signal, double fade_in, double fade_out) {
  const std::size_t n = signal.size();
  // Fades are cut to the signal's length, and where they overlap their gains multiply. A zero
  // length skips its loop.
  const std::size_t in = std::min(Samples(fade_in), n);
  const std::size_t out = std::min(Samples(fade_out), n);
  for (std::size_t i = 0; i < in; ++i) {
    signal[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  }
  for (std::size_t i = 0; i < out; ++i) {
    signal[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
  }
}

void RemoveDc(Signal& signal) {
  constexpr float kPole = 0.9985f;  // about 10 Hz
  float last_in = 0.0f;
  float last_out = 0.0f;
  for (float& s : signal) {
    // Taking differences cancels a constant offset, and the feedback restores all but the lowest
    // frequencies.
    last_out = s - last_in + kPole * last_out;
    last_in = s;
    s = last_out;
  }
}

}  // namespace synth
