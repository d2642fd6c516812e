// The art's rules (ART.md), measured on the pictures as they are written:
// riders and creatures must read on the black arena, ranks must differ in
// outline, every cycle must move, the pterodactyl must be mostly wing, and
// both sets must collide alike.
#include <algorithm>
#include <cmath>
#include <map>

#include "assetgen.h"

namespace gen {
namespace {

double Linear(int v) {
  double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t c) {
  return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

double RatioOnBlack(double luminance) {
  return (luminance + 0.05) / 0.05;
}

bool Solid(uint32_t c) {
  return AlphaOf(c) >= 128;  // what the game's collision counts as solid
}

// Pixels whose solidity differs between two frames of one size.
int ShapeDifference(const Canvas& a, const Canvas& b) {
  int n = 0;
  for (int y = 0; y < a.H(); ++y)
    for (int x = 0; x < a.W(); ++x) n += Solid(a.Get(x, y)) != Solid(b.Get(x, y));
  return n;
}

const Sheet* Find(const std::vector<Picture>& pictures, const pictures::Picture& file) {
  for (const Picture& p : pictures)
    if (p.file == &file) return &p.sheet;
  return nullptr;
}

// The figure pictures, and how many rows from the top hold what the player
// must see first: the rider above its mount (its lance and helmet), or the
// whole creature.
struct Measured {
  const pictures::Picture* file;
  int toneRows;
};
const Measured kFigures[] = {
    {&pictures::Rider[0], 8}, {&pictures::Rider[1], 8}, {&pictures::Bounder, 8},
    {&pictures::Hunter, 8},   {&pictures::Shadow, 8},   {&pictures::Mount, 16},
    {&pictures::Mounts, 16},  {&pictures::Hatched, 14}, {&pictures::Pter, 16},
    {&pictures::Gold, 16},
};

// Frames of each moving cycle, in play order: [file, first, count, ring].
struct Cycle {
  const pictures::Picture* file;
  std::vector<int> frames;
  const char* action;
};
const Cycle kCycles[] = {
    {&pictures::Rider[0], {7, 8, 9, 10}, "walk"}, {&pictures::Rider[0], {14, 15}, "flap"},
    {&pictures::Bounder, {6, 7, 8, 9}, "walk"},   {&pictures::Bounder, {12, 13}, "flap"},
    {&pictures::Mount, {4, 5, 6, 7}, "walk"},     {&pictures::Mount, {10, 11}, "flap"},
    {&pictures::Hatched, {0, 1}, "wave"},         {&pictures::Pter, {0, 1, 2, 3}, "beat"},
};
constexpr int kMinCycleChange = 4;  // outline pixels that move between frames

// The commonest colour of a frame's top rows, leaving out the outline and the
// lance every rider shares: what the player reads a rider by.
uint32_t MainColour(const Look& look, const Canvas& c, int rows) {
  std::map<uint32_t, int> count;
  for (int y = 0; y < std::min(rows, c.H()); ++y)
    for (int x = 0; x < c.W(); ++x) {
      uint32_t p = c.Get(x, y);
      if (Solid(p) && p != look.outline && p != look.lance && p != look.lanceTip) ++count[p];
    }
  auto main = std::max_element(count.begin(), count.end(),
                               [](auto& a, auto& b) { return a.second < b.second; });
  return main == count.end() ? 0 : main->first;
}

double Contrast(uint32_t a, uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A frame's solid shape as the play scale shows it: each screen pixel takes
// the sprite pixel under its centre, as the game draws it unfiltered.
std::vector<bool> AtPlaySize(const Canvas& c, int* w, int* h) {
  *w = int(c.W() * kScaleX + 0.5);
  *h = int(c.H() * kScaleY + 0.5);
  std::vector<bool> out(size_t(*w) * *h);
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x)
      out[size_t(y) * *w + x] = Solid(c.Get(int((x + 0.5) / kScaleX), int((y + 0.5) / kScaleY)));
  return out;
}

// How much two frames' silhouettes differ at play size: the screen pixels
// solid in one and not the other, in percent of those solid in either.
double SilhouetteDifference(const Canvas& a, const Canvas& b) {
  int w, h;
  std::vector<bool> sa = AtPlaySize(a, &w, &h), sb = AtPlaySize(b, &w, &h);
  int differ = 0, either = 0;
  for (size_t i = 0; i < sa.size(); ++i) {
    differ += sa[i] != sb[i];
    either += sa[i] || sb[i];
  }
  return either ? 100.0 * differ / either : 0;
}

}  // namespace

double ContrastOnBlack(uint32_t c) {
  return RatioOnBlack(Luminance(c));
}

double RelativeLuminance(uint32_t c) {
  return Luminance(c);
}

uint32_t DimTo(uint32_t c, double luminance) {
  double l = Luminance(c);
  if (l <= luminance) return c;
  // Scaled in linear light, so the hue stays.
  double k = luminance / l;
  auto channel = [&](int v) {
    double lin = Linear(v) * k;
    double s = lin <= 0.0031308 ? lin * 12.92 : 1.055 * std::pow(lin, 1 / 2.4) - 0.055;
    return int(std::floor(s * 255));
  };
  return Argb(AlphaOf(c), channel(RedOf(c)), channel(GreenOf(c)), channel(BlueOf(c)));
}

std::vector<ArtFigures> CheckFigures(const Look& look, const std::vector<Picture>& pictures,
                                     std::vector<std::string>* bad) {
  std::string dir = look.alt ? "gfx/jpn/" : "gfx/";
  std::vector<ArtFigures> figures;
  for (const Measured& m : kFigures) {
    const Sheet* s = Find(pictures, *m.file);
    if (!s) continue;
    // The outline, the lance and its tip are the same on every rider: what
    // sets one apart on black is the colour inside. The main colour is
    // taken frame by frame and the darkest counts, so one dark rank in a
    // sheet or a dark wing over the rider cannot hide behind the rest.
    double sum = 0, tone = 0;
    int inside = 0;
    for (int f = 0; f < s->frames; ++f) {
      Canvas c = s->Frame(f);
      std::map<uint32_t, int> count;
      for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
          uint32_t p = c.Get(x, y);
          if (!Solid(p) || p == look.outline) continue;
          sum += Luminance(p);
          ++inside;
          if (y < m.toneRows && p != look.lance && p != look.lanceTip) ++count[p];
        }
      auto main = std::max_element(count.begin(), count.end(),
                                   [](auto& a, auto& b) { return a.second < b.second; });
      double t = main == count.end() ? 1 : ContrastOnBlack(main->first);
      tone = f == 0 ? t : std::min(tone, t);
    }
    ArtFigures a;
    a.file = dir + m.file->File;
    a.tone = tone;
    a.body = inside ? RatioOnBlack(sum / inside) : 1;
    if (a.tone < kMinToneContrast)
      bad->push_back(a.file + ": its main colour is " + std::to_string(a.tone) +
                     ":1 on black, the rule is 3:1");
    if (a.body < kMinBodyContrast)
      bad->push_back(a.file + ": its body is " + std::to_string(a.body) +
                     ":1 on black, the rule is 3:1");
    figures.push_back(a);
  }

