// synth.h -- the building blocks the cues are made of: seeded noise, filters, envelopes, tones and the final touches.
#pragma once

#include <cstdint>
#include <vector>

// Every cue is made at this rate, in one channel: the player converts to
// the device's format on loading, and 44.1 kHz keeps the hit's click crisp.
constexpr int kSampleRate = 44100;

// A cue while it is being made: mono samples at kSampleRate, nominally
// within -1 ... 1 (normalise() settles the final level).
using Samples = std::vector<double>;

int samplesFor(double seconds);
double secondsAt(int index);
double midiFrequency(int note);  // equal temperament, note 69 = A 440 Hz

// Pseudo-random numbers from a fixed seed (xorshift32), so that the same
// sources always give the same bytes; the standard library's distributions
// are not the same on every implementation.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 1) {}
  double uniform();                        // [0, 1)
  double bipolar() { return uniform() * 2 - 1; }  // [-1, 1): white noise
  double between(double low, double high) { return low + (high - low) * uniform(); }

 private:
  uint32_t state_;
};

// Second-order filter section (the usual cookbook forms). The coefficients
// may be changed between samples for a sweep: the state carries over.
class Biquad {
 public:
  void lowpass(double frequency, double q);
  void highpass(double frequency, double q);
  void bandpass(double frequency, double q);  // 0 dB at the centre
  double process(double x);

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes, t in seconds from the start of the sound they shape.
double decayEnvelope(double t, double tau);  // exp(-t / tau)
// A smooth rise over `attack`, then an exponential decay.
double pluckEnvelope(double t, double attack, double tau);

// Adds a sine at `frequency` that starts at `start` with zero phase and dies
// away with time constant tau (a struck resonance: a knock, a click, a bell).
void addRing(Samples& out, double start, double frequency, double tau, double amplitude);
// Adds a short burst of white noise, high-passed so that only the snap of
// the contact remains, decaying with time constant tau.
void addClick(Samples& out, double start, double tau, double amplitude, double highpassHz, Random& random);

// Raised-cosine fades over the first or last `seconds`: no step in the
// waveform, so no click.
void fadeIn(Samples& out, double seconds);
void fadeOut(Samples& out, double seconds);
// Scales so that the largest magnitude is `peak` (0 < peak < 1).
void normalise(Samples& out, double peak);
// Rounds to signed 16-bit, clamping anything outside the range.
std::vector<int16_t> toPcm(const Samples& in);
