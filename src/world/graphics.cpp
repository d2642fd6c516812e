#include "world/graphics.h"

#include <memory>
#include <string>
#include <utility>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/units.h"
#include "platform/system.h"
#include "world/clock.h"

plat::FontPtr MenuFont;
plat::ImagePtr RiderImages[2], RiderRiseImages[2];
plat::Pixmap RiderPalPixmaps[2];
plat::ImagePtr TitleImage, WorldImage, WaterImage, ParticleImage, CrtImage, FontImage, EggImage,
    BounderImage, HunterImage, ShadowImage, BurstImage, WarpImage, PointsImage, HatchedImage,
    MountImage, MountsImage, FlameImage, PalImage, PterImage, GoldImage, ChampImage, Champ2Image,
    Burst2Image, SparkImage, RockImage, RainImage, MenuImage, IcicleImage, CometImage;
plat::ImagePtr StarImage, StarImageCentred;

namespace {

// Each image global with the picture it is loaded from, in load order.
struct Slot {
  plat::ImagePtr* image;
  const pictures::Picture& picture;
};

const Slot kSlots[] = {
    {&TitleImage, pictures::Title},   {&WorldImage, pictures::World},
    {&WaterImage, pictures::Water},   {&ParticleImage, pictures::Particle},
    {&CrtImage, pictures::Crt},       {&FontImage, pictures::Font},
    {&EggImage, pictures::Egg},       {&BounderImage, pictures::Bounder},
    {&HunterImage, pictures::Hunter}, {&ShadowImage, pictures::Shadow},
    {&BurstImage, pictures::Burst},   {&WarpImage, pictures::Warp},
    {&PointsImage, pictures::Points}, {&HatchedImage, pictures::Hatched},
    {&MountImage, pictures::Mount},   {&MountsImage, pictures::Mounts},
    {&FlameImage, pictures::Flame},   {&PalImage, pictures::Pal},
    {&PterImage, pictures::Pter},     {&GoldImage, pictures::Gold},
    {&ChampImage, pictures::Champ},   {&Champ2Image, pictures::Champ2},
    {&Burst2Image, pictures::Burst2}, {&SparkImage, pictures::Spark},
    {&RockImage, pictures::Rock},     {&RainImage, pictures::Rain},
    {&MenuImage, pictures::Menu},     {&IcicleImage, pictures::Icicle},
    {&CometImage, pictures::Comet},
};

bool gRequired = false;  // set while the start-up load runs

// The font read for the "Loading" line and the file it came from, for the
// load that follows it, so start-up decodes the picture once.
plat::ImagePtr gEarlyFont;
std::string gEarlyFontPath;

void Missing(const std::string& path) {
  if (gRequired) plat::Fatal("cannot load " + path);
}

std::string PathOf(const pictures::Picture& picture) {
  return std::string(picture.Dir == pictures::From::Set ? SetFolder() : "gfx/") + picture.File;
}

// The picture as its record says, whole or cut; null when it cannot be read.
plat::ImagePtr Read(const pictures::Picture& picture, int flags) {
  if (picture.Shape == pictures::Form::Whole) return plat::LoadImage(PathOf(picture), flags);
  return plat::LoadAnimImage(PathOf(picture), picture.W, picture.H, 0, picture.Frames, flags);
}

plat::ImagePtr Load(const pictures::Picture& picture, int flags) {
  plat::ImagePtr image = Read(picture, flags);
  if (!image) Missing(PathOf(picture));
  return image;
}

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

// The early font for `path` as LoadGraphics would load it with `flags`; null
// when there is none or it was read differently. Only the drawing flags may
// differ: the pixels are the same, in an image of its own.
plat::ImagePtr TakeEarlyFont(const std::string& path, int flags) {
  plat::ImagePtr early = std::move(gEarlyFont);
  if (!early || path != gEarlyFontPath || (early->flags & plat::MASKED) != (flags & plat::MASKED)) {
    return nullptr;
  }
  if (early->flags == flags) return early;
  auto image = std::make_shared<plat::Image>();
  image->width = early->width;
  image->height = early->height;
  image->handleX = early->handleX;
  image->handleY = early->handleY;
  image->flags = flags;
  image->frames = early->frames;
  return image;
}

const int kBorderColours[8][3] = {{251, 107, 29},  {232, 59, 59},   {200, 76, 12},  {122, 48, 69},
                                  {252, 167, 144}, {251, 255, 134}, {240, 188, 60}, {0, 173, 254}};

}  // namespace

