#include "present/particles.h"

#include <cmath>

#include "collide/collide.h"
#include "common/looks.h"
#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "world/clock.h"
#include "world/game.h"
#include "world/graphics.h"
#include "world/stage.h"

// Particles are looks only: every draw comes from the cosmetic generator, so
// adding or changing a decoration never changes the course of a game.

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The spark tint of each stage set: lava, ice, water, space.
int StageTint() {
  int frame = Arena.WorldFrame;
  if (frame >= 2 && frame <= 5) return 1;
  if (frame >= 6 && frame <= 9) return 2;
  if (frame >= 10 && frame <= 13) return 4;
  return 0;
}

// Where a drop of this stretch splashes below its top: 12, 9 and 6 for the
// stretches 4, 3 and 2.
float SplashOffset(float stretch) {
  return 3 * stretch;
}

// The state the frame loop draws everything else in.
void RestorePlayState() {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetScale(ScaleX, ScaleY);
}

// ---- Create, one per kind ----------------------------------------------------

void CreateSpark(Part& p, int variant, int option) {
  // Angle range of each variant: 270 is straight up.
  static const int kAngles[6][2] = {{185, 215}, {325, 355}, {220, 320},
                                    {0, 359},   {180, 360}, {0, 359}};
  if (option == 2) {
    p.A = LooksRand(180, 360);
  } else if (variant >= 0 && variant <= 5) {
    p.A = LooksRand(kAngles[variant][0], kAngles[variant][1]);
  } else {
    p.A = 0;
  }
  p.HC = variant == 2 ? 1 : (variant == 3 ? 2 : 0);
  if (variant == 0 || variant == 1) {
    p.HC2 = StageTint();
  } else {
    p.HC2 = variant == 4 ? 3 : (variant == 5 ? 5 : 0);
  }
  p.R = 0;
  p.S = LooksRnd(1, 2.5f);
  p.D = LooksRnd(0.075f, 0.1f);
  if (variant == 2) {
    p.C2 = 2;
  } else if (variant == 3) {
    p.C2 = LooksRand(1, 2);
  } else if (variant == 5) {
    p.C2 = LooksRand(0, 2);
  } else {
    p.C2 = LooksRand(0, 1);
  }
  p.S2 = option == 1 ? 1.0f : (option == 2 ? 2.0f : 0.0f);
}

void CreateEmber(Part& p, int option) {
  p.D = LooksRnd(0.01f, 0.1f);
  p.X += static_cast<float>(LooksRand(-4, 4));
  p.C2 = option;
}

void CreateBurst(Part& p, int option) {
  p.T = GameClock();
  if (option == 1) p.S2 = 1;
}

void CreateRisingDot(Part& p, int option) {
  p.S = option == 1 ? LooksRnd(0.5f, 2) : LooksRnd(1, 4);
  p.HC = option;
}

void CreateAfterimage(Part& p, int variant, int option) {
  p.Alp = 0.5f;
  p.F = variant;
  p.HC = option;
}

void CreatePoints(Part& p, int variant, int option) {
  p.HC = option;
  p.D = static_cast<float>(variant);
}

void CreateSnowflake(Part& p) {
  p.X = static_cast<float>(LooksRand(0, 588));
  p.Y = -5;
  p.R = 0;
  p.Alp = LooksRnd(0.2f, 0.99f);
  p.YI = LooksRnd(0.5f, 1);
  p.S = LooksRnd(1, 3);
  p.T = LooksRand(0, 1);
  p.C2 = LooksRand(2, 5);
  p.D = static_cast<float>(LooksRand(0, 1));
  p.S2 = LooksRnd(-0.1f, -1);
  p.A = 0;
  p.Iner = 0;
}

void CreateRaindrop(Part& p) {
  struct DropClass {
    float alp, stretch, fall;
  };
  static const DropClass kClasses[4] = {
      {0.7f, 5, 5.0f}, {0.6f, 4, 4.5f}, {0.5f, 3, 4.0f}, {0.4f, 2, 3.5f}};
  p.X = static_cast<float>(LooksRand(0, 588));
  p.Y = -8;
  const DropClass& c = kClasses[LooksRand(0, 3)];
  p.Alp = c.alp;
  p.S = c.stretch;
  p.YI = c.fall;
}

// ---- Colours --------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};

void SetRgb(const Rgb& c) {
  plat::SetColor(c.r, c.g, c.b);
}

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kGold = {240, 188, 60};

