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
    l.enemyMount = Rgb(112, 128, 56);
    l.enemyWing = Rgb(72, 88, 40);
    l.helmet = Rgb(220, 226, 240);
    l.helmetShade = Rgb(128, 136, 168);
    l.trim = Rgb(244, 248, 255);
    l.leather = Rgb(120, 72, 40);
    l.featherLine = Rgb(40, 44, 88);
    l.featherEdge = Rgb(236, 248, 255);
    l.rank[0] = Rgb(232, 48, 48);
    l.rank[1] = Rgb(200, 208, 224);
    l.rank[2] = Rgb(64, 96, 240);
    l.spareMount[0] = Rgb(112, 128, 56);
    l.spareWing[0] = Rgb(72, 88, 40);
    l.spareMount[1] = Rgb(120, 96, 168);
    l.spareWing[1] = Rgb(80, 60, 128);
    l.egg = Rgb(236, 236, 236);
    l.eggShade = Rgb(168, 176, 196);
    l.eggSpot = Rgb(72, 160, 96);
    l.hatch[0] = Rgb(200, 208, 224);
    l.hatch[1] = Rgb(64, 96, 240);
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
    l.enemyMount = Rgb(148, 100, 60);
    l.enemyWing = Rgb(104, 64, 40);
    // Lacquered plates and gilt trim: the other set's champion is another
    // knight at a glance, not the same one in new paint.
    l.helmet = Rgb(200, 64, 48);
    l.helmetShade = Rgb(120, 32, 32);
    l.trim = Rgb(248, 204, 88);
    l.leather = Rgb(64, 40, 72);
    l.featherLine = Rgb(88, 32, 24);
    l.featherEdge = Rgb(255, 236, 176);
    l.rank[0] = Rgb(88, 184, 64);
    l.rank[1] = Rgb(236, 140, 200);
    l.rank[2] = Rgb(132, 104, 168);  // smoky violet: dark in mood, 3:1 on black
    l.spareMount[0] = Rgb(148, 100, 60);
    l.spareWing[0] = Rgb(104, 64, 40);
    l.spareMount[1] = Rgb(80, 120, 112);
    l.spareWing[1] = Rgb(48, 84, 80);
    l.egg = Rgb(244, 224, 176);
    l.eggShade = Rgb(188, 148, 96);
    l.eggSpot = Rgb(168, 72, 48);
    l.hatch[0] = Rgb(236, 140, 200);
    l.hatch[1] = Rgb(132, 104, 168);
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
  return l;
}

}  // namespace gen
