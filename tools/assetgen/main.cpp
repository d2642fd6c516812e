// assetgen --out GAMEDIR --ttf FONT.ttf [--contact SHEET.png]
//
// Writes every file the game loads into GAMEDIR: pictures of both graphics
// sets, sound effects, songs, the default data files and the debug font,
// and the empty screenshot folder.
// With --contact it also writes one picture showing all the art. Every
// picture is checked against the game's list (src/common/pictures.h) and the
// run fails on the first one the game could not load as listed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../src/common/defaults.h"
#include "assetgen.h"

namespace {

using gen::Picture;
using gen::Sheet;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Pictures of one graphics set (alt = the set under gfx/jpn/).
std::vector<Picture> SetPictures(bool alt) {
  gen::Look look = gen::MakeLook(alt);
  std::vector<Picture> p;
  Sheet hiSource;
  for (int n = 1; n <= 2; ++n) {
    int i = n - 1;
    Sheet master = gen::RiderMaster(look, n);
    gen::Canvas swatch = gen::RiderSwatch(master);
    auto recolour = [&](const gen::Canvas& c) {
      return gen::RecolourRider(c, n, defaults::RiderColor1[i], defaults::RiderColor2[i],
                                defaults::RiderColor3[i]);
    };
    Sheet rider = master;
    rider.image = recolour(master.image);
    p.push_back({&pictures::RiderMaster[i], master});
    p.push_back({&pictures::RiderPalMaster[i], gen::Whole(swatch)});
    p.push_back({&pictures::Rider[i], rider});
    p.push_back({&pictures::RiderPal[i], gen::Whole(recolour(swatch))});
    p.push_back({&pictures::RiderRise[i], gen::Whole(rider.Frame(pictures::RiseFrame))});
    if (n == 1) hiSource = rider;
  }
  p.push_back({&pictures::Title, gen::Whole(gen::TitlePicture(look))});
  p.push_back({&pictures::World, gen::WorldSheet(look)});
  p.push_back({&pictures::Font, gen::FontSheet(look)});
  p.push_back({&pictures::Egg, gen::EggSheet(look)});
  p.push_back({&pictures::Bounder, gen::EnemySheet(look, 0)});
  p.push_back({&pictures::Hunter, gen::EnemySheet(look, 1)});
  p.push_back({&pictures::Shadow, gen::EnemySheet(look, 2)});
  p.push_back({&pictures::Hatched, gen::HatchedSheet(look)});
  p.push_back({&pictures::Mount, gen::MountSheet(look, 1)});
  p.push_back({&pictures::Mounts, gen::MountSheet(look, 2)});
  p.push_back({&pictures::Flame, gen::FlameSheet(look)});
  p.push_back({&pictures::Pter, gen::PterSheet(look, false)});
  p.push_back({&pictures::Gold, gen::PterSheet(look, true)});
  p.push_back({&pictures::Menu, gen::MenuSheet(look)});
  // High-score portraits: the first player's rider gliding, in both sets.
  for (const pictures::Picture& portrait : pictures::HiPortrait)
    p.push_back({&portrait, gen::Whole(hiSource.Frame(15))});
  return p;
}

// Pictures that exist once, under gfx/.
std::vector<Picture> SharedPictures() {
  return {
      {&pictures::Water, gen::WaterSheet()},
      {&pictures::Particle, gen::Whole(gen::ParticlePicture())},
      {&pictures::Crt, gen::Whole(gen::CrtPicture())},
      {&pictures::Burst, gen::BurstSheet(false)},
      {&pictures::Warp, gen::Whole(gen::WarpPicture())},
      {&pictures::Points, gen::PointsSheet()},
      {&pictures::Pal, gen::Whole(gen::PalettePicture())},
      {&pictures::Champ, gen::ChampSheet(false)},
      {&pictures::Champ2, gen::ChampSheet(true)},
      {&pictures::Burst2, gen::BurstSheet(true)},
      {&pictures::Spark, gen::SparkSheet()},
      {&pictures::Rock, gen::RockSheet()},
      {&pictures::Rain, gen::Whole(gen::RainPicture())},
      {&pictures::Icicle, gen::IcicleSheet()},
      {&pictures::Comet, gen::CometSheet()},
  };
}

std::string Size(int w, int h, int frames) {
  return std::to_string(w) + "x" + std::to_string(h) + " with " + std::to_string(frames) +
         (frames == 1 ? " frame" : " frames");
}

bool Listed(const pictures::Picture* file) {
  return std::find(std::begin(pictures::All), std::end(pictures::All), file) !=
         std::end(pictures::All);
}

// Why the game could not load a picture written under `folder` the way its
// record says; empty when it can. `inSet` tells a picture written for each
// graphics set from one written once under gfx/.
std::string Mismatch(const Picture& p, bool inSet, const std::string& folder) {
  const pictures::Picture& want = *p.file;
  const Sheet& s = p.sheet;
  std::string name = folder + want.File;
  if (!Listed(p.file)) return name + " is missing from the game's list of pictures";
  if ((want.Dir == pictures::From::Set) != inSet)
    return name + (inSet ? " is written for each graphics set, the game reads it from gfx/"
                         : " is written once, the game reads it from each set's folder");
  bool whole = want.Shape == pictures::Form::Whole;
  std::string expected = Size(want.W, want.H, want.Frames) + (whole ? " in one piece" : "");
  if (s.cellW != want.W || s.cellH != want.H || s.frames != want.Frames)
    return name + " is " + Size(s.cellW, s.cellH, s.frames) + ", the game expects " + expected;
  // A whole picture is read at its full size; a cut one must hold every cell.
  int w = s.image.W(), h = s.image.H();
  bool fits = whole ? w == want.W && h == want.H : long(w / want.W) * (h / want.H) >= want.Frames;
  if (!fits)
    return name + " is a picture of " + std::to_string(w) + "x" + std::to_string(h) +
           ", the game expects " + expected;
  return "";
}

bool IsPortrait(const pictures::Picture* file) {
  for (const pictures::Picture& portrait : pictures::HiPortrait)
    if (&portrait == file) return true;
  return false;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "assetgen: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, ttf, contact;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--out" && hasValue)
      out = argv[++i];
    else if (a == "--ttf" && hasValue)
      ttf = argv[++i];
    else if (a == "--contact" && hasValue)
      contact = argv[++i];
    else
      return Fail("usage: assetgen --out GAMEDIR [--ttf FONT.ttf] [--contact SHEET.png]");
  }
  if (out.empty())
    return Fail("usage: assetgen --out GAMEDIR [--ttf FONT.ttf] [--contact SHEET.png]");
  auto start = std::chrono::steady_clock::now();
  // snaps/ ships empty: the game saves its screenshots there but never
  // makes the folder itself.
  for (const char* dir : {"/gfx/jpn", "/sfx", "/ogg", "/snaps"})
    if (!gen::MakeDirs(out + dir)) return Fail("cannot create " + out + dir);

  std::vector<std::pair<std::string, Sheet>> shown;  // for the contact sheet
  // Every picture the game loads is made for each folder it is read from.
  std::vector<const pictures::Picture*> written[2];  // [0] gfx/, [1] gfx/jpn/
  gen::Canvas riderOnTheWing;                        // for the icons
  std::vector<Picture> sets[2];
  std::vector<std::string> artProblems;
  for (bool alt : {false, true}) {
    sets[alt] = SetPictures(alt);
    // The art's rules (tools/assetgen/ART.md), figures printed like the
    // songs' so a change that darkens a rider shows in the build log.
    for (const gen::ArtFigures& a :
         gen::CheckFigures(gen::MakeLook(alt), sets[alt], &artProblems)) {
      std::printf("assetgen: %s: main colour %.1f:1 on black, body %.1f:1", a.file.c_str(), a.tone,
                  a.body);
      if (a.wings > 0) std::printf(", wings %.2f times the body", a.wings);
      std::printf("\n");
    }
  }
  for (bool alt : {false, true}) {
    gen::RankFigures r = gen::CheckRanks(gen::MakeLook(alt), sets[alt], &artProblems);
    const char* set = alt ? "gfx/jpn" : "gfx";
    const char* ranks[3] = {"bounder", "hunter", "shadow"};
    for (int k = 0; k < 3; ++k)
      std::printf(
          "assetgen: %s: %-7s main colour against the ledges: lava %.1f:1, ice %.1f:1, "
          "water %.1f:1, space %.1f:1\n",
          set, ranks[k], r.ledge[k][0], r.ledge[k][1], r.ledge[k][2], r.ledge[k][3]);
    std::printf("assetgen: %s: silhouettes apart at play size:", set);
    for (int i = 0; i < 6; ++i) std::printf(" %s %.0f%%", r.pairs[i].c_str(), r.silhouette[i]);
    std::printf("; players' own kit %d pixels\n", r.playerKit);
  }
  gen::CheckSameShapes(sets[0], sets[1], &artProblems);
  for (bool alt : {false, true}) {
    std::string folder = out + (alt ? "/gfx/jpn/" : "/gfx/");
    for (const Picture& p : sets[alt]) {
      std::string error = Mismatch(p, true, alt ? "gfx/jpn/" : "gfx/");
      if (!error.empty()) return Fail(error);
      if (p.file == &pictures::World) {
        std::vector<std::string> problems = gen::CheckWorld(p.sheet);
        for (auto& s : problems) std::fprintf(stderr, "assetgen: %s\n", s.c_str());
        if (!problems.empty()) return Fail("the arena does not fit the game's fixed spots");
      }
      if (!gen::WritePng(p.sheet.image, folder + p.file->File))
        return Fail("cannot write " + folder + p.file->File);
      written[alt].push_back(p.file);
      if (p.file == &pictures::Rider[0] && !alt) riderOnTheWing = p.sheet.Frame(13);
      // One portrait stands for all ten.
      if (!IsPortrait(p.file) || p.file == &pictures::HiPortrait[0])
        shown.push_back({(alt ? "jpn/" : "") + std::string(p.file->File), p.sheet});
    }
  }
  for (const Picture& p : SharedPictures()) {
    std::string error = Mismatch(p, false, "gfx/");
    if (!error.empty()) return Fail(error);
    if (!gen::WritePng(p.sheet.image, out + "/gfx/" + p.file->File))
      return Fail("cannot write " + std::string(p.file->File));
    written[0].push_back(p.file);
    Sheet s = p.sheet;
    if (p.file == &pictures::Crt) s = gen::Whole(p.sheet.image.Crop(0, 0, 320, 120));
    shown.push_back({p.file->File, s});
  }
  for (const pictures::Picture* file : pictures::All) {
    for (int alt = 0; alt < (file->Dir == pictures::From::Set ? 2 : 1); ++alt) {
      int copies = int(std::count(written[alt].begin(), written[alt].end(), file));
      std::string where = std::string(alt ? "gfx/jpn/" : "gfx/") + file->File;
      if (copies == 0) return Fail(where + " is loaded by the game but never drawn");
      if (copies > 1) return Fail(where + " is drawn " + std::to_string(copies) + " times");
    }
  }
  // Named after the pictures are written, so a broken one can be looked at.
  for (auto& s : artProblems) std::fprintf(stderr, "assetgen: %s\n", s.c_str());
  if (!artProblems.empty()) return Fail("the pictures break the art's rules (ART.md)");
  if (!gen::MakeDirs(out + "/icons")) return Fail("cannot create " + out + "/icons");
  for (int size : gen::kIconSizes) {
    std::string file = out + "/icons/vexlan-" + std::to_string(size) + ".png";
    if (!gen::WritePng(gen::MakeIcon(riderOnTheWing, size), file))
      return Fail("cannot write " + file);
  }
  double drawing = Seconds(start);

  // Every effect's figures are shown; every broken rule is named before the
  // run fails, so one build shows all that needs fixing.
  int faults = 0;
  std::vector<gen::Sound> sounds = gen::MakeSounds();
  std::vector<gen::SfxFigures> figures;
  for (const gen::Sound& s : sounds) {
    if (!gen::WriteWav(s, out + "/sfx/" + s.name + ".wav")) return Fail("cannot write " + s.name);
    gen::SfxFigures f = gen::MeasureSfx(s);
    figures.push_back(f);
    std::printf(
        "assetgen: sfx %-8s %-7s %6.1f dB RMS, peak %5.1f dB, offset %+.4f, %3.0f%% above 200 Hz\n",
        s.name.c_str(), gen::SfxRole(s).c_str(), f.rmsDb, f.peakDb, f.dc, 100 * f.above200);
    // Its octave profile, 31.5 Hz to 8 kHz, in percent of its energy.
    double total = 0;
    for (double b : f.bands) total += b;
    std::printf("assetgen:     %-8s octaves", s.name.c_str());
    for (double b : f.bands) std::printf(" %3.0f", total > 0 ? 100 * b / total : 0);
    std::printf("\n");
    std::string fault = gen::SfxFault(s, f);
    if (!fault.empty()) {
      std::fflush(stdout);  // each fault right under its effect's figures
      std::fprintf(stderr, "assetgen: %s\n", fault.c_str());
      ++faults;
    }
  }
  // The clash of lances and what it decides stays the loudest thing heard.
  double quietestJoust = 0, loudestOther = -200;
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (gen::SfxRole(sounds[i]) == "joust")
      quietestJoust = std::min(quietestJoust, figures[i].rmsDb);
    else
      loudestOther = std::max(loudestOther, figures[i].rmsDb);
  }
  if (quietestJoust <= loudestOther) {
    std::fprintf(stderr,
                 "assetgen: a joust effect at %.1f dB RMS is not louder than all others "
                 "(%.1f dB)\n",
                 quietestJoust, loudestOther);
    ++faults;
  }
  // How alike the effects sound by their band profiles, every pair; two of
  // different roles must be told apart.
  std::printf("assetgen: sfx band-profile similarity (x100; * marks different roles over %.0f)\n",
              100 * gen::kMaxSfxSimilarity);
  std::printf("assetgen: %8s", "");
  for (const gen::Sound& s : sounds) std::printf(" %4.4s", s.name.c_str());
  std::printf("\n");
  std::vector<std::string> alike;
  for (size_t i = 0; i < sounds.size(); ++i) {
    std::printf("assetgen: %-8s", sounds[i].name.c_str());
    for (size_t j = 0; j < sounds.size(); ++j) {
      if (j == i) {
        std::printf("    -");
        continue;
      }
      double sim = gen::SfxSimilarity(figures[i], figures[j]);
      bool apart = gen::SfxRole(sounds[i]) != gen::SfxRole(sounds[j]);
      bool bad = apart && sim > gen::kMaxSfxSimilarity;
      std::printf(" %3.0f%s", 100 * sim, bad ? "*" : " ");
      if (bad && j > i) {
        char line[160];
        std::snprintf(line, sizeof line, "%s (%s) and %s (%s) are %.2f alike, the rule is %.2f",
                      sounds[i].name.c_str(), gen::SfxRole(sounds[i]).c_str(),
                      sounds[j].name.c_str(), gen::SfxRole(sounds[j]).c_str(), sim,
                      gen::kMaxSfxSimilarity);
        alike.push_back(line);
      }
    }
    std::printf("\n");
  }
  std::fflush(stdout);
  for (const std::string& a : alike) std::fprintf(stderr, "assetgen: %s\n", a.c_str());
  faults += int(alike.size());
  if (faults) return Fail("the sound effects break the rules in tools/assetgen/SOUND.md");
  double soundSecs = Seconds(start) - drawing;

  double music = 0;
  for (int n = 1; n <= 4; ++n) {
    std::string file = out + "/ogg/song" + std::to_string(n) + ".ogg";
    double secs = 0;
    gen::SongFigures f;
    if (!gen::WriteSong(n, file, &secs, &f)) return Fail("cannot write " + file);
    music += secs;
    std::printf("assetgen: song %d: %.1f dB RMS, offset at most %.4f, last half second %+.1f dB\n",
                n, f.rmsDb, f.worstDc, f.seamDb);
    if (f.worstDc > gen::kMaxSongDc) return Fail(file + " carries an offset");
    if (f.seamDb < gen::kLowestSeamDb) return Fail(file + " dips before its loop");
  }
  double songs = Seconds(start) - drawing - soundSecs;

  std::string error;
  if (!gen::WriteDataFiles(out, &error)) return Fail(error);
  if (!ttf.empty() && !gen::CopyFile(ttf, out + "/ackfont.ttf")) return Fail("cannot copy " + ttf);

  if (!contact.empty() &&
      !gen::WriteContactSheet(shown, gen::FontSheet(gen::MakeLook(false)), contact))
    return Fail("cannot write " + contact);
  std::printf(
      "assetgen: pictures %.2f s, sounds %.2f s, songs %.2f s (%.0f s of music), total %.2f s\n",
      drawing, soundSecs, songs, music, Seconds(start));
  return 0;
}