// Colours a selector does not name leave the colour in force.
void SparkColour(const Part& p) {
  static const Rgb kTints[6] = {{252, 152, 56}, {122, 213, 241}, {164, 232, 94},
                                {73, 141, 200}, {132, 174, 164}, {69, 224, 130}};
  if (p.C2 == 0) {
    if (p.HC2 >= 0 && p.HC2 <= 5) SetRgb(kTints[p.HC2]);
  } else if (p.C2 == 1) {
    SetRgb(p.HC2 == 5 ? Rgb{179, 243, 204} : Rgb{252, 252, 252});
  } else if (p.C2 == 2) {
    if (p.HC2 == 5) {
      SetRgb({100, 176, 255});
    } else if (p.HC == 1) {
      SetRgb(kGold);
    } else if (p.HC == 2) {
      SetRgb(p.S2 == 1 ? kGold : (p.S2 == 2 ? Rgb{73, 141, 200} : Rgb{128, 208, 16}));
    }
  }
}

// ---- Draw and Update, one pair per kind ---------------------------------------------

// Rows: fast, middling, slow. Columns: plain, splash-sized (HC 2), small
// splash (HC 2 with S2 2).
constexpr float kSparkAlp[3] = {1.0f, 0.66f, 0.33f};
int SparkBand(const Part& p) {
  return p.S >= 1.5f ? 0 : (p.S >= 0.5f ? 1 : 2);
}

void DrawSpark(const Part& p) {
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(p.Alp);  // last frame's value: the square fades one frame behind its speed
  plat::SetScale(1, 1);
  SparkColour(p);
  static const int kSize[3][3] = {{4, 5, 3}, {3, 4, 2}, {2, 3, 1}};
  static const int kOffset[3][3] = {{2, 2, 1}, {1, 2, 1}, {1, 1, 0}};
  int band = SparkBand(p);
  int look = p.HC != 2 ? 0 : (p.S2 != 2 ? 1 : 2);
  float size = static_cast<float>(kSize[band][look]);
  float offset = static_cast<float>(kOffset[band][look]);
  // Stage hazards' sparks flicker.
  bool shown = (p.HC2 != 3 && p.HC2 != 5) || LooksRand(0, 1) == 1;
  if (shown) {
    double angle = p.A * kDegToRad;
    plat::DrawRect(p.X - offset + p.R * static_cast<float>(std::cos(angle)),
                   p.Y - offset + p.R * static_cast<float>(std::sin(angle)), size, size);
  }
}

void UpdateSpark(Part& p) {
  p.Alp = kSparkAlp[SparkBand(p)] - 0.01f;
  p.R += p.S;
  if (p.S > 0) {
    p.S -= p.D;
  } else {
    RemovePart(&p);
  }
}

void DrawEmber(const Part& p) {
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(p.Alp);
  plat::SetScale(1.5f, 1.25f);
  static const Rgb kCool[3] = {{69, 224, 130}, {100, 176, 255}, {179, 243, 204}};
  if (p.C2 == 0) {
    SetRgb(kGold);
  } else if (p.C2 == 1) {
    SetRgb(kCool[LooksRand(0, 2)]);
  } else if (p.C2 == 2) {
    SetRgb(LooksRand(0, 1) == 0 ? Rgb{216, 40, 0} : Rgb{252, 152, 56});
  } else if (p.C2 == 3) {
    SetRgb(LooksRand(0, 1) == 0 ? Rgb{122, 213, 241} : Rgb{54, 144, 234});
  }
  plat::DrawRect(p.X, p.Y, 2, 2);
  plat::SetScale(ScaleX, ScaleY);
}

void UpdateEmber(Part& p) {
  if (p.Alp > 0) {
    p.Alp -= p.D;
  } else {
    RemovePart(&p);
  }
}

void DrawBurst(const Part& p) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetScale(ScaleX, ScaleY);
  SetRgb(kWhite);
  const plat::Image* image = p.S2 != 0 ? Burst2Image.get() : BurstImage.get();
  plat::DrawImage(image, static_cast<float>(Trunc(p.X)), static_cast<float>(Trunc(p.Y)), p.F);
}

void UpdateBurst(Part& p) {
  int now = GameClock();
  if (MsSince(now, p.T) > 59) {
    if (p.F >= 2) {
      RemovePart(&p);
    } else {
      p.F += 1;
      p.T = now;
    }
  }
}

