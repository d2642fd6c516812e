// The 22 sound effects, synthesised from tones, sweeps and filtered noise,
// written as 16-bit mono WAV. Each is set to the level of its role in the
// game rather than to a peak, so a clash is never quieter than a menu blip;
// the rules are in SOUND.md.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assetgen.h"

namespace gen {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kPi = kTau / 2;

// Roles, loudest first: the lances' clash and what it decides; the world's
// threats; the calls that greet a rider or a life; small confirmations;
// and the rider's own movement, quiet because it never stops.
enum class Role { Joust, Hazard, Jingle, Blip, Motion };

struct RoleLevel {
  const char* name;
  double rmsDb;  // the level an effect of this role is made to
};
constexpr RoleLevel kRoleLevel[] = {
    {"joust", -13}, {"hazard", -15}, {"jingle", -15}, {"blip", -17}, {"motion", -19},
};
// Effects of one role sit this close to its level; headroom below full scale
// (an effect can be trimmed within its window, never past it); the largest
// offset allowed.
constexpr double kRoleSpreadDb = 1.5, kCeilingDb = -1.0, kMaxSfxDc = 0.002;

// Every effect's role and its length in samples. A channel plays for as long
// as its sound lasts and the game's timing and recorded replays were made
// with these lengths, so a sound may change but its length may not.
struct SfxRule {
  const char* name;
  Role role;
  size_t samples;
};
constexpr SfxRule kSfxRules[] = {
    {"spawn", Role::Jingle, 16537},  {"step1", Role::Motion, 1543},
    {"step2", Role::Motion, 1543},   {"skid", Role::Motion, 12127},
    {"flap", Role::Motion, 3528},    {"bump", Role::Motion, 2646},
    {"egg2", Role::Blip, 3087},      {"pad", Role::Hazard, 13230},
    {"parry2", Role::Joust, 8820},   {"die", Role::Joust, 19845},
    {"pause", Role::Blip, 6615},     {"respawn", Role::Jingle, 44100},
    {"egg", Role::Blip, 3528},       {"kill", Role::Joust, 11025},
    {"pter", Role::Hazard, 13230},   {"pdie", Role::Joust, 19845},
    {"1up", Role::Jingle, 15434},    {"bounce", Role::Hazard, 8820},
    {"comet2", Role::Hazard, 22050}, {"crash", Role::Hazard, 22050},
    {"ice", Role::Hazard, 11025},    {"spark", Role::Hazard, 12127},
};

const SfxRule* RuleOf(const std::string& name) {
  for (const SfxRule& r : kSfxRules)
    if (name == r.name) return &r;
  return nullptr;
}

enum class Wave { Sine, Square, Saw, Triangle };

double Osc(Wave w, double phase) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Square:
      return p < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2 * p - 1;
    case Wave::Triangle:
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    default:
      return std::sin(kTau * p);
  }
}

// A mono effect being built, with a few painting tools.
struct Fx {
  std::vector<double> s;
  Rng rng{777};
  explicit Fx(double seconds) : s(size_t(seconds * kSfxRate), 0.0) {}

