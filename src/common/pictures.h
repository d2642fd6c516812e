// Every picture file the game reads from gfx/: where it lives, how it is cut
// and how big it is. The game loads with these numbers and the asset
// generator checks every sheet it writes against them, so the two can never
// disagree.
#pragma once

#include <cstdint>

namespace pictures {

// Key colours of the rider masters: the parts a player may recolour.
constexpr uint32_t Key1 = 0xffc84c0c;  // the mount
constexpr uint32_t Key2 = 0xff00e8d8;
constexpr uint32_t Key3 = 0xfff0bc3c;

enum class From : uint8_t {
  Gfx,  // always gfx/
  Set,  // the graphics set's folder: gfx/ or gfx/jpn/
};
enum class Form : uint8_t {
  Whole,  // one frame, the whole picture of W x H
  Cells,  // Frames cells of W x H, left to right then top to bottom
};

struct Picture {
  const char* File;
  From Dir;
  Form Shape;
  int W, H, Frames;
};

// Inline, so every file sees one record at one address.
inline constexpr Picture Title{"title.png", From::Set, Form::Whole, 256, 224, 1};
inline constexpr Picture World{"world.png", From::Set, Form::Cells, 256, 224, 14};
inline constexpr Picture Water{"water.png", From::Gfx, Form::Cells, 256, 224, 3};
inline constexpr Picture Particle{"part2.png", From::Gfx, Form::Whole, 16, 16, 1};
inline constexpr Picture Crt{"crt5.png", From::Gfx, Form::Whole, 588, 448, 1};
inline constexpr Picture Font{"font.png", From::Set, Form::Cells, 8, 8, 64};
inline constexpr Picture Egg{"egg.png", From::Set, Form::Cells, 8, 8, 4};
inline constexpr Picture Bounder{"bounder.png", From::Set, Form::Cells, 16, 24, 14};
inline constexpr Picture Hunter{"hunter.png", From::Set, Form::Cells, 16, 24, 14};
inline constexpr Picture Shadow{"shadow.png", From::Set, Form::Cells, 16, 24, 14};
inline constexpr Picture Burst{"burst.png", From::Gfx, Form::Cells, 13, 13, 3};
inline constexpr Picture Warp{"warp.png", From::Gfx, Form::Whole, 24, 34, 1};
inline constexpr Picture Points{"points.png", From::Gfx, Form::Cells, 15, 6, 5};
inline constexpr Picture Hatched{"hatched.png", From::Set, Form::Cells, 8, 14, 4};
inline constexpr Picture Mount{"mount.png", From::Set, Form::Cells, 16, 16, 12};
inline constexpr Picture Mounts{"mounts.png", From::Set, Form::Cells, 16, 16, 12};
inline constexpr Picture Flame{"flame.png", From::Set, Form::Cells, 8, 16, 3};
inline constexpr Picture Pal{"pal_x.png", From::Gfx, Form::Whole, 150, 20, 1};
inline constexpr Picture Pter{"pter.png", From::Set, Form::Cells, 24, 16, 10};
inline constexpr Picture Gold{"gold.png", From::Set, Form::Cells, 24, 16, 10};
inline constexpr Picture Champ{"champ.png", From::Gfx, Form::Cells, 266, 14, 7};
inline constexpr Picture Champ2{"champ2.png", From::Gfx, Form::Cells, 266, 14, 7};
inline constexpr Picture Burst2{"burst2.png", From::Gfx, Form::Cells, 13, 13, 3};
inline constexpr Picture Spark{"spark2.png", From::Gfx, Form::Cells, 8, 8, 27};
inline constexpr Picture Rock{"rock.png", From::Gfx, Form::Cells, 16, 16, 4};
inline constexpr Picture Rain{"rain.png", From::Gfx, Form::Whole, 1, 4, 1};
inline constexpr Picture Menu{"menu.png", From::Set, Form::Cells, 96, 48, 2};
inline constexpr Picture Icicle{"ice2.png", From::Gfx, Form::Cells, 6, 12, 3};
inline constexpr Picture Comet{"comet.png", From::Gfx, Form::Cells, 16, 16, 4};

// Per player: the rider sheet in the player's colours, its rising frame
// (frame RiseFrame of the sheet, saved alone), and the colour screen's swatch.
constexpr int RiseFrame = 6;
inline constexpr Picture Rider[2] = {{"rider1.png", From::Set, Form::Cells, 16, 24, 20},
                                     {"rider2.png", From::Set, Form::Cells, 16, 24, 20}};
inline constexpr Picture RiderRise[2] = {{"rider1r.png", From::Set, Form::Whole, 16, 24, 1},
                                         {"rider2r.png", From::Set, Form::Whole, 16, 24, 1}};
inline constexpr Picture RiderPal[2] = {{"rider1p.png", From::Set, Form::Whole, 37, 48, 1},
                                        {"rider2p.png", From::Set, Form::Whole, 37, 48, 1}};
// The key-coloured masters the colour screen paints the two above from, so
// they are laid out as those are.
inline constexpr Picture RiderMaster[2] = {{"rider1d.png", From::Set, Form::Cells, 16, 24, 20},
                                           {"rider2d.png", From::Set, Form::Cells, 16, 24, 20}};
inline constexpr Picture RiderPalMaster[2] = {{"rider1pd.png", From::Set, Form::Whole, 37, 48, 1},
                                              {"rider2pd.png", From::Set, Form::Whole, 37, 48, 1}};

// The high-score table's portraits, one per row.
inline constexpr Picture HiPortrait[10] = {
    {"hi0.png", From::Set, Form::Whole, 16, 24, 1}, {"hi1.png", From::Set, Form::Whole, 16, 24, 1},
    {"hi2.png", From::Set, Form::Whole, 16, 24, 1}, {"hi3.png", From::Set, Form::Whole, 16, 24, 1},
    {"hi4.png", From::Set, Form::Whole, 16, 24, 1}, {"hi5.png", From::Set, Form::Whole, 16, 24, 1},
    {"hi6.png", From::Set, Form::Whole, 16, 24, 1}, {"hi7.png", From::Set, Form::Whole, 16, 24, 1},
    {"hi8.png", From::Set, Form::Whole, 16, 24, 1}, {"hi9.png", From::Set, Form::Whole, 16, 24, 1}};

// Every picture, in the order the game loads them.
inline constexpr const Picture* All[] = {
    &Rider[0], &RiderRise[0], &RiderPal[0], &Rider[1], &RiderRise[1], &RiderPal[1], &HiPortrait[0],
    &HiPortrait[1], &HiPortrait[2], &HiPortrait[3], &HiPortrait[4], &HiPortrait[5], &HiPortrait[6],
    &HiPortrait[7], &HiPortrait[8], &HiPortrait[9], &Title, &World, &Water, &Particle, &Crt, &Font,
    &Egg, &Bounder, &Hunter, &Shadow, &Burst, &Warp, &Points, &Hatched, &Mount, &Mounts, &Flame,
    &Pal, &Pter, &Gold, &Champ, &Champ2, &Burst2, &Spark, &Rock, &Rain, &Menu, &Icicle, &Comet,
    // Read only when the colour screen picks or saves a colour.
    &RiderPalMaster[0], &RiderMaster[0], &RiderPalMaster[1], &RiderMaster[1]};

}  // namespace pictures
