// music.cpp -- the jingle for a finished hole: a bright tune over bass and chords in C major, about three and a half seconds.
#include "sound/cues.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 60.0 / 152;  // seconds a beat: brisk and cheerful

struct Note {
  double beat;    // start, in beats from the top
  double length;  // in beats
  int pitch;      // MIDI note number
};

// The tune climbs a C major arpeggio, answers it, and lands on the top C
// over a subdominant-dominant-tonic close.
constexpr Note kTune[] = {
    {0.0, 0.5, 67}, {0.5, 0.5, 72}, {1.0, 0.5, 76}, {1.5, 0.5, 79}, {2.0, 0.5, 76},
    {2.5, 0.5, 79}, {3.0, 1.0, 84}, {4.0, 0.5, 81}, {4.5, 0.5, 77}, {5.0, 0.5, 79},
    {5.5, 0.5, 83}, {6.0, 3.0, 84},
};

constexpr Note kBass[] = {
    {0.0, 1.0, 48}, {1.0, 1.0, 55}, {2.0, 1.0, 48}, {3.0, 1.0, 55},
    {4.0, 1.0, 53}, {5.0, 1.0, 55}, {6.0, 3.0, 36},
};

// Off-beat chord stabs, then the final chord held.
struct Chord {
  double beat;
  double length;
  int pitches[4];  // 0 = unused
};
constexpr Chord kChords[] = {
    {0.5, 0.4, {60, 64, 67, 0}}, {1.5, 0.4, {60, 64, 67, 0}}, {2.5, 0.4, {60, 64, 67, 0}},
    {3.5, 0.4, {60, 64, 67, 0}}, {4.5, 0.4, {57, 60, 65, 0}}, {5.5, 0.4, {59, 62, 65, 67}},
    {6.0, 3.0, {60, 64, 67, 72}},
};

// One voice: a set of harmonics under a pluck-and-hold envelope, with a
// short release at the note's end so nothing steps to silence.
struct Voice {
  double harmonics[4];  // amplitudes of partials 1-4
  double attack;        // seconds
  double decay;         // seconds to fall towards the sustain level
  double sustain;       // fraction of the peak held while the note lasts
  double release;       // seconds after the note's end
};

constexpr Voice kLead = {{1.0, 0.45, 0.22, 0.1}, 0.004, 0.12, 0.55, 0.09};
constexpr Voice kBassVoice = {{1.0, 0.35, 0.1, 0.0}, 0.006, 0.2, 0.45, 0.08};
constexpr Voice kChordVoice = {{1.0, 0.2, 0.05, 0.0}, 0.008, 0.1, 0.35, 0.08};

void play(Samples& out, const Voice& voice, double startBeat, double lengthBeats, int pitch, double amplitude) {
  double start = startBeat * kBeat, held = lengthBeats * kBeat;
  double frequency = midiFrequency(pitch);
  int first = samplesFor(start);
  int end = std::min(static_cast<int>(out.size()), first + samplesFor(held + voice.release * 8));
  double phase = 0;  // of the fundamental, in radians
  for (int i = first; i < end; ++i) {
    double t = secondsAt(i - first);
    double level;
    if (t < voice.attack) {
      double s = std::sin(0.5 * kPi * t / voice.attack);
      level = s * s;
    } else {
      level = voice.sustain + (1 - voice.sustain) * std::exp(-(t - voice.attack) / voice.decay);
    }
    // Held notes fade slowly, like a struck string; then the release.
    level *= std::exp(-t / 1.2);
    if (t > held) level *= std::exp(-(t - held) / voice.release);
    double s = 0;
    for (int h = 0; h < 4; ++h) {
      // Upper partials die sooner: the tone mellows as it sounds.
      s += voice.harmonics[h] * std::sin((h + 1) * phase) * std::exp(-t * h * 2.0);
    }
    out[i] += amplitude * level * s;
    // A slight vibrato on the long notes, growing in after their attack:
    // the pitch swings 0.4 % either way at 5.5 Hz. The phase adds up the
    // swinging frequency sample by sample, so the swing stays that deep
    // however long the note sounds.
    double swing = lengthBeats > 1.5 ? 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.4) : 0;
    phase += 2 * kPi * frequency * (1 + swing) / kSampleRate;
    if (phase >= 2 * kPi) phase -= 2 * kPi;
  }
}

}  // namespace

Samples makeMusicNote(int pitch, double beats) {
  Samples out(samplesFor(beats * kBeat + kLead.release * 8));
  play(out, kLead, 0, beats, pitch, 1.0);
  return out;
}

Samples makeMusic() {
  constexpr double kLength = 9 * kBeat + 0.1;
  Samples out(samplesFor(kLength));
  for (const Note& n : kTune) play(out, kLead, n.beat, n.length, n.pitch, 0.5);
  for (const Note& n : kBass) play(out, kBassVoice, n.beat, n.length, n.pitch, 0.45);
  for (const Chord& c : kChords) {
    for (int p : c.pitches) {
      if (p) play(out, kChordVoice, c.beat, c.length, p, 0.14);
    }
  }
  // A light shaker on every eighth keeps it moving, and stops for the close.
  Random random(0x3A1Cu);
  for (int eighth = 0; eighth < 12; ++eighth) {
    addClick(out, eighth * kBeat / 2, 0.012, eighth % 2 ? 0.05 : 0.03, 6000, random);
  }
  fadeOut(out, 0.5);
  return out;
}