  // Ranks differ in outline, not only in colour: the riders standing.
  const std::pair<const pictures::Picture*, int> standing[] = {{&pictures::Rider[0], 6},
                                                               {&pictures::Bounder, 5},
                                                               {&pictures::Hunter, 5},
                                                               {&pictures::Shadow, 5}};
  for (size_t i = 0; i < std::size(standing); ++i)
    for (size_t j = i + 1; j < std::size(standing); ++j) {
      const Sheet* a = Find(pictures, *standing[i].first);
      const Sheet* b = Find(pictures, *standing[j].first);
      if (a && b && ShapeDifference(a->Frame(standing[i].second), b->Frame(standing[j].second)) < 3)
        bad->push_back(dir + standing[i].first->File + " and " + standing[j].first->File +
                       " stand in the same outline");
    }

  // Every cycle moves from frame to frame, so it reads as its action.
  for (const Cycle& cy : kCycles) {
    const Sheet* s = Find(pictures, *cy.file);
    if (!s) continue;
    for (size_t i = 0; i < cy.frames.size(); ++i) {
      int a = cy.frames[i], b = cy.frames[(i + 1) % cy.frames.size()];
      if (ShapeDifference(s->Frame(a), s->Frame(b)) < kMinCycleChange)
        bad->push_back(dir + cy.file->File + ": " + cy.action + " frames " + std::to_string(a) +
                       " and " + std::to_string(b) + " barely differ");
    }
  }