void DrawRisingDot(const Part& p) {
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(p.Alp);
  plat::SetScale(ScaleX, ScaleY);
  if (p.HC == 0) {
    plat::SetColor(235, 251, 170);
  } else if (p.HC == 1) {
    plat::SetColor(122, 213, 241);
  }
  plat::DrawRect(p.X, p.Y, 1, 1);
  plat::SetBlend(plat::ALPHABLEND);
}

void UpdateRisingDot(Part& p) {
  bool alive = p.Alp > 0.05f && p.S > 0.1f;
  p.Y -= p.S;
  p.Alp -= 0.05f;
  p.S -= 0.1f;
  if (!alive) RemovePart(&p);
}

void DrawAfterimage(const Part& p) {
  plat::SetScale(ScaleX, ScaleY);
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(p.Alp);
  SetRgb(kWhite);
  // Only the two players have rider pictures; any other owner shows nothing.
  if (p.HC == 0 || p.HC == 1) {
    plat::DrawImage(RiderImages[p.HC].get(), static_cast<float>(Trunc(p.X)),
                    static_cast<float>(Trunc(p.Y)), p.F);
  }
  plat::SetBlend(plat::ALPHABLEND);
}

// Afterimages and score pictures fade at their own rate, then go.
void Fade(Part& p, float perFrame) {
  if (p.Alp > 0) {
    p.Alp -= perFrame;
  } else {
    RemovePart(&p);
  }
}

void DrawPoints(const Part& p) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(p.Alp);
  plat::SetScale(ScaleX, ScaleY);
  if (p.HC == 1) {
    SetRgb(kGold);
  } else if (p.HC == 0) {
    SetRgb(kWhite);
  }
  plat::DrawImage(PointsImage.get(), static_cast<float>(Trunc(p.X)), static_cast<float>(Trunc(p.Y)),
                  Trunc(p.D) - 1);
  SetRgb(kWhite);
}

void DrawSnowflake(const Part& p) {
  plat::SetAlpha(p.Alp);
  plat::SetRotation(p.R);
  plat::SetScale(1, 1);
  plat::SetBlend(plat::LIGHTBLEND);
  if (p.T == 0) {
    plat::SetColor(252, 252, 252);
  } else if (p.T == 1) {
    plat::SetColor(122, 213, 241);
  }
  float half = static_cast<float>(p.C2 / 2);
  plat::SetHandle(half, half);  // turn about the centre
  plat::DrawRect(p.X, p.Y, static_cast<float>(p.C2), static_cast<float>(p.C2));
  plat::SetHandle(0, 0);
  plat::SetRotation(0);
  plat::SetScale(1, 1);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
}

void UpdateSnowflake(Part& p) {
  // Sway: the speed ramps down by 0.01 a frame from |S2| to S2, and the
  // direction flips each time it reaches the end.
  float v = p.Iner;
  if (p.D != 0) {
    p.X += v;
  } else {
    p.X -= v;
  }
  v -= 0.01f;
  if (p.S2 >= v) {
    p.D = p.D != 0 ? 0.0f : 1.0f;
    v = std::fabs(p.S2);
  }
  p.Iner = v;

  int y0 = Trunc(p.Y);
  p.R += p.S;
  p.Y += p.YI;
  // The big flakes fall past the ledges; the small ones settle on the bridge.
  bool landed = p.C2 == 5 ? y0 > 447 : y0 >= Trunc(189 * ScaleY);
  if (landed) {
    RemovePart(&p);
  } else if (p.A == 1) {
    Fade(p, 0.01f);
  }
}

void DrawRaindrop(const Part& p) {
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetAlpha(p.Alp);
  plat::SetScale(ScaleX, p.S);
  SetRgb(kWhite);
  plat::DrawImage(RainImage.get(), static_cast<float>(Trunc(p.X)), static_cast<float>(Trunc(p.Y)),
                  0);
  RestorePlayState();
}

