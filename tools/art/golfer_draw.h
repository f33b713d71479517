// golfer_draw.h -- paints one golfer frame: his skeleton seen through the course view's camera, limbs and clothes in Cairo.
#pragma once

#include "canvas.h"
#include <vector>

#include "golfer_pose.h"

// The frame as the game shows it at the first aim of a hole: one picture
// pixel per screen pixel, the anchor where the ball lies.
// streak: the club head's way into this frame (oldest first), drawn as a
// faint swoosh behind him; empty for none.
Picture drawGolferFrame(const Build& build, const Skeleton& skeleton, const std::vector<Vec3>& streak);
