// props.h -- the course's small pictures: the flag on its pin, the tree and the bag beside the tee, the ball and its shadow.
#pragma once

#include "canvas.h"

// Each is drawn at the size the course view shows it on a 240 x 320 screen
// (see each function), with its anchor where the game places it.
Picture drawFlag();
Picture drawTree();
Picture drawBag();
Picture drawBall();
Picture drawBallShadow();
