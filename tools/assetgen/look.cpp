#include "assetgen.h"

namespace gen {

Look MakeLook(bool alt) {
  Look l;
  l.alt = alt;
  if (!alt) {
    l.outline = Rgb(24, 16, 40);
    l.skin = Rgb(252, 188, 148);
    l.visor = Rgb(40, 40, 72);
    l.beak = Rgb(252, 224, 96);
    l.lance = Rgb(200, 204, 220);
    l.lanceTip = Rgb(255, 255, 255);
    l.plume = Rgb(252, 252, 252);
    l.dust = Rgb(188, 188, 188);
    l.eye = Rgb(255, 255, 255);
    l.helmet = Rgb(220, 226, 240);
    l.helmetShade = Rgb(128, 136, 168);
    l.trim = Rgb(244, 248, 255);
    l.leather = Rgb(120, 72, 40);
    l.featherLine = Rgb(40, 44, 88);
    l.featherEdge = Rgb(236, 248, 255);
    // Pale and bright, each its own hue, so every rank stands out from the
    // dark ledges as it does from the sky: lime, rose, ghostly lavender.
    // Player 2 rides in gilt with a crimson plume beside player 1's silver.
    l.helmet2 = Rgb(248, 200, 72);
    l.helmetShade2 = Rgb(168, 112, 32);
    l.plume2 = Rgb(240, 56, 72);
    l.trim2 = Rgb(255, 232, 150);
    l.rank[0] = Rgb(150, 235, 70);
    l.rank[1] = Rgb(255, 150, 160);
    l.rank[2] = Rgb(196, 170, 255);
    l.rankMount[0] = Rgb(112, 128, 56);
    l.rankWing[0] = Rgb(72, 88, 40);
    l.rankMount[1] = Rgb(150, 104, 84);
    l.rankWing[1] = Rgb(104, 64, 56);
    l.rankMount[2] = Rgb(112, 96, 168);
    l.rankWing[2] = Rgb(76, 60, 128);
    // A pale mint egg with moss-green speckles: a prize, not a stone.
    l.egg = Rgb(214, 244, 222);
    l.eggShade = Rgb(120, 176, 150);
    l.eggSpot = Rgb(40, 120, 76);
    l.hatch[0] = Rgb(255, 150, 160);
    l.hatch[1] = Rgb(196, 170, 255);
    l.pterBody = Rgb(124, 84, 200);
    l.pterWing = Rgb(188, 148, 240);
    l.pterBelly = Rgb(216, 168, 240);
    l.pterEye = Rgb(255, 232, 64);
    l.goldBody = Rgb(200, 140, 20);
    l.goldWing = Rgb(248, 200, 48);
    l.goldBelly = Rgb(255, 240, 160);
    l.stage[0] = {Rgb(240, 140, 40), Rgb(255, 208, 96), Rgb(136, 60, 36),
                  Rgb(84, 32, 24),   Rgb(200, 76, 12),  Rgb(255, 236, 140)};
    l.stage[1] = {Rgb(236, 248, 255), Rgb(255, 255, 255), Rgb(100, 168, 224),
                  Rgb(48, 96, 168),   Rgb(160, 216, 252), Rgb(72, 208, 255)};
    l.stage[2] = {Rgb(96, 184, 96), Rgb(168, 228, 120), Rgb(96, 108, 128),
                  Rgb(52, 60, 80),  Rgb(64, 140, 176),  Rgb(200, 255, 200)};
    l.stage[3] = {Rgb(200, 208, 224), Rgb(252, 252, 255), Rgb(108, 116, 140),
                  Rgb(56, 60, 84),    Rgb(64, 200, 255),  Rgb(120, 255, 160)};
    l.flameHot = Rgb(255, 250, 200);
    l.flameMid = Rgb(252, 168, 40);
    l.flameEdge = Rgb(216, 40, 0);
    l.titleSky = Rgb(20, 8, 36);
    l.titleGlow = Rgb(216, 40, 0);
    l.titleLetters = Rgb(252, 200, 56);
    l.titleLettersDark = Rgb(200, 76, 12);
    l.titleEdge = Rgb(255, 252, 220);
  } else {
    l.outline = Rgb(48, 24, 16);
    l.skin = Rgb(236, 176, 120);
    l.visor = Rgb(64, 32, 24);
    l.beak = Rgb(236, 160, 64);
    l.lance = Rgb(216, 196, 160);
    l.lanceTip = Rgb(255, 244, 208);
    l.plume = Rgb(232, 64, 96);
    l.dust = Rgb(176, 156, 128);
    l.eye = Rgb(255, 244, 208);
    // Lacquered plates and gilt trim: the other set's champion is another
    // knight at a glance, not the same one in new paint.
    l.helmet = Rgb(200, 64, 48);
    l.helmetShade = Rgb(120, 32, 32);
    l.trim = Rgb(248, 204, 88);
    l.leather = Rgb(64, 40, 72);
    l.featherLine = Rgb(88, 32, 24);
    l.featherEdge = Rgb(255, 236, 176);
    // Player 2 in blue-black lacquer with silver trim and a white plume
    // beside player 1's red and gilt.
    l.helmet2 = Rgb(56, 112, 184);
    l.helmetShade2 = Rgb(32, 56, 112);
    l.plume2 = Rgb(244, 240, 228);
    l.trim2 = Rgb(216, 220, 232);
    l.rank[0] = Rgb(120, 220, 110);
    l.rank[1] = Rgb(255, 165, 215);
    l.rank[2] = Rgb(200, 180, 245);  // smoky violet: dark in mood, never in light
    l.rankMount[0] = Rgb(148, 100, 60);
    l.rankWing[0] = Rgb(104, 64, 40);
    l.rankMount[1] = Rgb(80, 120, 112);
    l.rankWing[1] = Rgb(48, 84, 80);
    l.rankMount[2] = Rgb(120, 84, 136);
    l.rankWing[2] = Rgb(84, 56, 100);
    l.egg = Rgb(244, 224, 176);
    l.eggShade = Rgb(188, 148, 96);
    l.eggSpot = Rgb(168, 72, 48);
    l.hatch[0] = Rgb(255, 165, 215);
    l.hatch[1] = Rgb(200, 180, 245);
    l.pterBody = Rgb(56, 132, 88);
    l.pterWing = Rgb(132, 200, 120);
    l.pterBelly = Rgb(196, 224, 140);
    l.pterEye = Rgb(255, 80, 40);
    l.goldBody = Rgb(168, 112, 32);
    l.goldWing = Rgb(232, 176, 72);
    l.goldBelly = Rgb(255, 228, 176);
    l.stage[0] = {Rgb(168, 112, 200), Rgb(220, 176, 240), Rgb(84, 56, 96),
                  Rgb(44, 28, 52),    Rgb(216, 40, 0),    Rgb(255, 200, 240)};
    l.stage[1] = {Rgb(248, 240, 228), Rgb(255, 255, 255), Rgb(152, 140, 200),
                  Rgb(92, 80, 148),   Rgb(204, 196, 240), Rgb(255, 160, 88)};
    l.stage[2] = {Rgb(176, 160, 80), Rgb(224, 212, 128), Rgb(124, 100, 76),
                  Rgb(72, 56, 44),   Rgb(48, 132, 120),  Rgb(255, 240, 160)};
    l.stage[3] = {Rgb(232, 196, 120), Rgb(255, 240, 200), Rgb(136, 96, 72),
                  Rgb(76, 48, 40),    Rgb(255, 120, 64),  Rgb(255, 220, 120)};
    l.flameHot = Rgb(255, 255, 230);
    l.flameMid = Rgb(120, 200, 255);
    l.flameEdge = Rgb(40, 80, 232);
    l.titleSky = Rgb(8, 20, 28);
    l.titleGlow = Rgb(0, 120, 140);
    l.titleLetters = Rgb(200, 240, 255);
    l.titleLettersDark = Rgb(40, 120, 200);
    l.titleEdge = Rgb(255, 255, 255);
  }
  // The mount that comes for a hatchling is its rank's.
  for (int i = 0; i < 2; ++i) {
    l.spareMount[i] = l.rankMount[i + 1];
    l.spareWing[i] = l.rankWing[i + 1];
  }
  return l;
}

}  // namespace gen
