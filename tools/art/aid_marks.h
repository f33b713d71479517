// aid_marks.h -- the marks that help a player read a shot: the ring where it lands, the aim marker that runs along the aim, the dots of a green's slope.
#pragma once

#include "canvas.h"

// A flat ring seen from behind, anchored at its near (bottom) edge: the
// game stands it on the ground where a full swing comes down.
Picture drawLandingRing();
// A flat chevron pointing ahead, anchored at its bottom edge: it runs out
// from the ball along the aim, and reads as a direction, not a second ball.
Picture drawAimMarker();
// A small round dot, anchored at its centre: a green's slope is drawn in rows of them.
Picture drawSlopeDot();
