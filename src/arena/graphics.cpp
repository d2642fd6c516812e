/*
 * Loads the pictures, font and rider sheets the game draws, builds the star glow, and edits and
 * saves the players' rider colours. LoadGraphics releases every handle, then reloads from the
 * kPictures table and the per-player rider files. A failed load is fatal only while gRequired is
 * set. The colour editor works on RiderPalPixmaps: PickRiderColour repaints a swatch, and
 * SaveRiderColours bakes the settings' colours into new sheets, then reloads everything.
 * DrawChampionFrame animates the champion banner and its cycling border.
 */
#include "arena/graphics.h"

#include <string>

#include "common/clock.h"
#include "common/flow.h"
#include "common/settings.h"
#include "common/units.h"
#include "persist/hiscore.h"
#include "platform/system.h"

plat::FontPtr MenuFont;
plat::ImagePtr RiderImages[2], RiderRiseImages[2];
plat::Pixmap RiderPalPixmaps[2];
plat::ImagePtr TitleImage, WorldImage, WaterImage, ParticleImage, CrtImage, FontImage, EggImage,
    BounderImage, HunterImage, ShadowImage, BurstImage, WarpImage, PointsImage, HatchedImage,
    MountImage, MountsImage, FlameImage, PalImage, PterImage, GoldImage, ChampImage, Champ2Image,
    Burst2Image, SparkImage, RockImage, RainImage, MenuImage, IcicleImage, CometImage;
plat::ImagePtr StarImage, StarImageCentred;

namespace {

// Colours in the rider master sheets that Recolour and SlotKey treat as the three recolourable
// slots.
constexpr uint32_t kKey1 = 0xffc84c0c, kKey2 = 0xff00e8d8, kKey3 = 0xfff0bc3c;

// One row of the image table. `cellW` 0 loads the whole picture as one frame.
struct Picture {
  // Where the loaded handle is stored; LoadGraphics resets it and assigns through it.
  plat::ImagePtr* image;
  const char* file;
  bool inSet;  // taken from the graphics set's folder
  // Cell size and cell count for an animated load; frames is unused when cellW is 0.
  int cellW, cellH, frames;
};

// Each row is read from the set folder when inSet, else from gfx/. For example, world.png is cut
// into 14 cells of 256x224, one per stage frame.
const Picture kPictures[] = {
    {&TitleImage, "title.png", true, 0, 0, 1},
    {&WorldImage, "world.png", true, 256, 224, 14},
    {&WaterImage, "water.png", false, 256, 224, 3},
    {&ParticleImage, "part2.png", false, 0, 0, 1},
    {&CrtImage, "crt5.png", false, 0, 0, 1},
    {&FontImage, "font.png", true, 8, 8, 64},
    {&EggImage, "egg.png", true, 8, 8, 4},
    {&BounderImage, "bounder.png", true, 16, 24, 14},
    {&HunterImage, "hunter.png", true, 16, 24, 14},
    {&ShadowImage, "shadow.png", true, 16, 24, 14},
    {&BurstImage, "burst.png", false, 13, 13, 3},
    {&WarpImage, "warp.png", false, 0, 0, 1},
    {&PointsImage, "points.png", false, 15, 6, 5},
    {&HatchedImage, "hatched.png", true, 8, 14, 4},
    {&MountImage, "mount.png", true, 16, 16, 12},
    {&MountsImage, "mounts.png", true, 16, 16, 12},
    {&FlameImage, "flame.png", true, 8, 16, 3},
    {&PalImage, "pal_x.png", false, 0, 0, 1},
    {&PterImage, "pter.png", true, 24, 16, 10},
    {&GoldImage, "gold.png", true, 24, 16, 10},
    {&ChampImage, "champ.png", false, 266, 14, 7},
    {&Champ2Image, "champ2.png", false, 266, 14, 7},
    {&Burst2Image, "burst2.png", false, 13, 13, 3},
    {&SparkImage, "spark2.png", false, 8, 8, 27},
    {&RockImage, "rock.png", false, 16, 16, 4},
    {&RainImage, "rain.png", false, 0, 0, 1},
    {&MenuImage, "menu.png", true, 96, 48, 2},
    {&IcicleImage, "ice2.png", false, 6, 12, 3},
    {&CometImage, "comet.png", false, 16, 16, 4},
};

bool gRequired = false;  // set while the start-up load runs

// When not required, a failed load just leaves the handle empty.
void Missing(const std::string& path) {
  if (gRequired) plat::Fatal("cannot load " + path);
}

plat::ImagePtr Load(const std::string& path, int cellW, int cellH, int frames, int flags) {
  plat::ImagePtr image = cellW == 0 ? plat::LoadImage(path, flags)
                                    : plat::LoadAnimImage(path, cellW, cellH, 0, frames, flags);
  if (!image) Missing(path);
  return image;
}

// Player 0 with suffix "p" gives the set folder plus "rider1p.png"; player 1 with no suffix gives
// "rider2.png".
std::string RiderFile(int player, const char* suffix) {
  return std::string(SetFolder()) + "rider" + std::to_string(player + 1) + suffix + ".png";
}

// The colour a key colour becomes for a player; player 2 swaps the last two.
uint32_t Recolour(int player, uint32_t pixel) {
  if (pixel == kKey1) return Settings.RiderColor1[player];
  if (pixel == kKey2) return player == 0 ? Settings.RiderColor2[0] : Settings.RiderColor3[1];
  if (pixel == kKey3) return player == 0 ? Settings.RiderColor3[0] : Settings.RiderColor2[1];
  return pixel;
}

// The key colour the chosen slot edits: slot 0 is kKey1 for both players. Slot 1 is kKey2 for
// player 0 but kKey3 for player 1, and slot 2 is the reverse, which matches the swap in Recolour.
uint32_t SlotKey(int player, int slot) {
  if (slot == 0) return kKey1;
  bool second = (slot == 1) == (player == 0);
  return second ? kKey2 : kKey3;
}

// RGB rows 0..7, indexed by BorderColour.
const int kBorderColours[8][3] = {{251, 107, 29},  {232, 59, 59},   {200, 76, 12},  {122, 48, 69},
                                  {252, 167, 144}, {251, 255, 134}, {240, 188, 60}, {0, 173, 254}};

}  // namespace

