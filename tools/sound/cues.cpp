// cues.cpp -- the four sound effects: swing, hit, water and cup, from noise and struck resonances.
#include "sound/cues.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A smooth step from 0 at edge0 to 1 at edge1.
double smoothStep(double edge0, double edge1, double t) {
  if (t <= edge0) return 0;
  if (t >= edge1) return 1;
  double u = (t - edge0) / (edge1 - edge0);
  return u * u * (3 - 2 * u);
}

}  // namespace

Samples makeSwing() {
  // The cue starts between two frames of the backswing-to-impact sequence
  // and the ball is struck about four frames (some 380 ms) later: the
  // whoosh swells to its loudest and highest just before then, and passes.
  constexpr double kLength = 0.55;
  constexpr double kPeak = 0.32;
  Samples out(samplesFor(kLength));
  Random random(0x5317A6u);
  Biquad body, air, dull;
  dull.lowpass(6000, 0.707);  // air rushing past a club has no hiss on top
  for (size_t i = 0; i < out.size(); ++i) {
    double t = secondsAt(static_cast<int>(i));
    // Loudness grows with the club's speed, then falls as it passes.
    double level = t < kPeak ? 0.3 + 0.7 * std::pow(t / kPeak, 2.0) : std::exp(-(t - kPeak) / 0.06);
    // The pitch of the rushing air rises with the speed too.
    double centre = t < kPeak ? 350 + 1900 * std::pow(t / kPeak, 1.5) : 2250 - 1300 * smoothStep(kPeak, kLength, t);
    body.bandpass(centre, 2.5);
    air.bandpass(centre * 2.1, 1.2);
    double noise = random.bipolar();
    out[i] = level * dull.process(body.process(noise) + 0.35 * air.process(noise));
  }
  fadeIn(out, 0.004);
  fadeOut(out, 0.08);
  return out;
}

Samples makeHit() {
  // A short click for the contact and a few hard, fast-dying resonances of
  // club head and ball: all there in the first millisecond, gone in 150.
  Samples out(samplesFor(0.16));
  Random random(0x41B17u);
  addClick(out, 0.0, 0.0007, 0.6, 2500, random);
  addRing(out, 0.0, 1320, 0.010, 0.55);
  addRing(out, 0.0, 2870, 0.005, 0.40);
  addRing(out, 0.0, 4410, 0.0025, 0.30);
  addRing(out, 0.0, 470, 0.025, 0.40);
  fadeIn(out, 0.0003);  // a third of a millisecond: still a snap, not a step out of silence
  fadeOut(out, 0.03);
  return out;
}

Samples makeWater() {
  // The plunge (a deep bloop as the ball breaks the surface), the splash
  // itself (noise darkening as it dies), the spray, then bubbles rising.
  constexpr double kLength = 1.2;
  Samples out(samplesFor(kLength));
  Random random(0xA7E2u);

  // The bloop: a sine gliding up as the cavity behind the ball closes.
  double phase = 0;
  for (int i = 0; i < samplesFor(0.25); ++i) {
    double t = secondsAt(i);
    double frequency = 180 + 520 * smoothStep(0, 0.09, t);
    phase += 2 * kPi * frequency / kSampleRate;
    out[i] += 0.55 * std::sin(phase) * pluckEnvelope(t, 0.003, 0.05);
  }

  Biquad splash, spray;
  spray.highpass(3000, 0.707);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = secondsAt(static_cast<int>(i));
    splash.lowpass(600 + 3400 * std::exp(-t / 0.15), 0.8);
    double noise = random.bipolar();
    out[i] += 0.9 * splash.process(noise) * pluckEnvelope(t, 0.005, 0.13);
    out[i] += 0.35 * spray.process(noise) * pluckEnvelope(t - 0.01, 0.02, 0.22);
  }

  // Bubbles: short rising chirps, thick at first and thinning out.
  for (int b = 0; b < 28; ++b) {
    double u = random.uniform();
    double start = 0.06 + 0.75 * u * u;
    double frequency = random.between(550, 1700);
    double tau = random.between(0.008, 0.025);
    double amplitude = random.between(0.12, 0.3) * (1 - 0.7 * u);
    int first = samplesFor(start);
    double bubblePhase = 0;
    for (int i = first; i < static_cast<int>(out.size()) && i < first + samplesFor(8 * tau); ++i) {
      double t = secondsAt(i - first);
      bubblePhase += 2 * kPi * frequency * (1 + 0.6 * t / tau / 8) / kSampleRate;
      out[i] += amplitude * std::sin(bubblePhase) * pluckEnvelope(t, 0.001, tau);
    }
  }
  fadeOut(out, 0.2);
  return out;
}

Samples makeIncup() {
  // The ball hits the bottom of the plastic cup with a hollow clonk, bounces
  // a few times ever lower and faster, and rattles to rest.
  constexpr double kLength = 0.8;
  Samples out(samplesFor(kLength));
  Random random(0xC0FFu);

  auto knock = [&](double start, double amplitude) {
    double detune = random.between(0.97, 1.03);
    addClick(out, start, 0.0005, 0.3 * amplitude, 3000, random);
    addRing(out, start, 930 * detune, 0.018, 0.55 * amplitude);
    addRing(out, start, 2150 * detune, 0.009, 0.45 * amplitude);
    addRing(out, start, 3620 * detune, 0.005, 0.30 * amplitude);
    addRing(out, start, 240, 0.025, 0.35 * amplitude);  // the cup's body
  };

  double t = 0, gap = 0.13, amplitude = 1;
  while (gap > 0.012) {
    knock(t, amplitude);
    t += gap;
    gap *= 0.72;
    amplitude *= 0.74;
  }
  // The last settling rattle: quick, small, irregular taps.
  for (int k = 0; k < 9; ++k) {
    knock(t, amplitude * random.between(0.5, 1.0));
    t += random.between(0.012, 0.025);
    amplitude *= 0.85;
  }
  fadeIn(out, 0.0003);
  fadeOut(out, 0.15);
  return out;
}
