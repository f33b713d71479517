// web_bench.h -- the page's ?bench: the course view's full redraw and a steady aiming frame, timed in the browser.
#pragma once

// Sets the game up on hole 1 at 240 x 320 from the data files in dataFolder,
// times the two and writes one line for each into the page (the median and
// the best of five batches), with the ratio of the best to the native best
// when the address gives it (?nativeRedraw=US and ?nativeAiming=US,
// microseconds): on a shared machine the best of each is the figure least
// disturbed by other work. Returns 0, or 1 when the game could not
// be set up.
int runWebBench(const char* dataFolder);
