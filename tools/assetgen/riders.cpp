// Riders on their flying mounts, the riderless mounts and the hatchlings.
// Every pose is put together from a few parts drawn facing right as text
// grids (mount, legs, wing, rider); the left-facing frames are mirrors.
//
// Letters: K outline, A mount (a its shade), B wing (b feather lines, F the
// lit leading edge), C rider's suit (c its shade), S skin, V visor, Y beak
// and legs, L lance, T lance tip, P plume, D dust, W eye; the player's kit:
// H helmet (h its shade), R shield rim and trim, O belt and boots, E
// gauntlet. Shades are only letters: every collision mask comes from the
// shape, which the letters never change.
#include <cmath>

#include "assetgen.h"

namespace gen {
namespace {

enum class Legs { Stand, Walk1, Walk2, Walk3, Walk4, Skid, Tucked };
enum class Wing { Folded, Up, Down };

struct Pose {
  Legs legs = Legs::Stand;
  Wing wing = Wing::Folded;
};

// Sprite rows 8..18: head, neck and body with the folded wing.
const Grid kMountBody = {
    "..........KKK...",  //
    ".........KAAAK..",  //
    ".........KAAWKK.",  //
    ".........KAAAYYY",  //
    "..........KAAK..",  //
    ".KK.KKKKKKKAAK..",  //
    "KAAKAAAAAAAAAK..",  //
    "KAAFFFFFFFAAK...",  //
    ".KABBbBBbBBAK...",  //
    "..KAbBBbBBAAK...",  //
    "...KKaaaaaaK....",  //
};
constexpr int kMountBodyRow = 8;

// Sprite rows 19..23; the feet rest on row 23.
const Grid& LegsGrid(Legs legs) {
  static const Grid stand = {
      "....KY...KY.....",  //
      "....KY...KY.....",  //
      "....KY...KY.....",  //
      "....KY...KY.....",  //
      "....KYYY.KYYY...",  //
  };
  static const Grid walk1 = {
      "....KY...KY.....",  //
      "...KY.....KY....",  //
      "...KY.....KY....",  //
      "..KY.......KY...",  //
      "..KYYY.....KYYY.",  //
  };
  static const Grid walk2 = {
      "....KY..KY......",  //
      "....KY..KYYY....",  //
      "....KY....KYY...",  //
      "....KY..........",  //
      "....KYYY........",  //
  };
  static const Grid walk3 = {
      ".....KY.KY......",  //
      "....KY...KY.....",  //
      "...KY.....KY....",  //
      "...KY.....KY....",  //
      "..KYYY....KYYY..",  //
  };
  static const Grid walk4 = {
      ".....KY.KY......",  //
      "...KYY..KY......",  //
      "..KYY...KY......",  //
      "........KY......",  //
      "........KYYY....",  //
  };
  static const Grid skid = {
      "......KY..KY....",  //
      ".......KY..KY...",  //
      "D.......KY..KY..",  //
      ".D.D.....KY..KY.",  //
      "DDD.D....KYYYKYY",  //
  };
  static const Grid tucked = {
      "..KYYK..........",  //
      ".KYYK...........",  //
  };
  switch (legs) {
    case Legs::Walk1:
      return walk1;
    case Legs::Walk2:
      return walk2;
    case Legs::Walk3:
      return walk3;
    case Legs::Walk4:
      return walk4;
    case Legs::Skid:
      return skid;
    case Legs::Tucked:
      return tucked;
    default:
      return stand;
  }
}

// The raised wing of a beat, over the rider's back (sprite rows 1..14).
const Grid kWingUpTall = {
    "K...............",  //
    "KK..............",  //
    "KFK.............",  //
    "KBFK............",  //
    ".KbFK...........",  //
    ".KBbFK..........",  //
    "..KBBFK.........",  //
    "..KbBBFK........",  //
    "...KBbBFK.......",  //
    "...KbBBbFK......",  //
    "....KBbBBFK.....",  //
    "....KbBBbBFK....",  //
    ".....KKBbBFK....",  //
    ".......KKKK.....",  //
};
// The same beat for a mount without a rider: it must fit in 16 rows.
const Grid kWingUpShort = {
    "KK..............",  //
    "KFK.............",  //
    "KBFK............",  //
    ".KbFK...........",  //
    ".KBbFKK.........",  //
    "..KbBBFFK.......",  //
    "...KBbBBFK......",  //
    "....KbBBbFK.....",  //
    ".....KKKKKK.....",  //
};
// The wing spread down in a glide (sprite rows 14..20).
const Grid kWingDown = {
    "...KKKKKKK......",  //
    "..KFFFFFFFK.....",  //
    ".KBBBBBBBK......",  //
    "KBbBBbBBK.......",  //
    "KbBBbBKK........",  //
    "KBbKKK..........",  //
    "KK..............",  //
};

// The player's rider: plumed helmet, kite shield, gauntlet on the couched
// lance, belt and boots (sprite rows 0..15). Both sets' riders fill the
// same shape; the other set's wears lacquered plates with gilt trim and a
// round shield.
const Grid kPlayerRider = {
    "..PPPKKK........",  //
    ".P..KHHhK.......",  //
    "....KHhVVK......",  //
    "....KhhSSK......",  //
    ".....KhhK.......",  //
    "....KCCCCK......",  //
    "...KRRCChK......",  //
    "...KRHCELLLLLLLT",  //
    "...KRhCCK.......",  //
    "....KRCCK.......",  //
    "....KOOOK.......",  //
    "....KCCCCK......",  //
    ".....KCCCK......",  //
    ".....KOCK.......",  //
    ".....KOOK.......",  //
    ".....KKKK.......",  //
};
const Grid kPlayerRiderAlt = {
    "..PPPKKK........",  //
    ".P..KRHHK.......",  //
    "....KHHVVK......",  //
    "....KhhSSK......",  //
    ".....KRRK.......",  //
    "....KHCCHK......",  //
    "...KhRCCCK......",  //
    "...KRCRELLLLLLLT",  //
    "...KhRCCK.......",  //
    "....KCCCK.......",  //
    "....KOOOK.......",  //
    "....KCHCCK......",  //
    ".....KCHCK......",  //
    ".....KhCK.......",  //
    ".....KhhK.......",  //
    ".....KKKK.......",  //
};
// Enemy riders: no plume or shield, and each rank its own build, so a rank
// reads by its outline at play size before its colour: the bounder light
// and upright under a spike, a buckler on its arm and a short lance; the
// hunter leaning into a
// long lance with a pennant, a crest swept far back; the shadow horned, with
// a spiked pauldron and a barbed lance.
const Grid kEnemyRider[3] = {
    {
        "......K.........",  //
        ".....KCK........",  //
        "....KCCVK.......",  //
        "....KCCSSK......",  //
        ".....KcCK.......",  //
        "....KcCCCK......",  //
        "..KKccCCCK......",  //
        ".KCCKcCCSLLLLLT.",  //
        "KCccCKCCK.......",  //
        "KCccCKCCK.......",  //
        ".KCCKcCCK.......",  //
        "..KK.KcCK.......",  //
        ".....KcCCK......",  //
        ".....KcCK.......",  //
        ".....KccK.......",  //
        ".....KKKK.......",  //
    },
    {
        "KKKK............",  //
        "KCCCKK..........",  //
        ".KKCCCKK........",  //
        "...KKCCVK.......",  //
        "....KCCSSK......",  //
        "....KcCCK.......",  //
        "...KccCCCK......",  //
        "...KcCCSLLLLLLLT",  //
        "...KcCCCKKCCCK..",  //
        "....KcCCKKCCK...",  //
        "....KcCCKKCK....",  //
        "....KccCCK......",  //
        ".....KcCCK......",  //
        ".....KcCK.......",  //
        ".....KccK.......",  //
        ".....KKKK.......",  //
    },
    {
        "..K.....K.......",  //
        "..KK...KK.......",  //
        "...KKKKKK.......",  //
        "....KCCVK.......",  //
        "....KCCSSK......",  //
        ".KK.KcCK........",  //
        "KCCKKcCCCK......",  //
        "KcCCccCCSLLLLLLT",  //
        ".KKKcCCCK.....TK",  //
        "...KcCCCK.......",  //
        "....KcCCK.......",  //
        "....KccCCK......",  //
        ".....KcCCK......",  //
        ".....KcCK.......",  //
        ".....KccK.......",  //
        ".....KKKK.......",  //
    },
};

// Each rank's mount carries itself its own way (sprite rows 8..13, over the
// common body): the bounder's head high on a long neck, beak open; the
// hunter's thrust forward and low at the charge; the shadow's hunched under
// a spiked crest with a hooked beak.
const Grid kRankMountNeck[3] = {
    {
        "..........KKK...",  //
        ".........KAAWKK.",  //
        ".........KAAAYYY",  //
        "..........KAAKYY",  //
        "..........KAAK..",  //
        ".KK.KKKKKKKAAK..",  //
    },
    {
        "................",  //
        "................",  //
        "..........KKKK..",  //
        ".........KAAAWKK",  //
        "........KAAAAYYY",  //
        ".KK.KKKKKAAAK...",  //
    },
    {
        "........K.K.K...",  //
        ".........KAAAK..",  //
        "........KAAWAKK.",  //
        "........KAAAAYYK",  //
        ".........KAAKYK.",  //
        ".KK.KKKKKKAAK...",  //
    },
};
Grid RankMountBody(int rank) {
  Grid g = kRankMountNeck[rank];
  g.insert(g.end(), kMountBody.begin() + 6, kMountBody.end());
  return g;
}

struct Colours {
  uint32_t mount, wing, suit;
};

// `keyed`: the mount, wing and suit are key colours the colour screen
// replaces exactly, so they get no shade of their own (their shade letters
// map to the same key); the kit's fixed colours give the detail instead.
Pal RiderPal(const Look& look, const Colours& c, bool keyed) {
  Pal p{{'K', look.outline},  {'A', c.mount},          {'B', c.wing},    {'C', c.suit},
        {'S', look.skin},     {'V', look.visor},       {'Y', look.beak}, {'L', look.lance},
        {'T', look.lanceTip}, {'P', look.plume},       {'D', look.dust}, {'W', look.eye},
        {'H', look.helmet},   {'h', look.helmetShade}, {'R', look.trim}, {'O', look.leather},
        {'E', look.helmet}};
  if (keyed) {
    p['a'] = c.mount;
    p['c'] = c.suit;
    p['b'] = look.featherLine;
    p['F'] = look.featherEdge;
  } else {
    p['a'] = Shade(c.mount, 0.72f);
    p['c'] = Shade(c.suit, 0.72f);
    p['b'] = Shade(c.wing, 0.62f);
    p['F'] = Mix(c.wing, Rgb(255, 255, 255), 0.4f);
  }
  return p;
}

// One 16 x 24 frame facing right. `rider` may be null for a lone mount.
Canvas Compose(const Pose& pose, const Pal& pal, const Grid* rider, bool shortWing,
               const Grid& body = kMountBody) {
  Canvas c(16, 24);
  c.Draw(0, kMountBodyRow, body, pal);
  c.Draw(0, 19, LegsGrid(pose.legs), pal);
  // A skidding rider leans back against the slide.
  if (rider) c.Draw(pose.legs == Legs::Skid ? -1 : 0, 0, *rider, pal);
  if (pose.wing == Wing::Down) c.Draw(0, 14, kWingDown, pal);
  if (pose.wing == Wing::Up && rider) c.Draw(0, 1, kWingUpTall, pal);
  if (pose.wing == Wing::Up && !rider) c.Draw(0, shortWing ? 8 : 1, kWingUpShort, pal);
  return c;
}

const Pose kStand{Legs::Stand, Wing::Folded};
const Pose kWalk[4] = {{Legs::Walk1, Wing::Folded},
                       {Legs::Walk2, Wing::Folded},
                       {Legs::Walk3, Wing::Folded},
                       {Legs::Walk4, Wing::Folded}};
const Pose kSkid{Legs::Skid, Wing::Folded};
const Pose kBeat{Legs::Tucked, Wing::Up};
const Pose kGlide{Legs::Tucked, Wing::Down};

// A light band sweeping up the rider while it waits on a pad.
Canvas Shimmer(const Canvas& base, int phase) {
  Canvas c = base;
  int centre = 22 - phase * 7;
  for (int y = 0; y < c.H(); ++y) {
    int d = std::abs(y - centre);
    if (d > 2) continue;
    float k = d == 0 ? 0.7f : d == 1 ? 0.45f : 0.2f;
    for (int x = 0; x < c.W(); ++x) {
      uint32_t p = c.Get(x, y);
      if (AlphaOf(p) == 0) continue;
      c.Set(x, y, Mix(p, 0xffffffff, k));
    }
  }
  return c;
}

}  // namespace

Sheet RiderMaster(const Look& look, int player) {
  // Player 1: the second key colour is the wing and the third the suit;
  // player 2's master swaps them, matching the swapped colour slots.
  Colours col = player == 1 ? Colours{pictures::Key1, pictures::Key2, pictures::Key3}
                            : Colours{pictures::Key1, pictures::Key3, pictures::Key2};
  Look kit = look;
  if (player == 2) {
    kit.helmet = look.helmet2;
    kit.helmetShade = look.helmetShade2;
    kit.plume = look.plume2;
    kit.trim = look.trim2;
  }
  Pal pal = RiderPal(kit, col, true);
  const Grid* rider = look.alt ? &kPlayerRiderAlt : &kPlayerRider;
  auto frame = [&](const Pose& p) { return Compose(p, pal, rider, false); };
  Canvas right[6] = {frame(kStand),   frame(kWalk[0]), frame(kWalk[1]),
                     frame(kWalk[2]), frame(kWalk[3]), frame(kSkid)};
  std::vector<Canvas> f;
  for (auto& c : right) f.push_back(c.Mirrored());  // 0..5 facing left
  for (auto& c : right) f.push_back(c);             // 6..11 facing right
  Canvas beat = frame(kBeat), glide = frame(kGlide);
  f.push_back(beat.Mirrored());
  f.push_back(glide.Mirrored());
  f.push_back(beat);
  f.push_back(glide);
  for (int i = 0; i < 4; ++i) f.push_back(Shimmer(right[0], i));  // 16..19 on the pad
  return MakeSheet(f);
}

Canvas RiderSwatch(const Sheet& master) {
  // The rider standing, at the size the play scale shows it (16 x 2.3 by
  // 24 x 2), so the colour screen previews it as it will look in play.
  return master.Frame(6).Resized(pictures::RiderPalMaster[0].W, pictures::RiderPalMaster[0].H);
}

Canvas RecolourRider(const Canvas& master, int player, uint32_t c1, uint32_t c2, uint32_t c3) {
  Canvas out = master;
  uint32_t to2 = player == 1 ? c2 : c3;  // what the second key colour becomes
  uint32_t to3 = player == 1 ? c3 : c2;
  for (int y = 0; y < out.H(); ++y)
    for (int x = 0; x < out.W(); ++x) {
      uint32_t p = out.Get(x, y);
      if (p == pictures::Key1)
        out.Set(x, y, c1);
      else if (p == pictures::Key2)
        out.Set(x, y, to2);
      else if (p == pictures::Key3)
        out.Set(x, y, to3);
    }
  return out;
}

Sheet EnemySheet(const Look& look, int rank) {
  Pal pal = RiderPal(look, {look.rankMount[rank], look.rankWing[rank], look.rank[rank]}, false);
  const Grid& rider = kEnemyRider[rank];
  Grid mount = RankMountBody(rank);
  auto frame = [&](const Pose& p) { return Compose(p, pal, &rider, false, mount); };
  Canvas right[5] = {frame(kStand), frame(kWalk[0]), frame(kWalk[1]), frame(kWalk[2]),
                     frame(kWalk[3])};
  std::vector<Canvas> f;
  for (auto& c : right) f.push_back(c.Mirrored());  // 0..4 facing left
  for (auto& c : right) f.push_back(c);             // 5..9 facing right
  Canvas beat = frame(kBeat), glide = frame(kGlide);
  f.push_back(beat.Mirrored());
  f.push_back(glide.Mirrored());
  f.push_back(beat);
  f.push_back(glide);
  return MakeSheet(f);
}

Sheet MountSheet(const Look& look, int rank) {
  int i = rank == 2 ? 1 : 0;
  Pal pal = RiderPal(look, {look.spareMount[i], look.spareWing[i], look.spareMount[i]}, false);
  // A mount alone: the lower 16 rows of a rider frame, without the rider.
  auto frame = [&](const Pose& p) { return Compose(p, pal, nullptr, true).Crop(0, 8, 16, 16); };
  std::vector<Canvas> right;
  for (auto& p : kWalk) right.push_back(frame(p));
  std::vector<Canvas> f;
  for (auto& c : right) f.push_back(c.Mirrored());  // 0..3 walking left
  for (auto& c : right) f.push_back(c);             // 4..7 walking right
  Canvas beat = frame(kBeat), glide = frame(kGlide);
  f.push_back(beat.Mirrored());
  f.push_back(glide.Mirrored());
  f.push_back(beat);
  f.push_back(glide);
  return MakeSheet(f);
}

Sheet HatchedSheet(const Look& look) {
  // A little rider fresh out of its egg, waving for its mount: a stout body
  // in its rank's armour under a round helmet, boots planted apart, one arm
  // waving, then both. Big head and short limbs read as young at play size.
  static const Grid armsDown = {
      "..KKKK..",  //
      ".KCCCCK.",  //
      ".KCCVVK.",  //
      ".KcCSSK.",  //
      "..KKKK..",  //
      ".KCCCCK.",  //
      "KSKCCcKK",  //
      "KSKCCcKS",  //
      ".KKCCcKK",  //
      "..KcCcK.",  //
      ".KCcKCCK",  //
      ".KCK.KCK",  //
      "KOOK.KOK",  //
      "KKKK.KKK",  //
  };
  static const Grid armsUp = {
      "..KKKK.K",  //
      ".KCCCCKS",  //
      ".KCCVVKS",  //
      ".KcCSSKK",  //
      "KKKKKKCK",  //
      "KSKCCCCK",  //
      "KSKCCcK.",  //
      ".KKCCcK.",  //
      "..KCCcK.",  //
      "..KcCcK.",  //
      ".KCcKCCK",  //
      ".KCK.KCK",  //
      "KOOK.KOK",  //
      "KKKK.KKK",  //
  };
  std::vector<Canvas> f;
  for (int rank = 0; rank < 2; ++rank) {
    Pal pal{{'K', look.outline}, {'C', look.hatch[rank]}, {'c', Shade(look.hatch[rank], 0.72f)},
            {'S', look.skin},    {'V', look.visor},       {'O', look.leather}};
    for (const Grid* g : {&armsDown, &armsUp}) {
      Canvas c(8, 14);
      c.Draw(0, 0, *g, pal);
      f.push_back(c);
    }
  }
  return MakeSheet(f);
}

}  // namespace gen
