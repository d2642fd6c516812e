// Every picture of the game, loaded in one go, and the rider recolouring.
#pragma once

#include <cstdint>

#include "platform/gfx.h"

extern plat::FontPtr MenuFont;
extern plat::ImagePtr RiderImages[2], RiderRiseImages[2];
extern plat::Pixmap RiderPalPixmaps[2];
extern plat::ImagePtr TitleImage, WorldImage, WaterImage, ParticleImage, CrtImage, FontImage,
    EggImage, BounderImage, HunterImage, ShadowImage, BurstImage, WarpImage, PointsImage,
    HatchedImage, MountImage, MountsImage, FlameImage, PalImage, PterImage, GoldImage, ChampImage,
    Champ2Image, Burst2Image, SparkImage, RockImage, RainImage, MenuImage, IcicleImage, CometImage;
// The glow picture of the stars, painted at start-up (the second has its
// handle at the centre).
extern plat::ImagePtr StarImage, StarImageCentred;

// The animation of the score screens' champion banner and border.
struct DecorState {
  int ChampFrame = 0, ChampAnimTime = 0;  // banner frame 0..6, 120 ms a frame
  int BorderPhase = 0, BorderTime = 0;    // border colours march every 200 ms
};
inline DecorState Decor;

// "gfx/" plus "jpn/" for the alternative set.
const char* SetFolder();
// The bitmap font alone (start-up shows "Loading" with it before the rest).
void LoadFontImage(int flags, bool required = false);
// (Re)loads every picture but the score table's portraits (LoadHiScores
// loads those with the table); records `filter` as FilterInUse. With `required`
// (the start-up load) a picture that cannot be read ends the program naming
// the file; a later reload leaves such a picture empty.
void LoadGraphics(int filter, bool required = false);
plat::ImagePtr MakeStarImage();

void PickRiderColour(int player, int dx, int dy, bool reset);
void FindPaletteColour(uint32_t argb);
void SaveRiderColours(int player);
void DrawChampionFrame();
// The banner and border start again from their first frame.
void RestartChampionFrame();
void BorderColour(int i);
