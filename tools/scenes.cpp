// scenes OUTDIR: pictures of the arena as a player sees it, for judging the
// art in play rather than on the contact sheet. Run from the game folder.
// For each graphics set and stage set it poses both players, every rank
// standing and flying across a ledge, eggs whole, about to hatch and
// cracking, and both hatchlings, and writes:
//   <set>_<stage>.png          the scene without the CRT look
//   <set>_<stage>_crt1.png     the same at the default CRT level
//   <set>_lava_crt<L>.png      the lava scene at every CRT level 0..4
//   <set>_<stage>_zoom.png     the middle of the scene, twice as large
// Nothing is stepped: the scene is drawn as posed.
#include <cstdio>
#include <string>

#include "common/flow.h"
#include "common/settings.h"
#include "common/units.h"
#include "platform/platform.h"
#include "present/present.h"
#include "shell/headless.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/object.h"

namespace {

Obj* Add(float lx, float ly, int c, int kind, int d, int e) {
  Obj* o = Obj::Create(lx * ScaleX, ly * ScaleY, c, kind, d, e);
  Objects.ObjList.Append(o);
  return o;
}

// An enemy rider of a rank, at a logical spot, in a frame of its sheet.
void Enemy(float lx, float ly, int rank, int frame) {
  Obj* o = Add(lx, ly, rank, Obj::kEnemyRider, 1, 0);
  o->F = frame;
}

void Pose() {
  Objects.ObjList.Clear();
  Game.TwoPlayers = 1;
  Game.PlayersEntered = 1;
  Game.Scores[0] = 48250;
  Game.Scores[1] = 1207500;
  Game.Lives[0] = 3;
  Game.Lives[1] = 7;
  const float pos[2][3] = {{8, 97, 6}, {120, 49, 0}};  // x, y, frame
  for (int p = 0; p < 2; ++p) {
    Spawn.RespawnState[p] = 0;
    Game.PlayerOut[p] = 0;
    Rider.X[p] = pos[p][0] * ScaleX;
    Rider.Y[p] = pos[p][1] * ScaleY;
    Rider.F[p] = static_cast<int>(pos[p][2]);
  }
  // Standing on ledges, then flying with their helmets across a ledge.
  Enemy(96, 113, 0, 5);
  Enemy(192, 89, 1, 0);
  Enemy(140, 165, 2, 5);
  Enemy(22, 60, 0, 13);
  Enemy(146, 131, 1, 10);
  Enemy(232, 116, 2, 11);
  // Eggs laid on the ledges: whole, about to hatch, cracking; hatchlings.
  int now = GameClock();
  Obj* whole = Add(64, 181.5f, -1, Obj::kEgg, 90, 1);
  whole->C2 = 100000;
  Obj* soon = Add(144, 181.5f, -1, Obj::kEgg, 91, 1);
  soon->C2 = 400;
  soon->T = now - 100;
  Obj* cracking = Add(120.5f, 129.5f, -1, Obj::kEgg, 92, 2);
  cracking->A = 1;
  cracking->F = 2;
  for (int rank = 1; rank <= 2; ++rank) {
    Obj* h = Add(rank == 1 ? 88.0f : 136.0f, 65.5f - 6, -1, Obj::kEgg, 92 + rank, rank);
    h->A = 2;
  }
}

bool Shoot(const std::string& path, int crt, bool zoom) {
  plat::Cls();
  DrawGame();
  if (crt > 0) {  // as the shell draws it
    plat::SetAlpha(crt * 0.25f);
    plat::SetScale(0.368f, 0.3735f);
    plat::SetColor(255, 255, 255);
    plat::SetBlend(plat::ALPHABLEND);
    plat::DrawImage(CrtImage.get(), 0, 0, 0);
    plat::SetAlpha(1.0f);
  }
  plat::Pixmap picture;
  plat::ReadPixels(0, 0, 588, 448, picture);
  plat::Cls();
  if (zoom) {  // the middle third, each pixel made four
    plat::Pixmap big;
    big.Resize(588, 448);
    for (int y = 0; y < 448; ++y)
      for (int x = 0; x < 588; ++x) big.Write(x, y, picture.Read(147 + x / 2, 112 + y / 2));
    picture = big;
  }
  bool ok = plat::SavePixmap(picture, path, 6);
  if (!ok) std::fprintf(stderr, "scenes: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scenes OUTDIR (run in the game folder)\n");
    return 2;
  }
  std::string out = argv[1];
  HeadlessGame game;
  StartQuietGame();
  const char* stages[4] = {"lava", "ice", "water", "space"};
  const int frames[4] = {0, 2, 6, 10};
  bool ok = true;
  for (int set = 0; set < 2; ++set) {
    Settings.GfxSet = set;
    LoadGraphics(Flow.FilterInUse, true);
    std::string name = out + "/" + (set ? "set2_" : "set1_");
    for (int s = 0; s < 4; ++s) {
      Arena.WorldFrame = frames[s];
      Pose();
      std::string base = name + stages[s];
      ok = Shoot(base + ".png", 0, false) && ok;
      ok = Shoot(base + "_crt1.png", 1, false) && ok;
      ok = Shoot(base + "_zoom.png", 0, true) && ok;
      if (s == 0)
        for (int crt = 2; crt <= 4; ++crt)
          ok = Shoot(base + "_crt" + std::to_string(crt) + ".png", crt, false) && ok;
    }
  }
  return ok ? 0 : 1;
}
