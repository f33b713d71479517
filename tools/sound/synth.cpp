// synth.cpp -- noise, filter, envelope and tone building blocks of the cues.
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A decaying sound is cut off where it has fallen below -100 dB of its
// start: under the last bit of a 16-bit sample, so the cut makes no step.
constexpr double kTailInTaus = 12.0;

}  // namespace

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double secondsAt(int index) { return static_cast<double>(index) / kSampleRate; }

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles it, so 81 gives 880.
double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A xorshift step. A state of 0 would stay 0 for good, so the seed must not be 0. The result is at
// least 0 and below 1.
double Random::uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return (state_ >> 8) / 16777216.0;  // the top 24 bits
}

// Dividing by a0 here spares process the division. The stored history is left alone, so a filter
// can be retuned for every sample, as makeSwing does, without a restart.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::lowpass(double frequency, double q) {
  double w = 2 * kPi * frequency / kSampleRate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double frequency, double q) {
  double w = 2 * kPi * frequency / kSampleRate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double frequency, double q) {
  double w = 2 * kPi * frequency / kSampleRate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// The older history slot is filled before the newer one is overwritten; the other order would lose
// a sample.
double Biquad::process(double x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

double decayEnvelope(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

// Rises as a squared sine and meets the decay at exactly 1, so the join has no step. With attack
// 0.004, t = 0.002 gives 0.5. An attack of 0 skips the rise and its division.
double pluckEnvelope(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) {
    double s = std::sin(0.5 * kPi * t / attack);
    return s * s;
  }
  return std::exp(-(t - attack) / tau);
}

void addRing(Samples& out, double start, double frequency, double tau, double amplitude) {
  int first = samplesFor(start);
  int end = std::min(static_cast<int>(out.size()), first + samplesFor(kTailInTaus * tau));
  // A negative start drops the samples before the buffer, but t still counts from the true start,
  // so the rest keeps its phase and level.
  for (int i = std::max(first, 0); i < end; ++i) {
    double t = secondsAt(i - first);
    out[i] += amplitude * std::sin(2 * kPi * frequency * t) * std::exp(-t / tau);
  }
}

// Draws one random number per sample written, so changing a click's length or order changes all
// later noise from the same generator.
void addClick(Samples& out, double start, double tau, double amplitude, double highpassHz, Random& random) {
  Biquad snap;
  snap.highpass(highpassHz, 0.707);
  int first = samplesFor(start);
  int end = std::min(static_cast<int>(out.size()), first + samplesFor(kTailInTaus * tau));
  for (int i = std::max(first, 0); i < end; ++i) {
    double t = secondsAt(i - first);
    out[i] += amplitude * snap.process(random.bipolar()) * std::exp(-t / tau);
  }
}

void fadeIn(Samples& out, double seconds) {
  int n = std::min(static_cast<int>(out.size()), samplesFor(seconds));
  // With n = 4 the factors are 0, 0.15, 0.5 and 0.85; with n = 0 the loop never divides.
  for (int i = 0; i < n; ++i) out[i] *= 0.5 - 0.5 * std::cos(kPi * i / n);
}

void fadeOut(Samples& out, double seconds) {
  int size = static_cast<int>(out.size());
  int n = std::min(size, samplesFor(seconds));
  // The same curve counted back from the end, so the very last sample becomes 0.
  for (int i = 0; i < n; ++i) out[size - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / n);
}

void normalise(Samples& out, double peak) {
  double largest = 0;
  for (double s : out) largest = std::max(largest, std::fabs(s));
  // Silence has no peak to scale, and would divide by zero.
  if (largest == 0) return;
  double gain = peak / largest;
  for (double& s : out) s *= gain;
}

std::vector<int16_t> toPcm(const Samples& in) {
  std::vector<int16_t> pcm(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    long v = std::lround(in[i] * 32767.0);
    // Clamped before narrowing: 1.1 becomes 36044, which would otherwise wrap to -29492.
    pcm[i] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
  }
  return pcm;
}