// GfxSet 1 picks the alternate folder; any other value picks gfx/.
const char* SetFolder() {
  return Settings.GfxSet == 1 ? "gfx/jpn/" : "gfx/";
}

// Reloads only the font sheet from the current set folder and leaves every other handle as it is.
void LoadFontImage(int flags, bool required) {
  gRequired = required;
  FontImage = Load(std::string(SetFolder()) + "font.png", 8, 8, 64, flags);
}

// Filter 1 adds FILTERED to every load except the CRT overlay. It is kept in Flow.FilterInUse so
// SaveRiderColours can reload with the same setting.
void LoadGraphics(int filter, bool required) {
  gRequired = required;
  Flow.FilterInUse = filter;
  int flags = plat::MASKED | (filter == 1 ? plat::FILTERED : 0);

  // Everything is released before any load, so a failed optional load leaves an empty handle
  // rather than the previous picture.
  MenuFont.reset();
  for (int p = 0; p < 2; ++p) {
    RiderImages[p].reset();
    RiderRiseImages[p].reset();
    RiderPalPixmaps[p] = plat::Pixmap();
  }
  for (plat::ImagePtr& portrait : HiTable.HiPortraits) portrait.reset();
  for (const Picture& picture : kPictures) picture.image->reset();

  MenuFont = plat::LoadFont("ackfont.ttf", 24, true);
  if (!MenuFont) Missing("ackfont.ttf");
  plat::SetFont(MenuFont);

  for (int p = 0; p < 2; ++p) {
    // Each rider sheet is 20 cells of 16x24 and the rise picture is a single image. The swatch
    // stays a pixmap so the colour editor can paint into it.
    RiderImages[p] = Load(RiderFile(p, ""), 16, 24, 20, flags);
    RiderRiseImages[p] = Load(RiderFile(p, "r"), 0, 0, 1, flags);
    if (!plat::LoadPixmap(RiderFile(p, "p"), RiderPalPixmaps[p])) Missing(RiderFile(p, "p"));
  }
  // A missing portrait only leaves its row without a picture.
  for (int i = 0; i < 10; ++i) {
    HiTable.HiPortraits[i] =
        plat::LoadImage(std::string(SetFolder()) + "hi" + std::to_string(i) + ".png", flags);
  }
  for (const Picture& picture : kPictures) {
    std::string path = std::string(picture.inSet ? SetFolder() : "gfx/") + picture.file;
    // The scan lines must stay crisp whatever the filter.
    int pictureFlags = picture.image == &CrtImage ? plat::MASKED : flags;
    *picture.image = Load(path, picture.cellW, picture.cellH, picture.frames, pictureFlags);
  }
  // Centres the particle's handle, but only if it loaded.
  if (ParticleImage) plat::MidHandleImage(*ParticleImage);
}

// Paints a 64x64 glow from 32 concentric ovals drawn additively at alpha 0.05. The grey level
// falls by 20 per ring, from 620 on the smallest to 0 on the outermost, so the centre builds up
// brightest. A cross and diagonals go on top, and the result is grabbed from the screen corner.
// The screen is then cleared, drawing state goes back to play defaults, and the caller's origin is
// restored.
plat::ImagePtr MakeStarImage() {
  plat::ImagePtr image = plat::CreateImage(64, 64, 1, 0);
  float ox, oy;
  plat::GetOrigin(ox, oy);
  plat::SetOrigin(0, 0);  // the glow is painted and grabbed at the screen's corner
  plat::SetScale(1, 1);
  plat::Cls();
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(0.05f);
  for (int i = 1; i <= 32; ++i) {
    int g = 620 - 20 * (i - 1);
    plat::SetColor(g, g, g);
    plat::DrawOval(static_cast<float>(32 - i), static_cast<float>(32 - i),
                   static_cast<float>(2 * i), static_cast<float>(2 * i));
  }
  plat::SetLineWidth(3);
  plat::SetColor(178, 178, 178);
  plat::SetAlpha(0.125f);
  plat::DrawLine(32, 0, 32, 64);
  plat::DrawLine(8, 32, 56, 32);
  plat::SetLineWidth(1);
  plat::DrawLine(32, 4, 32, 60);
  plat::DrawLine(12, 32, 52, 32);
  plat::DrawLine(4, 4, 60, 60);
  plat::DrawLine(60, 4, 4, 60);
  plat::GrabImage(*image, 0, 0, 0);
  plat::Cls();
  plat::SetColor(255, 255, 255);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetOrigin(ox, oy);
  return image;
}