const char* SetFolder() {
  return Settings.GfxSet == 1 ? "gfx/jpn/" : "gfx/";
}

void LoadFontImage(int flags, bool required) {
  gRequired = required;
  FontImage = Load(pictures::Font, flags);
  gEarlyFont = FontImage;
  gEarlyFontPath = PathOf(pictures::Font);
}

void LoadGraphics(int filter, bool required) {
  gRequired = required;
  Flow.FilterInUse = filter;
  int flags = plat::MASKED | (filter == 1 ? plat::FILTERED : 0);

  if (required) {
    // The rider colour screen's saves, killed half-way, in either set.
    for (const char* set : {"gfx/", "gfx/jpn/"}) {
      for (int p = 0; p < 2; ++p) {
        for (const pictures::Picture* saved :
             {&pictures::Rider[p], &pictures::RiderPal[p], &pictures::RiderRise[p]}) {
          plat::RemoveUnfinishedWrites(set + std::string(saved->File));
        }
      }
    }
  }

  MenuFont.reset();
  for (int p = 0; p < 2; ++p) {
    RiderImages[p].reset();
    RiderRiseImages[p].reset();
    RiderPalPixmaps[p] = plat::Pixmap();
  }
  plat::ImagePtr earlyFont = TakeEarlyFont(PathOf(pictures::Font), flags);
  for (const Slot& slot : kSlots) slot.image->reset();

  // Small enough that the debug overlay's lines, 16 pixels apart, neither
  // overlap nor run off the play area.
  MenuFont = plat::LoadFont("ackfont.ttf", 12, true);
  if (!MenuFont) Missing("ackfont.ttf");
  plat::SetFont(MenuFont);

  for (int p = 0; p < 2; ++p) {
    RiderImages[p] = Load(pictures::Rider[p], flags);
    RiderRiseImages[p] = Load(pictures::RiderRise[p], flags);
    std::string swatch = PathOf(pictures::RiderPal[p]);
    if (!plat::LoadPixmap(swatch, RiderPalPixmaps[p])) Missing(swatch);
  }
  for (const Slot& slot : kSlots) {
    // The scan lines must stay crisp whatever the filter.
    int pictureFlags = slot.image == &CrtImage ? plat::MASKED : flags;
    if (slot.image == &FontImage && earlyFont) {
      *slot.image = std::move(earlyFont);
      continue;
    }
    *slot.image = Load(slot.picture, pictureFlags);
  }
  if (ParticleImage) plat::MidHandleImage(*ParticleImage);
}

plat::ImagePtr MakeStarImage() {
  plat::ImagePtr image = plat::CreateImage(64, 64, 1, 0);
  float ox, oy;
  plat::GetOrigin(ox, oy);
  plat::SetOrigin(0, 0);  // the glow is painted and grabbed at the screen's corner
  plat::SetScale(1, 1);
  plat::EndCatchUp();  // painted to be grabbed, even in a step that is not shown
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

void RestartChampionFrame() {
  Decor.ChampFrame = Decor.BorderPhase = 0;
  Decor.ChampAnimTime = Decor.BorderTime = GameClock();
}

void DrawChampionFrame() {
  plat::SetColor(255, 255, 255);
  plat::SetScale(1.001f, 1.001f);
  plat::DrawImage(Flow.ShowNetBoard == 1 ? Champ2Image.get() : ChampImage.get(), 161, 20,
                  Decor.ChampFrame);
  plat::SetScale(ScaleX, ScaleY);
  int now = GameClock();
  if (Decor.ChampAnimTime + 119 < now) {
    Decor.ChampFrame = Decor.ChampFrame >= 6 ? 0 : Decor.ChampFrame + 1;
    Decor.ChampAnimTime = now;
  }
  int e = Decor.BorderPhase;
  int f = e + 4 > 7 ? e - 4 : e + 4;
  int g = e, h = e;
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

void BorderColour(int i) {
  if (i < 0 || i > 7) return;
  plat::SetColor(kBorderColours[i][0], kBorderColours[i][1], kBorderColours[i][2]);
}