  // The pterodactyl is mostly wing, and its beat sweeps the frame's height.
  for (bool gold : {false, true}) {
    const Sheet* s = Find(pictures, gold ? pictures::Gold : pictures::Pter);
    if (!s) continue;
    uint32_t body = gold ? look.goldBody : look.pterBody;
    uint32_t belly = gold ? look.goldBelly : look.pterBelly;
    Canvas level = s->Frame(1);
    int bodyPixels = 0, wingPixels = 0;
    for (int y = 0; y < level.H(); ++y)
      for (int x = 0; x < level.W(); ++x) {
        uint32_t p = level.Get(x, y);
        if (!Solid(p) || p == look.outline || p == look.pterEye) continue;
        (p == body || p == belly ? bodyPixels : wingPixels)++;
      }
    double ratio = bodyPixels ? double(wingPixels) / bodyPixels : 0;
    for (ArtFigures& a : figures)
      if (a.file == dir + (gold ? pictures::Gold : pictures::Pter).File) a.wings = ratio;
    if (ratio < kMinPterWingToBody)
      bad->push_back(dir + (gold ? "gold.png" : "pter.png") + ": wings " + std::to_string(ratio) +
                     " times the body, the rule is 1.5");
    auto rows = [](const Canvas& c, bool top) {
      for (int k = 0; k < c.H(); ++k) {
        int y = top ? k : c.H() - 1 - k;
        for (int x = 0; x < c.W(); ++x)
          if (Solid(c.Get(x, y))) return y;
      }
      return top ? c.H() : -1;
    };
    int sweep = rows(s->Frame(2), false) - rows(s->Frame(0), true);
    if (sweep < 12)
      bad->push_back(dir + (gold ? "gold.png" : "pter.png") + ": its beat sweeps " +
                     std::to_string(sweep) + " rows, the rule is 12");
  }
  return figures;
}

RankFigures CheckRanks(const Look& look, const std::vector<Picture>& pictures,
                       std::vector<std::string>* bad) {
  RankFigures r;
  std::string dir = look.alt ? "gfx/jpn/" : "gfx/";
  const pictures::Picture* ranks[3] = {&pictures::Bounder, &pictures::Hunter, &pictures::Shadow};
  const char* stages[4] = {"lava", "ice", "water", "space"};
  const Sheet* world = Find(pictures, pictures::World);
  for (int k = 0; k < 3; ++k) {
    const Sheet* rank = Find(pictures, *ranks[k]);
    if (!rank || !world) return r;
    // Every main colour the rank shows in any frame (a wing beat can cover
    // its armour), against the colours of every stage's ledges.
    std::vector<uint32_t> mains;
    for (int f = 0; f < rank->frames; ++f) mains.push_back(MainColour(look, rank->Frame(f), 8));
    std::sort(mains.begin(), mains.end());
    mains.erase(std::unique(mains.begin(), mains.end()), mains.end());
    for (int s = 0; s < 4; ++s) r.ledge[k][s] = 21;
    for (int f = 0; f < world->frames; ++f) {
      int stage = f < 2 ? 0 : f < 6 ? 1 : f < 10 ? 2 : 3;
      std::map<uint32_t, int> count;
      int total = 0;
      Canvas frame = world->Frame(f);  // held: the loop reads its pixels
      for (uint32_t p : frame.Pixels())
        if (Solid(p)) ++count[p], ++total;
      // How the ledges stand from the rank's colour, by area: the figure is
      // what all but the least tenth of their area reaches, so the lit
      // surface line, the pads' glow and a few sparks of light may be as
      // bright as they like.
      for (uint32_t m : mains) {
        std::vector<std::pair<double, int>> ratios;
        for (auto& [colour, n] : count) ratios.push_back({Contrast(m, colour), n});
        std::sort(ratios.begin(), ratios.end());
        int passed = 0;
        for (auto& [ratio, n] : ratios) {
          passed += n;
          if (passed > (1 - kLedgeAreaMeasured) * total) {
            r.ledge[k][stage] = std::min(r.ledge[k][stage], ratio);
            break;
          }
        }
      }
    }
    for (int s = 0; s < 4; ++s)
      if (r.ledge[k][s] < kMinLedgeContrast)
        bad->push_back(dir + ranks[k]->File + ": its main colour stands " +
                       std::to_string(r.ledge[k][s]) + ":1 from the " + stages[s] +
                       " ledges, the rule is 3:1");
  }

  // Silhouettes at play size, pose by pose (standing, beating, gliding, all
  // facing right); the pair's figure is its closest pose.
  const Sheet* sheets[4] = {Find(pictures, pictures::Rider[0]), Find(pictures, *ranks[0]),
                            Find(pictures, *ranks[1]), Find(pictures, *ranks[2])};
  const int poses[4][3] = {{6, 14, 15}, {5, 12, 13}, {5, 12, 13}, {5, 12, 13}};
  const char* names[4] = {"player", "bounder", "hunter", "shadow"};
  int pair = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j, ++pair) {
      if (!sheets[i] || !sheets[j]) continue;
      double least = 100;
      for (int p = 0; p < 3; ++p)
        least = std::min(least, SilhouetteDifference(sheets[i]->Frame(poses[i][p]),
                                                     sheets[j]->Frame(poses[j][p])));
      r.silhouette[pair] = least;
      r.pairs[pair] = std::string(names[i]) + "/" + names[j];
      if (least < kMinSilhouetteDifference)
        bad->push_back(dir + ": the " + r.pairs[pair] + " silhouettes differ by " +
                       std::to_string(least) + "% at play size, the rule is " +
                       std::to_string(int(kMinSilhouetteDifference)) + "%");
    }

