// Every picture of the game, loaded in one go (or the title's first, see
// LoadGraphics). The rules collide with them;
// the drawing shows them. They are resources outside the game's state: a
// restored game draws and collides with the pictures loaded now.
#pragma once

#include <cstdint>
#include <string>

#include "common/pictures.h"
#include "platform/gfx.h"

extern plat::FontPtr MenuFont;
extern plat::ImagePtr RiderImages[2], RiderRiseImages[2];
extern plat::Pixmap RiderPalPixmaps[2];
// A player's recoloured picture (sheet, rising frame or swatch) the last
// LoadGraphics could not read; empty when all three were read.
extern std::string UnreadableRider[2];
extern plat::ImagePtr TitleImage, WorldImage, WaterImage, ParticleImage, CrtImage, FontImage,
    EggImage, BounderImage, HunterImage, ShadowImage, BurstImage, WarpImage, PointsImage,
    HatchedImage, MountImage, MountsImage, FlameImage, PalImage, PterImage, GoldImage, ChampImage,
    Champ2Image, Burst2Image, SparkImage, RockImage, RainImage, MenuImage, IcicleImage, CometImage;

// "gfx/" plus "jpn/" for the alternative set.
const char* SetFolder();
// Where a picture is read from: gfx/, or the set's folder.
std::string PathOf(const pictures::Picture& picture);
// The picture as its record says, whole or cut; null when it cannot be read.
plat::ImagePtr Read(const pictures::Picture& picture, int flags);
// The bitmap font alone (start-up shows "Loading" with it before the rest).
void LoadFontImage(int flags, bool required = false);
// (Re)loads every picture but the score table's portraits (LoadHiScores
// loads those with the table); records `filter` as FilterInUse. With `required`
// (the start-up load) a picture that cannot be read ends the program naming
// the file; a later reload leaves such a picture empty. With `titleFirst` it
// loads only the riders and what the title screen draws, and leaves the rest
// to LoadRestOfGraphics, so that the title shows sooner.
void LoadGraphics(int filter, bool required = false, bool titleFirst = false);
// The pictures a title-first LoadGraphics left out, loaded as that load
// would have; nothing when none are left.
void LoadRestOfGraphics();
// A digest of what the rules collide with in the pictures loaded (the
// riders, the stage, eggs, the pterodactyl and the hazards; not pictures
// only drawn): each frame's size, anchor and solid pixels. Two machines that
// play one game must agree on it.
uint64_t CollisionPicturesDigest();
