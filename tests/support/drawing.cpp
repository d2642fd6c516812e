/*
 * Clears the screen, sets the play scale, white, full alpha and alpha blending, runs the drawing
 * and reads back the whole screen.
 */
#include "support/drawing.h"

#include "common/units.h"

plat::Pixmap DrawnAlone(const std::function<void()>& draw) {
  plat::Cls();
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  plat::SetBlend(plat::ALPHABLEND);
  draw();
  plat::Pixmap out;
  plat::ReadPixels(0, 0, plat::GraphicsWidth(), plat::GraphicsHeight(), out);
  return out;
}