  // The two players' riders differ in more than the colours a player picks:
  // their kit (helmet, plume, trim) is their own.
  const Sheet* m1 = Find(pictures, pictures::RiderMaster[0]);
  const Sheet* m2 = Find(pictures, pictures::RiderMaster[1]);
  if (m1 && m2) {
    auto keyed = [](uint32_t p) {
      return p == pictures::Key1 || p == pictures::Key2 || p == pictures::Key3;
    };
    Canvas a = m1->Frame(6), b = m2->Frame(6);
    for (int y = 0; y < a.H(); ++y)
      for (int x = 0; x < a.W(); ++x) {
        uint32_t pa = a.Get(x, y), pb = b.Get(x, y);
        r.playerKit += pa != pb && !keyed(pa) && !keyed(pb);
      }
    if (r.playerKit < kMinPlayerKitDifference)
      bad->push_back(dir + ": the players' riders differ in " + std::to_string(r.playerKit) +
                     " pixels besides their chosen colours, the rule is " +
                     std::to_string(kMinPlayerKitDifference));
  }
  return r;
}

void CheckSameShapes(const std::vector<Picture>& a, const std::vector<Picture>& b,
                     std::vector<std::string>* bad) {
  for (const Picture& p : a) {
    // Lettering and the front end's pictures are never tested for contact.
    if (p.file == &pictures::Title || p.file == &pictures::Font || p.file == &pictures::Menu)
      continue;
    const Sheet* other = Find(b, *p.file);
    if (!other || other->image.W() != p.sheet.image.W() || other->image.H() != p.sheet.image.H()) {
      bad->push_back(std::string(p.file->File) + " is not drawn alike in both sets");
      continue;
    }
    int n = ShapeDifference(p.sheet.image, other->image);
    if (n)
      bad->push_back(std::string(p.file->File) + ": " + std::to_string(n) +
                     " pixels are solid in one set and clear in the other");
  }
}

}  // namespace gen
