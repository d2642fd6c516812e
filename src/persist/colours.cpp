#include "persist/colours.h"

#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "world/graphics.h"

namespace {

// The colour a key colour becomes for a player; player 2 swaps the last two.
uint32_t Recolour(int player, uint32_t pixel) {
  if (pixel == pictures::Key1) return Settings.RiderColor1[player];
  if (pixel == pictures::Key2)
    return player == 0 ? Settings.RiderColor2[0] : Settings.RiderColor3[1];
  if (pixel == pictures::Key3)
    return player == 0 ? Settings.RiderColor3[0] : Settings.RiderColor2[1];
  return pixel;
}

uint32_t SlotKey(int player, int slot) {
  if (slot == 0) return pictures::Key1;
  bool second = (slot == 1) == (player == 0);
  return second ? pictures::Key2 : pictures::Key3;
}

}  // namespace

void PickRiderColour(int player, int dx, int dy, bool reset) {
  if (player < 0 || player > 1 || !PalImage) return;
  const plat::Pixmap* palette = plat::LockImage(*PalImage, 0);
  uint32_t picked =
      palette ? palette->Read(static_cast<int>(dx / ScaleX), static_cast<int>(dy / ScaleY)) : 0;
  plat::Pixmap master;
  plat::LoadPixmap(PathOf(pictures::RiderPalMaster[player]), master);
  Flow.PickedColor = reset ? Settings.RiderColor1[player] : picked;
  plat::Pixmap& swatch = RiderPalPixmaps[player];
  uint32_t key = SlotKey(player, Flow.ColorSlot);
  for (int y = 0; y < swatch.height; ++y) {
    for (int x = 0; x < swatch.width; ++x) {
      if (reset) {
        swatch.Write(x, y, master.Read(x, y));
      } else if (master.Read(x, y) == key) {
        swatch.Write(x, y, picked);
      }
    }
  }
}

void FindPaletteColour(uint32_t argb) {
  if (!PalImage) return;
  const plat::Pixmap* palette = plat::LockImage(*PalImage, 0);
  if (!palette) return;
  for (int y = 0; y < palette->height; y += 10) {
    for (int x = 0; x < palette->width; x += 10) {
      if (palette->Read(x, y) == argb) {
        Flow.SelY = static_cast<int>(y * ScaleY) + 252;
        Flow.SelX = x == 0 ? 126 : static_cast<int>(x * ScaleX) + 127;
        return;
      }
    }
  }
}

void SaveRiderColours(int player) {
  if (player < 0 || player > 1) return;
  // The master is recoloured whole, every frame at once.
  plat::ImagePtr sheet = plat::LoadImage(PathOf(pictures::RiderMaster[player]), 0);
  if (sheet) {
    plat::Pixmap* pixels = plat::LockImage(*sheet, 0);
    for (uint32_t& pixel : pixels->pixels) pixel = Recolour(player, pixel);
    plat::SavePixmap(*pixels, PathOf(pictures::Rider[player]), 9);
  }
  plat::SavePixmap(RiderPalPixmaps[player], PathOf(pictures::RiderPal[player]), 9);
  plat::ImagePtr strip = Read(pictures::Rider[player], 0);
  if (strip) {
    if (const plat::Pixmap* rise = plat::LockImage(*strip, pictures::RiseFrame)) {
      plat::SavePixmap(*rise, PathOf(pictures::RiderRise[player]), 9);
    }
  }
  LoadGraphics(Flow.FilterInUse);
}
