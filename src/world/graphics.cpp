#include "world/graphics.h"

#include <memory>
#include <string>
#include <utility>

#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "platform/system.h"
#include "world/digest.h"

plat::FontPtr MenuFont;
plat::ImagePtr RiderImages[2], RiderRiseImages[2];
plat::Pixmap RiderPalPixmaps[2];
std::string UnreadableRider[2];
plat::ImagePtr TitleImage, WorldImage, WaterImage, ParticleImage, CrtImage, FontImage, EggImage,
    BounderImage, HunterImage, ShadowImage, BurstImage, WarpImage, PointsImage, HatchedImage,
    MountImage, MountsImage, FlameImage, PalImage, PterImage, GoldImage, ChampImage, Champ2Image,
    Burst2Image, SparkImage, RockImage, RainImage, MenuImage, IcicleImage, CometImage;

namespace {

// Each image global with the picture it is loaded from, in load order,
// whether the title screen draws it, and whether the rules collide with it.
struct Slot {
  plat::ImagePtr* image;
  const pictures::Picture& picture;
  bool title = false;
  bool collides = false;
};

const Slot kSlots[] = {
    {&TitleImage, pictures::Title, true},
    {&WorldImage, pictures::World, false, true},
    {&WaterImage, pictures::Water},
    {&ParticleImage, pictures::Particle},
    {&CrtImage, pictures::Crt, true},
    {&FontImage, pictures::Font, true},
    {&EggImage, pictures::Egg, true, true},
    {&BounderImage, pictures::Bounder},
    {&HunterImage, pictures::Hunter},
    {&ShadowImage, pictures::Shadow},
    {&BurstImage, pictures::Burst},
    {&WarpImage, pictures::Warp},
    {&PointsImage, pictures::Points},
    {&HatchedImage, pictures::Hatched, false, true},
    {&MountImage, pictures::Mount},
    {&MountsImage, pictures::Mounts},
    {&FlameImage, pictures::Flame},
    {&PalImage, pictures::Pal},
    {&PterImage, pictures::Pter, false, true},
    {&GoldImage, pictures::Gold},
    {&ChampImage, pictures::Champ},
    {&Champ2Image, pictures::Champ2},
    {&Burst2Image, pictures::Burst2},
    {&SparkImage, pictures::Spark, false, true},
    {&RockImage, pictures::Rock, false, true},
    {&RainImage, pictures::Rain},
    {&MenuImage, pictures::Menu},
    {&IcicleImage, pictures::Icicle, false, true},
    {&CometImage, pictures::Comet, false, true},
};

bool gRequired = false;     // set while the start-up load runs
int gFlags = 0;             // the drawing flags of the last load
bool gRestPending = false;  // the last load was of the title's pictures alone

// The font read for the "Loading" line and the file it came from, for the
// load that follows it, so start-up decodes the picture once.
plat::ImagePtr gEarlyFont;
std::string gEarlyFontPath;

void Missing(const std::string& path) {
  if (gRequired) plat::Fatal("cannot load " + path);
}

plat::ImagePtr Load(const pictures::Picture& picture, int flags) {
  plat::ImagePtr image = Read(picture, flags);
  if (!image) Missing(PathOf(picture));
  return image;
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

// Loads the slots the title screen draws (`title`) or the others, with the
// flags of the load under way; `earlyFont` serves the font's slot.
void LoadSlots(bool title, plat::ImagePtr earlyFont) {
  for (const Slot& slot : kSlots) {
    if (slot.title != title) continue;
    if (slot.image == &FontImage && earlyFont) {
      *slot.image = std::move(earlyFont);
      continue;
    }
    // The scan lines must stay crisp whatever the filter.
    // Every picture here is the generator's own, never a file the player saved.
    int pictureFlags = (slot.image == &CrtImage ? plat::MASKED : gFlags) | plat::UNCHECKED;
    *slot.image = Load(slot.picture, pictureFlags);
  }
}

}  // namespace

std::string PathOf(const pictures::Picture& picture) {
  return std::string(picture.Dir == pictures::From::Set ? SetFolder() : "gfx/") + picture.File;
}

plat::ImagePtr Read(const pictures::Picture& picture, int flags) {
  if (picture.Shape == pictures::Form::Whole) return plat::LoadImage(PathOf(picture), flags);
  return plat::LoadAnimImage(PathOf(picture), picture.W, picture.H, 0, picture.Frames, flags);
}

const char* SetFolder() {
  return Settings.GfxSet == 1 ? "gfx/jpn/" : "gfx/";
}

void LoadFontImage(int flags, bool required) {
  gRequired = required;
  FontImage = Load(pictures::Font, flags | plat::UNCHECKED);
  gEarlyFont = FontImage;
  gEarlyFontPath = PathOf(pictures::Font);
}

void LoadGraphics(int filter, bool required, bool titleFirst) {
  gRequired = required;
  Flow.FilterInUse = filter;
  gFlags = plat::MASKED | (filter == 1 ? plat::FILTERED : 0);

  MenuFont.reset();
  for (int p = 0; p < 2; ++p) {
    RiderImages[p].reset();
    RiderRiseImages[p].reset();
    RiderPalPixmaps[p] = plat::Pixmap();
  }
  plat::ImagePtr earlyFont = TakeEarlyFont(PathOf(pictures::Font), gFlags);
  for (const Slot& slot : kSlots) slot.image->reset();

  // The player's own pictures can be made again, so their loss is noted,
  // not fatal (see UnreadableRider). They come first so that a start-up
  // mends them before it goes on.
  for (int p = 0; p < 2; ++p) {
    UnreadableRider[p].clear();
    RiderImages[p] = Read(pictures::Rider[p], gFlags);
    if (!RiderImages[p]) UnreadableRider[p] = PathOf(pictures::Rider[p]);
    RiderRiseImages[p] = Read(pictures::RiderRise[p], gFlags);
    if (!RiderRiseImages[p]) UnreadableRider[p] = PathOf(pictures::RiderRise[p]);
    std::string swatch = PathOf(pictures::RiderPal[p]);
    if (!plat::LoadPixmap(swatch, RiderPalPixmaps[p])) UnreadableRider[p] = swatch;
  }
  LoadSlots(true, std::move(earlyFont));
  gRestPending = true;
  if (!titleFirst) LoadRestOfGraphics();
}

void LoadRestOfGraphics() {
  if (!gRestPending) return;
  gRestPending = false;
  // Small enough that the debug overlay's lines, 16 pixels apart, neither
  // overlap nor run off the play area.
  MenuFont = plat::LoadFont("ackfont.ttf", 12, true);
  if (!MenuFont) Missing("ackfont.ttf");
  plat::SetFont(MenuFont);
  LoadSlots(false, nullptr);
  if (ParticleImage) plat::MidHandleImage(*ParticleImage);
}

uint64_t CollisionPicturesDigest() {
  Hasher h;
  auto add = [&h](const plat::ImagePtr& image) {
    if (!image) {
      h.Add(0);
      return;
    }
    h.Add(image->width).Add(image->height).Add(image->handleX).Add(image->handleY);
    h.Add(image->FrameCount());
    for (const plat::Pixmap& frame : image->frames) {
      h.Add(frame.width).Add(frame.height);
      // What collides is the top bit of each pixel's alpha.
      uint8_t bits = 0;
      int n = 0;
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
          bits = static_cast<uint8_t>(bits << 1 | frame.Read(x, y) >> 31);
          if (++n % 8 == 0) h.Add(bits);
        }
      }
      h.Add(bits);
    }
  };
  // The riders' pictures (the rising frame is only drawn) and those the
  // rules collide with: a picture only drawn may differ.
  for (const plat::ImagePtr& rider : RiderImages) add(rider);
  for (const Slot& slot : kSlots) {
    if (slot.collides) add(*slot.image);
  }
  return h.Value();
}
