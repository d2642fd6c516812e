// The asset generator: every picture, sound, song and data file the game
// loads is made here from code. One function per file, all pictures of both
// graphics sets from the same drawing code with a different Look.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../src/common/pictures.h"
#include "canvas.h"

namespace gen {

// Logical screen and the play scale the game draws it with.
constexpr int kScreenW = 256, kScreenH = 224;
constexpr double kScaleX = 2.299, kScaleY = 2.0;

// Colours of one graphics set. The default set is bright and saturated; the
// alternative set leans to a warmer, earthier palette with other enemy and
// stage colours, so a switch is plain to see.
struct Look {
  bool alt = false;  // the alternative set (written under gfx/jpn/)
  uint32_t outline, skin, visor, beak, lance, lanceTip, plume, dust, eye;
  // The player's kit, drawn in fixed colours around the recolourable suit:
  // helmet lit and shaded, shield rim and trim, belt and boots, and the
  // wing's feather lines and lit leading edge (over any chosen wing colour).
  uint32_t helmet, helmetShade, trim, leather, featherLine, featherEdge;
  // Player 2's own kit, so the two riders differ in more than the colours
  // the players pick: helmet lit and shaded, plume, shield rim and trim.
  uint32_t helmet2, helmetShade2, plume2, trim2;
  uint32_t rank[3];                      // bounder, hunter, shadow armour
  uint32_t rankMount[3], rankWing[3];    // and their mounts
  uint32_t spareMount[2], spareWing[2];  // riderless mounts, rank 1 and 2
  uint32_t egg, eggShade, eggSpot;
  uint32_t hatch[2];  // hatchling suits, rank 1 and 2
  uint32_t pterBody, pterWing, pterBelly, pterEye;
  uint32_t goldBody, goldWing, goldBelly;
  // Ledges of the four stage sets: lava, ice, water, space.
  struct Stage {
    uint32_t top, topLight, body, bodyDark, accent, pad;
  } stage[4];
  uint32_t flameHot, flameMid, flameEdge;
  uint32_t titleSky, titleGlow, titleLetters, titleLettersDark, titleEdge;
};
Look MakeLook(bool alt);

// The desktop's icon, `size` pixels square, from one frame of the player's
// rider.
Canvas MakeIcon(const Canvas& rider, int size);
constexpr int kIconSizes[] = {32, 48, 64, 128, 256};

// A picture file the game loads, and the frames drawn for it.
struct Picture {
  const pictures::Picture* file;
  Sheet sheet;
};

// The pictures' sizes and frame counts are in src/common/pictures.h; where
// one function draws several files, its comment names their records.

// ---- riders.cpp: player riders, enemy riders, riderless mounts, hatchlings.
// The key-coloured master sheet of player 1 or 2 (pictures::RiderMaster).
Sheet RiderMaster(const Look& look, int player);
// The key-coloured master swatch shown on the colour screen
// (pictures::RiderPalMaster).
Canvas RiderSwatch(const Sheet& master);
// Replaces the key colours of a master picture with a player's colours,
// mapped as the colour screen does (player 2 swaps the second and third).
Canvas RecolourRider(const Canvas& master, int player, uint32_t c1, uint32_t c2, uint32_t c3);
Sheet EnemySheet(const Look& look, int rank);  // Bounder, Hunter, Shadow
Sheet MountSheet(const Look& look, int rank);  // rank 1 Mount, 2 Mounts
Sheet HatchedSheet(const Look& look);
// ---- creatures.cpp
Sheet EggSheet(const Look& look);
Sheet PterSheet(const Look& look, bool gold);  // Pter, Gold

// ---- world.cpp: the arena stages and the water overlay.
Sheet WorldSheet(const Look& look);
Sheet WaterSheet();
// Checks that every fixed spot the game uses lands on a ledge in every
// stage; returns the problems found (empty when all is well).
std::vector<std::string> CheckWorld(const Sheet& world);

// ---- effects.cpp: particles and hazards.
Sheet FlameSheet(const Look& look);
Sheet SparkSheet();  // three colour rows
Sheet IcicleSheet();
Sheet RockSheet();
Sheet CometSheet();
Canvas ParticlePicture();
Sheet BurstSheet(bool burning);  // Burst, Burst2
Canvas WarpPicture();
Sheet PointsSheet();
Canvas RainPicture();

// ---- screens.cpp: text, title and the front end's pictures.
Sheet FontSheet(const Look& look);
Canvas TitlePicture(const Look& look);
Sheet MenuSheet(const Look& look);
Sheet ChampSheet(bool net);  // Champ, Champ2
Canvas PalettePicture();
Canvas CrtPicture();
// Writes text with the 8 x 8 font frames onto a canvas, in colour c.
void DrawText(Canvas& dst, const Sheet& font, int x, int y, const std::string& text, uint32_t c);

// ---- sound.cpp and music.cpp
struct Sound {
  std::string name;  // file name under sfx/
  std::vector<int16_t> samples;
};
// Effects are made at this rate and written at twice it, the game's mixing
// rate, so the game keeps them as they are: each lasts 2 x its samples there.
constexpr int kSfxRate = 22050;
std::vector<Sound> MakeSounds();
bool WriteWav(const Sound& s, const std::string& path);
// A level in dB of full scale (silence reads as -180).
inline double Db(double v) {
  return 20 * std::log10(std::max(v, 1e-9));
}
// What the ear notices first about an effect, measured on the samples
// written: its level over its whole length, its loudest sample (dB against
// full scale, on the file at the game's rate), its offset, the share of its
// energy above 200 Hz (what a small speaker can play), and its energy in
// octave bands, the profile two effects are told apart by.
constexpr int kSfxBands = 9;  // octaves centred on 31.5 Hz ... 8 kHz
struct SfxFigures {
  double rmsDb = 0, peakDb = 0, dc = 0, above200 = 0;
  double bands[kSfxBands] = {};
};
SfxFigures MeasureSfx(const Sound& s);
// How alike two effects sound by their band profiles: the cosine of their
// octave band energies, 0 (nothing shared) to 1 (the same profile).
double SfxSimilarity(const SfxFigures& a, const SfxFigures& b);
// Effects of different roles must stay apart by this much, so each is told
// from the others by ear; and every effect keeps this share of its energy
// above 200 Hz.
constexpr double kMaxSfxSimilarity = 0.85, kMinSfxAbove200 = 0.40;
// The effect's role in the game (joust, hazard, jingle, blip, motion),
// which sets how loud it should be (tools/assetgen/SOUND.md).
std::string SfxRole(const Sound& s);
// What breaks the effects' rules about a sound: level outside its role's
// window, too little headroom, an offset, or a length other than the one
// the game's timing was made with. Empty when it keeps them all.
std::string SfxFault(const Sound& s, const SfxFigures& f);
// Renders song n (1..4) and writes it as Ogg Vorbis; false on failure.
// What the ear notices first about a song, measured before it is encoded:
// its level, the largest offset of any second, and the level of the half
// second before the loop against the whole.
struct SongFigures {
  double rmsDb = 0, worstDc = 0, seamDb = 0;
};
// The songs' rules: no offset a pause or the loop would make heard, and no
// dip into the seam.
constexpr double kMaxSongDc = 0.005, kLowestSeamDb = -3;
bool WriteSong(int n, const std::string& path, double* seconds, SongFigures* figures);

// ---- files.cpp: the default data files and the debug font.
bool WriteDataFiles(const std::string& out, std::string* error);
bool CopyFile(const std::string& from, const std::string& to);

// ---- checks.cpp: the art's rules (ART.md), measured on the drawn pictures.
// WCAG contrast ratio of a colour against black: 1 (black) to 21 (white).
double ContrastOnBlack(uint32_t c);
// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(uint32_t c);
// The colour scaled in linear light to at most that luminance, hue kept.
uint32_t DimTo(uint32_t c, double luminance);
// What the rules measure of one rider, enemy or creature picture.
struct ArtFigures {
  std::string file;
  double tone = 0;   // contrast of its main colour on black, darkest frame
  double body = 0;   // contrast of the mean of its inside (outline left out)
  double wings = 0;  // the pterodactyls: wing pixels per body pixel
};
// The figures of every figure picture of one set, and the rules' verdicts:
// problems are appended to `bad`. `pictures` are one set's, as written.
std::vector<ArtFigures> CheckFigures(const Look& look, const std::vector<Picture>& pictures,
                                     std::vector<std::string>* bad);
// What the ranks' rules measure in one set: each rank's main colour against
// the ledges of each stage set (lava, ice, water, space: the lowest
// contrast ratio over its stages and the colours that make up its ledges),
// the silhouettes of the player and the three ranks at play size, pair by
// pair (percent of the screen pixels either covers that only one does), and
// the pixels of the players' kit that differ between player 1 and 2.
struct RankFigures {
  double ledge[3][4] = {};
  double silhouette[6] = {};
  std::string pairs[6];
  int playerKit = 0;
};
RankFigures CheckRanks(const Look& look, const std::vector<Picture>& pictures,
                       std::vector<std::string>* bad);
// Both sets must collide alike: every picture the game tests for contact
// has the same solid shape in both. Problems are appended to `bad`.
void CheckSameShapes(const std::vector<Picture>& a, const std::vector<Picture>& b,
                     std::vector<std::string>* bad);
// The rules' thresholds.
constexpr double kMinToneContrast = 3.0, kMinBodyContrast = 3.0;
constexpr double kMinPterWingToBody = 1.5;
// A rank's main colour against the ledges it flies past; the share of the
// ledges' area whose colours are measured; ranks' silhouettes apart at play
// size; the players' own kit.
constexpr double kMinLedgeContrast = 3.0, kLedgeAreaMeasured = 0.9;
constexpr double kMinSilhouetteDifference = 10;
constexpr int kMinPlayerKitDifference = 12;

// ---- contact.cpp
// One picture with every sheet, labelled, for checking the art at a glance.
bool WriteContactSheet(const std::vector<std::pair<std::string, Sheet>>& pictures,
                       const Sheet& font, const std::string& path);

}  // namespace gen
