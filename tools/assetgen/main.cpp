// assetgen --out GAMEDIR --ttf FONT.ttf [--contact SHEET.png]
//
// Writes every file the game loads into GAMEDIR: pictures of both graphics
// sets, sound effects, songs, the default data files and the debug font.
// With --contact it also writes one picture showing all the art.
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
    std::string N = std::to_string(n);
    Sheet master = gen::RiderMaster(look, n);
    gen::Canvas swatch = gen::RiderSwatch(master);
    auto recolour = [&](const gen::Canvas& c) {
      return gen::RecolourRider(c, n, defaults::RiderColor1[i], defaults::RiderColor2[i],
                                defaults::RiderColor3[i]);
    };
    Sheet rider = master;
    rider.image = recolour(master.image);
    p.push_back({"rider" + N + "d.png", master});
    p.push_back({"rider" + N + "pd.png", gen::Whole(swatch)});
    p.push_back({"rider" + N + ".png", rider});
    p.push_back({"rider" + N + "p.png", gen::Whole(recolour(swatch))});
    p.push_back({"rider" + N + "r.png", gen::Whole(rider.Frame(6))});
    if (n == 1) hiSource = rider;
  }
  p.push_back({"title.png", gen::Whole(gen::TitlePicture(look))});
  p.push_back({"world.png", gen::WorldSheet(look)});
  p.push_back({"font.png", gen::FontSheet(look)});
  p.push_back({"egg.png", gen::EggSheet(look)});
  p.push_back({"bounder.png", gen::EnemySheet(look, 0)});
  p.push_back({"hunter.png", gen::EnemySheet(look, 1)});
  p.push_back({"shadow.png", gen::EnemySheet(look, 2)});
  p.push_back({"hatched.png", gen::HatchedSheet(look)});
  p.push_back({"mount.png", gen::MountSheet(look, 1)});
  p.push_back({"mounts.png", gen::MountSheet(look, 2)});
  p.push_back({"flame.png", gen::FlameSheet(look)});
  p.push_back({"pter.png", gen::PterSheet(look, false)});
  p.push_back({"gold.png", gen::PterSheet(look, true)});
  p.push_back({"menu.png", gen::MenuSheet(look)});
  // High-score portraits: the first player's rider gliding, in both sets.
  for (int i = 0; i < 10; ++i)
    p.push_back({"hi" + std::to_string(i) + ".png", gen::Whole(hiSource.Frame(15))});
  return p;
}

// Pictures that exist once, under gfx/.
std::vector<Picture> SharedPictures() {
  return {
      {"water.png", gen::WaterSheet()},
      {"part2.png", gen::Whole(gen::ParticlePicture())},
      {"crt5.png", gen::Whole(gen::CrtPicture())},
      {"burst.png", gen::BurstSheet(false)},
      {"warp.png", gen::Whole(gen::WarpPicture())},
      {"points.png", gen::PointsSheet()},
      {"pal_x.png", gen::Whole(gen::PalettePicture())},
      {"champ.png", gen::ChampSheet(false)},
      {"champ2.png", gen::ChampSheet(true)},
      {"burst2.png", gen::BurstSheet(true)},
      {"spark2.png", gen::SparkSheet()},
      {"rock.png", gen::RockSheet()},
      {"rain.png", gen::Whole(gen::RainPicture())},
      {"ice2.png", gen::IcicleSheet()},
      {"comet.png", gen::CometSheet()},
  };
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
  for (const char* dir : {"/gfx/jpn", "/sfx", "/ogg"})
    if (!gen::MakeDirs(out + dir)) return Fail("cannot create " + out + dir);

  std::vector<std::pair<std::string, Sheet>> shown;  // for the contact sheet
  for (bool alt : {false, true}) {
    std::string folder = out + (alt ? "/gfx/jpn/" : "/gfx/");
    for (const Picture& p : SetPictures(alt)) {
      if (p.file == "world.png") {
        std::vector<std::string> problems = gen::CheckWorld(p.sheet);
        for (auto& s : problems) std::fprintf(stderr, "assetgen: %s\n", s.c_str());
        if (!problems.empty()) return Fail("the arena does not fit the game's fixed spots");
      }
      if (!gen::WritePng(p.sheet.image, folder + p.file))
        return Fail("cannot write " + folder + p.file);
      if (p.file.rfind("hi", 0) != 0 || p.file == "hi0.png")
        shown.push_back({(alt ? "jpn/" : "") + p.file, p.sheet});
    }
  }
  for (const Picture& p : SharedPictures()) {
    if (!gen::WritePng(p.sheet.image, out + "/gfx/" + p.file))
      return Fail("cannot write " + p.file);
    Sheet s = p.sheet;
    if (p.file == "crt5.png") s = gen::Whole(p.sheet.image.Crop(0, 0, 320, 120));
    shown.push_back({p.file, s});
  }
  double pictures = Seconds(start);

  for (const gen::Sound& s : gen::MakeSounds())
    if (!gen::WriteWav(s, out + "/sfx/" + s.name + ".wav")) return Fail("cannot write " + s.name);
  double sounds = Seconds(start) - pictures;

  double music = 0;
  for (int n = 1; n <= 4; ++n) {
    std::string file = out + "/ogg/song" + std::to_string(n) + ".ogg";
    double secs = 0;
    if (!gen::WriteSong(n, file, &secs)) return Fail("cannot write " + file);
    music += secs;
  }
  double songs = Seconds(start) - pictures - sounds;

  std::string error;
  if (!gen::WriteDataFiles(out, &error)) return Fail(error);
  if (!ttf.empty() && !gen::CopyFile(ttf, out + "/ackfont.ttf")) return Fail("cannot copy " + ttf);

  if (!contact.empty() &&
      !gen::WriteContactSheet(shown, gen::FontSheet(gen::MakeLook(false)), contact))
    return Fail("cannot write " + contact);
  std::printf(
      "assetgen: pictures %.2f s, sounds %.2f s, songs %.2f s (%.0f s of music), total %.2f s\n",
      pictures, sounds, songs, music, Seconds(start));
  return 0;
}
