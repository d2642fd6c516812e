/*
 * Builds two digests of the program's state from one Hasher each: GameDigest feeds in the clock,
 * the front end's flow and high-score table, and the play state, and FullDigest starts from that
 * value and adds everything drawn only for looks. Values are added in a fixed order, so two runs
 * agree only when they fill the same fields in the same order.
 */
#include "shell/digest.h"

#include <string>

#include "common/flow.h"
#include "common/looks.h"
#include "persist/hiscore.h"
#include "platform/system.h"
#include "present/decor.h"
#include "present/particles.h"
#include "present/stars.h"
#include "world/digest.h"
#include "world/game.h"

namespace {

void AddParticle(Hasher& h, const Part& p) {
  h.Add(p.X).Add(p.Y).Add(p.A).Add(p.ID).Add(p.R).Add(p.S).Add(p.C).Add(p.Alp).Add(p.D);
  h.Add(p.HC).Add(p.HC2).Add(p.C2).Add(p.S2).Add(p.T).Add(p.F).Add(p.YI).Add(p.Iner).Add(p.Rot);
}

void AddFrontEnd(Hasher& h) {
  h.Add(Flow.InMenu).Add(Flow.MenuScreen).Add(Flow.MenuCursor).Add(Flow.MenuPlayer);
  h.Add(Flow.ColorSlot).Add(Flow.SelX).Add(Flow.SelY).Add(Flow.PickedColor).Add(Flow.ShowNetBoard);
  h.Add(Flow.CheatOn).Add(Flow.PracticeOn).Add(Flow.ReturnGuard).Text(Flow.CheatInput);
  h.Add(Flow.VertLatch1).Add(Flow.HorzLatch1).Add(Flow.VertLatch2).Add(Flow.HorzLatch2);
  h.Add(Flow.NetScroll).Text(Flow.EntryName).Add(Flow.EntryLetter).Add(Flow.EntryRank);
  h.Add(Flow.HiMarkA).Add(Flow.HiMarkB).Add(HiTable.HiScores).Add(HiTable.HiQualify);
  // The table's names go in as text, row by row.
  for (const std::string& name : HiTable.HiNames) h.Text(name);
}

}  // namespace

uint64_t GameDigest() {
  Hasher h;
  AddClock(h);
  AddFrontEnd(h);
  AddPlay(h);
  return h.Value();
}

uint64_t FullDigest() {
  Hasher h;
  h.Add(GameDigest());
  for (Obj& o : Objects.ObjList.Each()) {
    // Only embers here: the digest.h comment leaves them out of GameDigest, and the other objects
    // already count through it.
    if (o.ID == Obj::kEmber) AddObject(h, o);
  }
  // The counts go in ahead of the particle list, so a difference in how many there are shows up
  // even before the items are compared.
  h.Add(Objects.ObjCount).Add(Particles.PartCount);
  for (Part& p : Particles.PartList.Each()) AddParticle(h, p);
  for (const Star& s : StarField)
    h.Add(s.x).Add(s.y).Add(s.xPos).Add(s.yPos).Add(s.zPos).Add(s.fade);
  h.Add(Decor.ChampFrame).Add(Decor.ChampAnimTime).Add(Decor.BorderPhase).Add(Decor.BorderTime);
  h.Add(Flow.AxisAngle);
  h.Add(Flow.FpsTimer).Add(Flow.FpsCount).Add(Flow.FpsShown).Add(Flow.StarSpeed);
  // How the game is shown: a window or the full screen, the filter, the CRT
  // level, the debug view.
  h.Add(Flow.Windowed).Add(Flow.FilterInUse).Add(Flow.CrtLevel).Add(Flow.DebugMode);
  h.Add(Arena.ShakeDir);
  h.Add(Random.Cosmetic.state).Add(LooksState());
  return h.Value();
}