void UpdateRaindrop(Part& p) {
  int x = Trunc(p.X), y = Trunc(p.Y);
  if (p.S == 5) {
    // The heaviest drops fall through everything.
    p.Y += p.YI;
    if (y >= 448) RemovePart(&p);
    return;
  }

  int h = Trunc(p.Y + SplashOffset(p.S));
  bool hit;
  if (Waves.WaveTransition == 0) {
    const plat::Image* rain = RainImage.get();
    hit = rain &&
          StageSolidNear(static_cast<float>(x), static_cast<float>(y), rain->width * ScaleX,
                         rain->height * p.S) &&
          collide::ImagesTouchTransformed(WorldImage.get(), 0, 0, Arena.WorldFrame, 0, ScaleX,
                                          ScaleY, RainImage.get(), static_cast<float>(x),
                                          static_cast<float>(y), 0, 0, ScaleX, p.S);
  } else {
    // The ledges are changing: splash on the bottom bridge's height.
    hit = h >= Trunc(189 * ScaleY);
  }
  p.Y += p.YI;

  if (hit) {
    RemovePart(&p);
    for (int i = 0; i < 3; ++i) {
      MakeParticle(static_cast<float>(x), static_cast<float>(h), 3, Part::kSpark, 2);
    }
  } else if (y >= 448) {
    // Below the picture nothing is left to hit (a stage picture that failed to
    // load has no ledges at all): the drop is spent.
    RemovePart(&p);
  }
}

// Each kind by its ID: its drawing and its update. A particle of no kind has
// nothing to show and would never end: its update removes it.
struct KindFns {
  void (*draw)(const Part&);
  void (*update)(Part&);
};
void FadeAfterimage(Part& p) {
  Fade(p, 0.05f);
}
void FadePoints(Part& p) {
  Fade(p, 0.01f);
}
void Spent(Part& p) {
  RemovePart(&p);
}
constexpr KindFns kKinds[] = {
    {nullptr, Spent},                  // 0: no kind
    {DrawSpark, UpdateSpark},          // kSpark
    {DrawEmber, UpdateEmber},          // kEmber
    {DrawBurst, UpdateBurst},          // kBurst
    {DrawRisingDot, UpdateRisingDot},  // kRisingDot
    {DrawAfterimage, FadeAfterimage},  // kAfterimage
    {DrawPoints, FadePoints},          // kPoints
    {DrawSnowflake, UpdateSnowflake},  // kSnowflake
    {DrawRaindrop, UpdateRaindrop},    // kRaindrop
};
static_assert(sizeof kKinds / sizeof kKinds[0] == Part::kRaindrop + 1, "one row per kind");

const KindFns& KindOf(int id) {
  return id >= 0 && id <= Part::kRaindrop ? kKinds[id] : kKinds[0];
}

}  // namespace

Part* Part::Create(float x, float y, int variant, int kind, int option) {
  Part* p = Particles.PartList.New();
  p->X = x;
  p->Y = y;
  p->Alp = 1;
  p->ID = kind;
  switch (kind) {
    case kSpark:
      CreateSpark(*p, variant, option);
      break;
    case kEmber:
      CreateEmber(*p, option);
      break;
    case kBurst:
      CreateBurst(*p, option);
      break;
    case kRisingDot:
      CreateRisingDot(*p, option);
      break;
    case kAfterimage:
      CreateAfterimage(*p, variant, option);
      break;
    case kPoints:
      CreatePoints(*p, variant, option);
      break;
    case kSnowflake:
      CreateSnowflake(*p);
      break;
    case kRaindrop:
      CreateRaindrop(*p);
      break;
    default:
      break;
  }
  Particles.CurPart = p;
  Particles.PartCount += 1;
  return p;
}

void Part::Draw() const {
  if (KindOf(ID).draw) KindOf(ID).draw(*this);
}

void Part::Update() {
  KindOf(ID).update(*this);
}

void Part::Render() {
  Draw();
  Update();
}

void DrawParticles() {
  for (Part& p : Particles.PartList.Each()) p.Draw();
}

void UpdateParticles() {
  for (Part& p : Particles.PartList.Each()) {
    Particles.CurPart = &p;
    p.Update();
  }
}

Part* MakeParticle(float x, float y, int variant, int kind, int option) {
  Part* p = Part::Create(x, y, variant, kind, option);
  if (++Particles.LastSerial == 0) Particles.LastSerial = 1;
  p->Serial = Particles.LastSerial;
  Particles.PartList.Append(p);
  return p;
}

void ClearParticles() {
  Particles.PartList.Clear();
  Particles.PartCount = 0;
}

void RemovePart(Part* p) {
  if (Particles.PartList.Remove(p)) Particles.PartCount -= 1;
}