  // A tone gliding from f0 to f1 (exponentially), with a quick attack and a
  // decay shaped by `curve` (1 linear, larger fades sooner); `vib` adds
  // vibrato of that depth (fraction of the pitch) at `vibHz`.
  void Tone(double start, double dur, double f0, double f1, Wave w, double amp, double curve = 1.5,
            double vib = 0, double vibHz = 6) {
    size_t a = size_t(start * kSfxRate), n = size_t(dur * kSfxRate);
    double phase = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      double t = double(i) / n;
      double f = f0 * std::pow(f1 / f0, t);
      f *= 1 + vib * std::sin(kTau * vibHz * i / kSfxRate);
      phase += f / kSfxRate;
      double env = std::min(1.0, i / (0.004 * kSfxRate)) * std::pow(1 - t, curve);
      s[a + i] += amp * env * Osc(w, phase);
    }
  }
  // Noise through a one-pole low-pass whose cutoff glides from c0 to c1 Hz.
  void Noise(double start, double dur, double amp, double c0, double c1, double curve = 1.5) {
    size_t a = size_t(start * kSfxRate), n = size_t(dur * kSfxRate);
    double y = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      double t = double(i) / n;
      double c = c0 * std::pow(c1 / c0, t);
      double k = 1 - std::exp(-kTau * c / kSfxRate);
      y += k * (rng.Span(-1, 1) - y);
      double env = std::min(1.0, i / (0.002 * kSfxRate)) * std::pow(1 - t, curve);
      s[a + i] += amp * env * y * 2.5;
    }
  }
  // Inharmonic partials ringing down: metal. A lower `curve` rings longer.
  void Ring(double start, double dur, const std::vector<double>& freqs, double amp,
            double curve = 3.0) {
    for (size_t k = 0; k < freqs.size(); ++k)
      Tone(start, dur / (1 + 0.4 * k), freqs[k], freqs[k] * 0.995, Wave::Sine, amp / (1 + 0.5 * k),
           curve);
  }
  // Saturates the whole sound (1 gentle, larger harder): the loudest moments
  // are rounded off, so a hit can be loud without its first instant
  // taking all the headroom, and it gains grit.
  void Drive(double amount) {
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::fabs(v));
    for (double& v : s) v = std::tanh(amount * v / m) / std::tanh(amount);
  }

  // Sets the effect to its role's level, moved by `trimDb` within the role's
  // window, and takes out its offset. A sound too spiky to reach its level
  // under the ceiling stops at the ceiling, and the rules then name it.
  Sound Finish(const std::string& name, double trimDb = 0) {
    const SfxRule* rule = RuleOf(name);
    // One not in the rules yet is made quiet; the rules then ask for its role.
    double want = (rule ? kRoleLevel[int(rule->role)].rmsDb : -20) + trimDb;
    size_t fade = std::min<size_t>(s.size(), 64);  // no click at the very end
    for (size_t i = s.size() - fade; i < s.size(); ++i) s[i] *= double(s.size() - i) / fade;
    // The offset goes out as one slow swell, silent at both ends, so the
    // start and end stay where they were.
    double sum = 0, bump = 0;
    std::vector<double> w(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      w[i] = std::pow(std::sin(kPi * (i + 0.5) / s.size()), 2);
      sum += s[i];
      bump += w[i];
    }
    double power = 0, peak = 1e-9;
    for (size_t i = 0; i < s.size(); ++i) {
      s[i] -= sum / bump * w[i];
      power += s[i] * s[i];
      peak = std::max(peak, std::fabs(s[i]));
    }
    double rms = std::sqrt(power / double(std::max<size_t>(1, s.size())));
    double gain = std::min(std::pow(10, want / 20) / std::max(rms, 1e-9),
                           std::pow(10, kCeilingDb / 20) / peak);
    Sound out{name, {}};
    out.samples.reserve(s.size());
    for (double v : s)
      out.samples.push_back(int16_t(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767)));
    return out;
  }
};

