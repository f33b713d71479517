// golfer_draw.h -- paints one golfer frame: his skeleton seen through the course view's camera, limbs and clothes in Cairo.
#pragma once

#include "canvas.h"
#include "golfer_pose.h"

// The frame as the game shows it at the first aim of a hole: one picture
// pixel per screen pixel, the anchor where the ball lies.
Picture drawGolferFrame(const Build& build, const Skeleton& skeleton);
