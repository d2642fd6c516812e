// Pictures drawn alone, for tests that compare what two ways of drawing put
// on the screen.
#pragma once

#include <functional>

#include "platform/gfx.h"

// What `draw` puts on a cleared screen, starting at the play scale in white
// with alpha blending.
plat::Pixmap DrawnAlone(const std::function<void()>& draw);
