// scenery.h -- the woods' trees at each of their drawn sizes, the far backdrop round the course and its clouds.
#pragma once

#include "canvas.h"

// A tree of its kind drawn `height` pixels high, anchor at the trunk's foot.
// The game draws the nearest of these sizes at or above what the view
// needs, so each size is drawn for itself rather than shrunk.
Picture drawPine(int height);
Picture drawBroadleaf(int height);
// The panorama beyond the map's edge: low hills and a tree line along its
// bottom, one full turn of the view wide at the course view's scale, its
// two ends meeting; anchor at the bottom left.
Picture drawBackdrop();
// Clouds for the sky over it: one full turn at half the horizontal scale
// (the game reads each column twice); anchor at the bottom left.
Picture drawClouds();