double Note(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

std::vector<Sound> MakeSounds() {
  std::vector<Sound> all;
  {  // players entering: a bright rising call
    Fx f(0.75);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
      f.Tone(i * 0.08, 0.3, Note(notes[i]), Note(notes[i]), Wave::Square, 0.3);
    f.Tone(0.4, 0.35, Note(96), Note(96), Wave::Triangle, 0.3, 2.0, 0.02, 9);
    all.push_back(f.Finish("spawn"));
  }
  {  // footsteps: claws on stone, a pair read as left and right: a light,
     // bright tap and a heavier, lower fall
    Fx a(0.07), b(0.07);
    a.Tone(0, 0.04, 260, 140, Wave::Sine, 0.6, 2.5);
    a.Noise(0, 0.015, 0.5, 6000, 2500, 2.0);
    b.Tone(0, 0.068, 120, 55, Wave::Sine, 0.9, 1.8);
    b.Noise(0, 0.03, 0.35, 1800, 600, 2.0);
    all.push_back(a.Finish("step1", -1));
    all.push_back(b.Finish("step2", 1));
  }
  {  // skid: claws scraping, a squeal over grit
    Fx f(0.55);
    f.Noise(0, 0.55, 0.5, 5000, 1800, 0.8);
    f.Tone(0, 0.55, 1250, 950, Wave::Saw, 0.18, 0.8, 0.03, 23);
    all.push_back(f.Finish("skid"));
  }
  {  // flap: a gust of wings with a soft beat under it
    Fx f(0.16);
    f.Noise(0, 0.16, 0.7, 1800, 300, 1.2);
    f.Tone(0, 0.09, 140, 70, Wave::Sine, 0.5, 2.0);
    all.push_back(f.Finish("flap"));
  }
  {  // bump: a dull knock
    Fx f(0.12);
    f.Tone(0, 0.12, 240, 110, Wave::Square, 0.4, 2.0);
    f.Noise(0, 0.03, 0.3, 2500, 800, 2.0);
    all.push_back(f.Finish("bump"));
  }
  {  // egg2: two quick bright blips (also the menu's confirm)
    Fx f(0.14);
    f.Tone(0, 0.06, Note(88), Note(88), Wave::Square, 0.3, 1.0);
    f.Tone(0.06, 0.08, Note(93), Note(93), Wave::Square, 0.3, 1.5);
    all.push_back(f.Finish("egg2"));
  }
  {  // pad: an enemy materialising, a warbling rise
    Fx f(0.6);
    f.Tone(0, 0.6, 180, 1400, Wave::Sine, 0.6, 0.7, 0.08, 14);
    f.Tone(0, 0.6, 270, 2100, Wave::Triangle, 0.25, 0.7, 0.08, 14);
    f.Noise(0, 0.6, 0.12, 6000, 3000, 1.0);
    all.push_back(f.Finish("pad"));
  }
  {  // parry: lances glancing, a ringing clang. The key sound of a joust, so
     // it rings long and is driven hard enough to stand with the kills.
    Fx f(0.4);
    f.Ring(0, 0.4, {587, 1213, 1867, 2593, 3371}, 0.6, 1.1);
    f.Noise(0, 0.03, 0.4, 8000, 3000, 2.0);
    f.Drive(2.0);
    all.push_back(f.Finish("parry2"));
  }
  {  // die: the player's fall, a long sinking wail
    Fx f(0.9);
    f.Tone(0, 0.9, 700, 90, Wave::Square, 0.35, 0.9, 0.04, 8);
    f.Noise(0, 0.25, 0.3, 3000, 500, 1.5);
    f.Drive(1.5);
    all.push_back(f.Finish("die"));
  }
  {  // pause: a two-note chime
    Fx f(0.3);
    f.Tone(0, 0.15, Note(81), Note(81), Wave::Triangle, 0.5, 1.5);
    f.Tone(0.12, 0.18, Note(76), Note(76), Wave::Triangle, 0.5, 2.0);
    all.push_back(f.Finish("pause"));
  }
  {  // respawn: a shimmering rising arpeggio while the rider waits on the pad
    Fx f(2.0);
    const int notes[] = {60, 64, 67, 72, 64, 67, 72, 76, 67, 72,
                         76, 79, 72, 76, 79, 84, 76, 79, 84, 88};
    for (int i = 0; i < 20; ++i)
      f.Tone(i * 0.095, 0.2, Note(notes[i]), Note(notes[i]), Wave::Triangle, 0.35, 1.5, 0.01, 7);
    f.Tone(1.9 - 0.1, 0.2, Note(96), Note(96), Wave::Sine, 0.2, 2.0);
    all.push_back(f.Finish("respawn"));
  }
  {  // egg: collected, a quick upward chirp
    Fx f(0.16);
    f.Tone(0, 0.16, Note(79), Note(91), Wave::Triangle, 0.6, 1.2);
    f.Tone(0, 0.16, Note(91), Note(103), Wave::Sine, 0.2, 1.5);
    all.push_back(f.Finish("egg"));
  }
  {  // kill: an enemy unseated, a crunch and a falling note
    Fx f(0.5);
    f.Noise(0, 0.35, 0.8, 6000, 400, 1.5);
    f.Tone(0, 0.45, 520, 110, Wave::Square, 0.3, 1.2);
    f.Drive(2.0);
    all.push_back(f.Finish("kill"));
  }
  {  // pter: the pterodactyl's rasping screech
    Fx f(0.6);
    f.Tone(0, 0.6, 1500, 900, Wave::Saw, 0.5, 0.6, 0.12, 31);
    f.Tone(0, 0.6, 2250, 1300, Wave::Square, 0.15, 0.6, 0.12, 31);
    f.Noise(0, 0.6, 0.25, 7000, 3000, 0.6);
    all.push_back(f.Finish("pter"));
  }
  {  // pdie: the pterodactyl falling, its screech collapsing
    Fx f(0.9);
    f.Tone(0, 0.9, 1300, 180, Wave::Saw, 0.5, 0.8, 0.1, 19);
    f.Noise(0, 0.4, 0.4, 5000, 600, 1.2);
    f.Drive(2.0);
    all.push_back(f.Finish("pdie"));
  }
  {  // 1up: a life won. Not a climb like a rider's entrance but a soft bell
     // knocking on one note, then ringing in a trill.
    Fx f(0.7);
    const int knock[] = {91, 91, 88, 91};
    for (int i = 0; i < 4; ++i) {
      f.Tone(i * 0.075, 0.1, Note(knock[i]), Note(knock[i]), Wave::Triangle, 0.4, 1.0);
      f.Tone(i * 0.075, 0.1, Note(knock[i] + 12), Note(knock[i] + 12), Wave::Sine, 0.12, 2.0);
    }
    for (int i = 0; i < 8; ++i) {
      int n = i % 2 ? 100 : 96;
      double amp = 0.4 * (1 - i / 10.0);
      f.Tone(0.3 + i * 0.045, 0.09, Note(n), Note(n), Wave::Triangle, amp, 1.0);
      f.Tone(0.3 + i * 0.045, 0.09, Note(n + 12), Note(n + 12), Wave::Sine, amp * 0.3, 2.0);
    }
    f.Tone(0.3, 0.4, Note(84), Note(84), Wave::Sine, 0.2, 1.2);
    all.push_back(f.Finish("1up"));
  }
  {  // bounce: a heavy rock landing, low thud and rumble
    Fx f(0.4);
    f.Tone(0, 0.3, 95, 38, Wave::Sine, 0.9, 1.5);
    f.Noise(0, 0.4, 0.5, 900, 150, 1.3);
    all.push_back(f.Finish("bounce"));
  }
  {  // comet warning: a falling whistle
    Fx f(1.0);
    f.Tone(0, 1.0, 2400, 380, Wave::Sine, 0.6, 0.5, 0.01, 5);
    f.Noise(0, 1.0, 0.12, 3000, 600, 0.5);
    all.push_back(f.Finish("comet2"));
  }
  {  // crash: a comet striking, a big blast
    Fx f(1.0);
    f.Noise(0, 1.0, 1.0, 5000, 120, 1.6);
    f.Tone(0, 0.6, 80, 30, Wave::Sine, 0.8, 1.5);
    f.Drive(2.0);
    all.push_back(f.Finish("crash"));
  }
  {  // ice: an icicle shattering into tinkling shards, which ring long
     // enough to carry the sound after the snap
    Fx f(0.5);
    f.Noise(0, 0.06, 0.4, 9000, 4000, 2.0);
    Rng r(99);
    for (int i = 0; i < 12; ++i) {
      double at = r.Span(0, 0.3), fr = r.Span(2200, 5200);
      f.Tone(at, 0.15, fr, fr * 1.01, Wave::Sine, 0.3, 1.5);
    }
    all.push_back(f.Finish("ice"));
  }
  {  // spark: a fire spark igniting, crackle and hiss
    Fx f(0.55);
    f.Noise(0, 0.55, 0.35, 9000, 5000, 0.7);
    Rng r(5);
    for (int i = 0; i < 25; ++i) f.Noise(r.Span(0, 0.45), 0.01, 0.7, 7000, 3000, 2.0);
    f.Tone(0, 0.3, 300, 900, Wave::Saw, 0.12, 1.0);
    all.push_back(f.Finish("spark"));
  }
  return all;
}

SfxFigures MeasureSfx(const Sound& s) {
  SfxFigures f;
  double sum = 0, power = 0, peak = 0;
  for (int16_t v : s.samples) {
    double x = v / 32767.0;
    sum += x;
    power += x * x;
    peak = std::max(peak, std::fabs(x));
  }
  double n = double(std::max<size_t>(1, s.samples.size()));
  f.rmsDb = Db(std::sqrt(power / n));
  f.peakDb = Db(peak);
  f.dc = sum / n;
  return f;
}

std::string SfxRole(const Sound& s) {
  const SfxRule* rule = RuleOf(s.name);
  return rule ? kRoleLevel[int(rule->role)].name : "no role";
}

std::string SfxFault(const Sound& s, const SfxFigures& f) {
  char buf[200];
  const SfxRule* rule = RuleOf(s.name);
  if (!rule) return s.name + " has no role in the sound rules";
  if (s.samples.size() != rule->samples) {
    std::snprintf(buf, sizeof buf, "%s is %zu samples long, the game's timing needs %zu",
                  rule->name, s.samples.size(), rule->samples);
    return buf;
  }
  const RoleLevel& level = kRoleLevel[int(rule->role)];
  if (std::fabs(f.rmsDb - level.rmsDb) > kRoleSpreadDb) {
    std::snprintf(buf, sizeof buf,
                  "%s is at %.1f dB RMS, a %s sound must be within %.1f dB of %.0f", rule->name,
                  f.rmsDb, level.name, kRoleSpreadDb, level.rmsDb);
    return buf;
  }
  if (f.peakDb > kCeilingDb + 0.05) {
    std::snprintf(buf, sizeof buf, "%s peaks at %.1f dB, above the ceiling of %.0f dB", rule->name,
                  f.peakDb, kCeilingDb);
    return buf;
  }
  if (std::fabs(f.dc) > kMaxSfxDc) {
    std::snprintf(buf, sizeof buf, "%s carries an offset of %.4f, more than %.4f", rule->name, f.dc,
                  kMaxSfxDc);
    return buf;
  }
  return "";
}

namespace {

// The samples at twice the rate: the originals, and between each pair the
// value a windowed sinc puts there.
std::vector<int16_t> Doubled(const std::vector<int16_t>& samples) {
  // Half-band taps at the half-sample points, Blackman-windowed.
  constexpr int kTaps = 16;
  double taps[kTaps], sum = 0;
  for (int k = 0; k < kTaps; ++k) {
    double x = k + 0.5;
    double w = 0.42 + 0.5 * std::cos(kPi * x / (kTaps + 0.5)) +
               0.08 * std::cos(2 * kPi * x / (kTaps + 0.5));
    taps[k] = std::sin(kPi * x) / (kPi * x) * w;
    sum += 2 * taps[k];
  }
  const long n = static_cast<long>(samples.size());
  auto at = [&](long i) { return i >= 0 && i < n ? double(samples[size_t(i)]) : 0.0; };
  std::vector<int16_t> out(2 * samples.size());
  for (long i = 0; i < n; ++i) {
    double mid = 0;
    for (int k = 0; k < kTaps; ++k) mid += taps[k] / sum * (at(i - k) + at(i + 1 + k));
    out[size_t(2 * i)] = samples[size_t(i)];
    out[size_t(2 * i + 1)] = int16_t(std::clamp(std::lround(mid), -32768L, 32767L));
  }
  return out;
}

}  // namespace

bool WriteWav(const Sound& s, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const std::vector<int16_t> samples = Doubled(s.samples);
  const uint32_t rate = 2 * kSfxRate;
  uint32_t bytes = uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (int16_t v : samples) u16(uint16_t(v));
  return std::fclose(f) == 0;
}

}  // namespace gen
