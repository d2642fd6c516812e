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

}  // namespace

double ContrastOnBlack(uint32_t c) {
  return RatioOnBlack(Luminance(c));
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