// dx and dy are window offsets into the palette, divided by the scale to reach its pixels. With
// reset, the swatch is copied back from the pd master and PickedColor becomes RiderColor1.
// Otherwise each swatch pixel whose master pixel equals the slot's key gets the picked colour, and
// a failed palette lock picks 0.
void PickRiderColour(int player, int dx, int dy, bool reset) {
  if (player < 0 || player > 1 || !PalImage) return;
  const plat::Pixmap* palette = plat::LockImage(*PalImage, 0);
  uint32_t picked =
      palette ? palette->Read(static_cast<int>(dx / ScaleX), static_cast<int>(dy / ScaleY)) : 0;
  plat::Pixmap master;
  plat::LoadPixmap(RiderFile(player, "pd"), master);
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

// Scans the palette on a 10-pixel grid, row by row, and moves the cursor to the first cell of
// exactly that colour; with no match the cursor stays where it is. Column 0 is pinned to 126, one
// less than the formula would give.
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
  // The d sheet is the uncoloured master. Each of its key pixels becomes the player's settings
  // colour, and the result overwrites the player's main sheet.
  plat::ImagePtr sheet = plat::LoadImage(RiderFile(player, "d"), 0);
  if (sheet) {
    plat::Pixmap* pixels = plat::LockImage(*sheet, 0);
    for (uint32_t& pixel : pixels->pixels) pixel = Recolour(player, pixel);
    plat::SavePixmap(*pixels, RiderFile(player, ""), 9);
  }
  plat::SavePixmap(RiderPalPixmaps[player], RiderFile(player, "p"), 9);
  // Frame 6 of the newly written sheet becomes the rise picture.
  plat::ImagePtr strip = plat::LoadAnimImage(RiderFile(player, ""), 16, 24, 0, 20, 0);
  if (strip) {
    if (const plat::Pixmap* rise = plat::LockImage(*strip, 6)) {
      plat::SavePixmap(*rise, RiderFile(player, "r"), 9);
    }
  }
  // Reloads everything with the filter last used, so the new sheets take effect.
  LoadGraphics(Flow.FilterInUse);
}

void DrawChampionFrame() {
  plat::SetColor(255, 255, 255);
  plat::SetScale(1.001f, 1.001f);
  plat::DrawImage(Flow.ShowNetBoard == 1 ? Champ2Image.get() : ChampImage.get(), 161, 20,
                  Decor.ChampFrame);
  plat::SetScale(ScaleX, ScaleY);
  int now = GameClock();
  // Steps the banner through its 7 frames once at least 120 ms have passed.
  if (Decor.ChampAnimTime + 119 < now) {
    Decor.ChampFrame = Decor.ChampFrame >= 6 ? 0 : Decor.ChampFrame + 1;
    Decor.ChampAnimTime = now;
  }
  int e = Decor.BorderPhase;
  int f = e + 4 > 7 ? e - 4 : e + 4;
  int g = e, h = e;
  // Draws 14-pixel dashes at 22 positions (0..588) on each edge. The top and left start at
  // BorderPhase, and the right starts 4 ahead modulo 8 (phase 5 gives 1). The top and right step
  // forward through the colours while the bottom and left step back, so advancing the phase every
  // 200 ms makes the colours travel.
  for (int o = 0; o < 616; o += 28) {
    BorderColour(e);
    plat::DrawRect(static_cast<float>(o), 0, 14, 4);
    BorderColour(f);
    plat::DrawRect(static_cast<float>(588 - static_cast<int>(4 * ScaleX)), static_cast<float>(o), 4,
                   14);
    BorderColour(h);
    plat::DrawRect(0, static_cast<float>(o), 4, 14);
    BorderColour(g);
    plat::DrawRect(static_cast<float>(o), static_cast<float>(448 - static_cast<int>(4 * ScaleY)),
                   14, 4);
    e = e == 7 ? 0 : e + 1;
    f = f == 7 ? 0 : f + 1;
    g = g == 0 ? 7 : g - 1;
    h = h == 0 ? 7 : h - 1;
  }
  if (Decor.BorderTime + 199 < now) {
    Decor.BorderPhase = Decor.BorderPhase >= 7 ? 0 : Decor.BorderPhase + 1;
    Decor.BorderTime = now;
  }
}

// An index outside 0..7 leaves the current colour unchanged.
void BorderColour(int i) {
  if (i < 0 || i > 7) return;
  plat::SetColor(kBorderColours[i][0], kBorderColours[i][1], kBorderColours[i][2]);
}
