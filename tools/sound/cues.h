// cues.h -- the game's five sound cues, each made from code by one function.
#pragma once

#include "sound/synth.h"

// Each returns the cue's samples at kSampleRate, shaped and faded but not
// yet brought to its final level (soundbuild does that).
Samples makeSwing();  // the whoosh of the club through the air
Samples makeHit();    // the crisp knock of club on ball
Samples makeWater();  // the splash of the ball landing in water
Samples makeIncup();  // the ball dropping into the cup and rattling to rest
Samples makeMusic();  // a short cheerful jingle for a finished hole
// One note of the jingle's tune as its lead voice plays it (MIDI pitch,
// length in beats), alone and at full level: what the tests listen to.
Samples makeMusicNote(int pitch, double beats);
