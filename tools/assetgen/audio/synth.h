#pragma once
// A small synthesiser toolkit for the game's sounds and music: signals, oscillators, envelopes,
// filters, noise and a reverb. Everything is plain arithmetic on floats, so the same build makes
// the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;  // mono samples at kRate, nominally within [-1, 1]

// Interleaved stereo.
struct Stereo {
  Signal left;
  Signal right;
  explicit Stereo(std::size_t frames) : left(frames), right(frames) {}
  std::size_t Frames() const { return left.size(); }
};

std::size_t Samples(double seconds);
double NoteHz(double midi_note);  // A4 = 69 = 440 Hz
float Cents(double cents);        // frequency ratio of a detune

// White noise from a fixed seed: the same sequence on every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next();  // uniform in [-1, 1)

 private:
  std::uint32_t state_;  // xorshift32
};

// Oscillators advance a phase in cycles by hz / kRate each sample.
class Phase {
 public:
  double Advance(double hz);  // returns the phase before the step, in [0, 1)
  double Step() const { return step_; }

 private:
  double phase_ = 0.0;
  double step_ = 0.0;
};

float Sine(double phase);
// Band-limited sawtooth and square (PolyBLEP), given the phase and the phase step.
float Saw(double phase, double step);
float Square(double phase, double step);
float Triangle(double phase);

// Envelopes, by the time in seconds since the note began.
// Attack to 1, decay to the sustain level, held until `gate`, then released; zero afterwards.
float Adsr(double t, double attack, double decay, float sustain, double gate, double release);
float Decay(double t, double attack, double time_constant);  // quick rise, exponential fall

// A state-variable filter (trapezoidal, stays stable while its cutoff moves).
class Filter {
 public:
  enum class Mode { kLowpass, kBandpass, kHighpass };
  Filter(Mode mode, float resonance) : mode_(mode), damping_(1.0f / resonance) {}
  float Process(float in, double cutoff_hz);

 private:
  Mode mode_;
  float damping_;
  float ic1_ = 0.0f;
  float ic2_ = 0.0f;
};

// A stereo room in the manner of Freeverb: parallel damped combs into series allpasses.
class Reverb {
 public:
  Reverb(float room, float damping);
  void Process(float in, float& out_left, float& out_right);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0.0f;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  static float Run(Comb& comb, float in, float feedback, float damping);
  static float Run(Allpass& pass, float in);

  float feedback_;
  float damping_;
  std::vector<Comb> combs_[2];
  std::vector<Allpass> passes_[2];
};

// Adds `source` into `target` from sample `at` on, scaled; what would run past the end is dropped.
void MixInto(Signal& target, const Signal& source, std::size_t at, float gain);
// The same into both channels, placed by `pan` from -1 (left) to 1 (right) at equal power.
void MixInto(Stereo& target, const Signal& source, std::size_t at, float gain, float pan);

float Peak(const Signal& signal);
void Scale(Signal& signal, float gain);
// Raised-cosine fades at both ends, so a sound starts and stops without a click.
void FadeEdges(Signal& signal, double fade_in, double fade_out);
void RemoveDc(Signal& signal);

}  // namespace synth
