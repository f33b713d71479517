// title.h -- the title picture "Tolvane" with its small golf scene, and the window icon drawn from the same scene.
#pragma once

#include <string>

#include "canvas.h"

// 176 x 88, anchored at its centre; the game places it at (screen
// width / 2, 64) over the title screen's blue gradient. fontFile is the
// bold face the name is set in (read directly, so no font lookup can change
// the picture from one machine to the next).
Picture drawTitle(const std::string& fontFile);

// A square icon for the game's window: the flag and ball on the green.
Canvas drawIcon(int size);
