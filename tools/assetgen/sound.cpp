// The 22 sound effects, synthesised from tones, sweeps and filtered noise,
// written as 16-bit mono WAV. Each is set to the level of its role in the
// game rather than to a peak, so a clash is never quieter than a menu blip;
// the rules are in SOUND.md.
#include <algorithm>
#include <cmath>
#include <complex>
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
constexpr double kRoleSpreadDb = 1.5, kCeilingDb = -3.0, kMaxSfxDc = 0.002;
// Finish aims this far under the ceiling, so rounding to 16 bits never
// lifts a peak over it.
constexpr double kCeilingMarginDb = 0.1;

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

// The value a windowed sinc puts halfway between samples i and i + 1: the
// files are written at twice the rate, and those in-between samples can
// overshoot the made ones, so the ceiling is kept on both.
template <typename T>
double Midway(const std::vector<T>& samples, long i) {
  // Half-band taps at the half-sample points, Blackman-windowed.
  constexpr int kTaps = 16;
  static const std::vector<double> taps = [] {
    std::vector<double> t(kTaps);
    double sum = 0;
    for (int k = 0; k < kTaps; ++k) {
      double x = k + 0.5;
      double w = 0.42 + 0.5 * std::cos(kPi * x / (kTaps + 0.5)) +
                 0.08 * std::cos(2 * kPi * x / (kTaps + 0.5));
      t[size_t(k)] = std::sin(kPi * x) / (kPi * x) * w;
      sum += 2 * t[size_t(k)];
    }
    for (double& v : t) v /= sum;
    return t;
  }();
  const long n = static_cast<long>(samples.size());
  auto at = [&](long j) { return j >= 0 && j < n ? double(samples[size_t(j)]) : 0.0; };
  double mid = 0;
  for (int k = 0; k < kTaps; ++k) mid += taps[size_t(k)] * (at(i - k) + at(i + 1 + k));
  return mid;
}

// The samples at twice the rate: the originals, and between each pair the
// value a windowed sinc puts there.
std::vector<int16_t> Doubled(const std::vector<int16_t>& samples) {
  std::vector<int16_t> out(2 * samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    out[2 * i] = samples[i];
    out[2 * i + 1] = int16_t(std::clamp(std::lround(Midway(samples, long(i))), -32768L, 32767L));
  }
  return out;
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
  // Noise through a resonant band-pass whose centre glides from f0 to f1
  // Hz: grit, hiss or rumble put in one part of the spectrum, so effects
  // that play together each keep a band of their own. `width` is the band's
  // width against its centre (lower is narrower and more pitched).
  void Band(double start, double dur, double amp, double f0, double f1, double width = 0.7,
            double curve = 1.5) {
    size_t a = size_t(start * kSfxRate), n = size_t(dur * kSfxRate);
    double ic1 = 0, ic2 = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      double t = double(i) / n;
      double g = std::tan(kPi * std::min(0.45 * kSfxRate, f0 * std::pow(f1 / f0, t)) / kSfxRate);
      double a1 = 1 / (1 + g * (g + width)), a2 = g * a1, a3 = g * a2;
      double v3 = rng.Span(-1, 1) - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
      ic1 = 2 * v1 - ic1;
      ic2 = 2 * v2 - ic2;
      double env = std::min(1.0, i / (0.002 * kSfxRate)) * std::pow(1 - t, curve);
      s[a + i] += amp * env * v1 * width * 2.5;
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
    }
    for (size_t i = 0; i < s.size(); ++i)
      peak = std::max({peak, std::fabs(s[i]), std::fabs(Midway(s, long(i)))});
    double rms = std::sqrt(power / double(std::max<size_t>(1, s.size())));
    double gain = std::min(std::pow(10, want / 20) / std::max(rms, 1e-9),
                           std::pow(10, (kCeilingDb - kCeilingMarginDb) / 20) / peak);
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
  // Each role keeps to its own part of the spectrum, so effects that play
  // together are told apart even on small speakers: movement in the low
  // middle (250-500 Hz), the calls of a jingle around 1 kHz, blips high
  // (2-5 kHz), the joust's clangs and crunches spread wide with their ring
  // at 2-3 kHz; each hazard between them in a shape of its own.
  std::vector<Sound> all;
  {  // players entering: a bright rising call
    Fx f(0.75);
    const int notes[] = {77, 81, 84, 89, 93};
    for (int i = 0; i < 5; ++i)
      f.Tone(i * 0.08, 0.3, Note(notes[i]), Note(notes[i]), Wave::Square, 0.3);
    f.Tone(0.4, 0.35, Note(89), Note(89), Wave::Triangle, 0.3, 2.0, 0.02, 9);
    all.push_back(f.Finish("spawn"));
  }
  {  // footsteps: claws on stone, a pair read as left and right: a light,
     // bright tap and a heavier fall, both with their knock above 200 Hz
    Fx a(0.07), b(0.07);
    a.Tone(0, 0.04, 420, 230, Wave::Sine, 0.6, 2.5);
    a.Band(0, 0.015, 0.5, 5000, 4000, 1.0, 2.0);
    b.Tone(0, 0.068, 300, 170, Wave::Sine, 0.8, 1.8);
    b.Tone(0, 0.05, 600, 340, Wave::Triangle, 0.25, 2.0);
    b.Band(0, 0.03, 0.35, 1400, 700, 0.8, 2.0);
    all.push_back(a.Finish("step1", -1));
    all.push_back(b.Finish("step2", 1));
  }
  {  // skid: claws scraping over stone, a rasp with a low squeal in it
    Fx f(0.55);
    f.Band(0, 0.55, 0.6, 520, 320, 0.5, 0.8);
    f.Tone(0, 0.55, 300, 260, Wave::Saw, 0.12, 0.8, 0.03, 23);
    all.push_back(f.Finish("skid"));
  }
  {  // flap: a gust of wings with a soft beat under it
    Fx f(0.16);
    f.Band(0, 0.16, 0.7, 700, 300, 1.0, 1.2);
    f.Tone(0, 0.09, 260, 150, Wave::Sine, 0.4, 2.0);
    all.push_back(f.Finish("flap"));
  }
  {  // bump: a dull knock
    Fx f(0.12);
    f.Tone(0, 0.12, 240, 110, Wave::Square, 0.4, 2.0);
    f.Band(0, 0.03, 0.3, 500, 300, 0.8, 2.0);
    all.push_back(f.Finish("bump"));
  }
  {  // egg2: two quick bright blips (also the menu's confirm)
    Fx f(0.14);
    f.Tone(0, 0.06, Note(103), Note(103), Wave::Triangle, 0.3, 1.0);
    f.Tone(0.06, 0.08, Note(108), Note(108), Wave::Triangle, 0.3, 1.5);
    all.push_back(f.Finish("egg2"));
  }
  {  // pad: an enemy materialising, a warbling rise
    Fx f(0.6);
    f.Tone(0, 0.6, 220, 880, Wave::Sine, 0.4, 0.7, 0.08, 14);
    f.Tone(0, 0.6, 330, 1320, Wave::Triangle, 0.2, 0.7, 0.08, 14);
    f.Band(0, 0.6, 0.6, 7000, 8000, 0.5, 1.0);
    f.Drive(2.0);
    all.push_back(f.Finish("pad"));
  }
  {  // parry: lances glancing, a ringing clang. The key sound of a joust, so
     // it rings long and is driven hard enough to stand with the kills.
    Fx f(0.4);
    f.Ring(0, 0.4, {1480, 2210, 2950, 3900, 5100}, 0.6, 1.1);
    f.Band(0, 0.03, 0.4, 3000, 2000, 1.0, 2.0);
    f.Drive(2.0);
    all.push_back(f.Finish("parry2"));
  }
  {  // die: the player's fall, a long sinking wail over a crash of armour
    Fx f(0.9);
    f.Tone(0, 0.9, 2600, 600, Wave::Saw, 0.35, 0.9, 0.04, 8);
    f.Band(0, 0.25, 0.4, 2200, 1400, 1.0, 1.5);
    f.Drive(4.0);
    all.push_back(f.Finish("die"));
  }
  {  // pause: a two-note chime, high and small
    Fx f(0.3);
    f.Tone(0, 0.15, Note(106), Note(106), Wave::Triangle, 0.5, 1.5);
    f.Tone(0.12, 0.18, Note(103), Note(103), Wave::Triangle, 0.5, 2.0);
    all.push_back(f.Finish("pause"));
  }
  {  // respawn: a shimmering rising arpeggio while the rider waits on the pad
    Fx f(2.0);
    const int notes[] = {72, 76, 79, 84, 76, 79, 84, 88, 79, 84,
                         88, 91, 84, 88, 91, 96, 88, 91, 96, 100};
    for (int i = 0; i < 20; ++i)
      f.Tone(i * 0.095, 0.2, Note(notes[i]), Note(notes[i]), Wave::Sine, 0.35, 1.5, 0.01, 7);
    f.Tone(1.9 - 0.1, 0.2, Note(103), Note(103), Wave::Sine, 0.2, 2.0);
    all.push_back(f.Finish("respawn"));
  }
  {  // egg: collected, a quick upward chirp
    Fx f(0.16);
    f.Tone(0, 0.16, Note(103), Note(110), Wave::Triangle, 0.6, 1.2);
    f.Tone(0, 0.16, Note(110), Note(115), Wave::Sine, 0.2, 1.5);
    all.push_back(f.Finish("egg"));
  }
  {  // kill: an enemy unseated, a crunch and a falling note
    Fx f(0.5);
    f.Band(0, 0.35, 0.8, 2400, 1600, 0.9, 1.5);
    f.Tone(0, 0.45, 700, 250, Wave::Square, 0.3, 1.2);
    f.Drive(3.0);
    all.push_back(f.Finish("kill"));
  }
  {  // pter: the pterodactyl's rasping screech
    Fx f(0.6);
    f.Tone(0, 0.6, 3600, 2400, Wave::Saw, 0.5, 0.6, 0.12, 31);
    f.Tone(0, 0.6, 5400, 3600, Wave::Square, 0.15, 0.6, 0.12, 31);
    f.Band(0, 0.6, 0.3, 8000, 6500, 0.7, 0.6);
    f.Drive(1.5);
    all.push_back(f.Finish("pter"));
  }
  {  // pdie: the pterodactyl falling, its screech collapsing
    Fx f(0.9);
    f.Tone(0, 0.9, 2400, 500, Wave::Saw, 0.5, 0.8, 0.1, 19);
    f.Band(0, 0.4, 0.4, 2800, 1800, 1.0, 1.2);
    f.Drive(3.0);
    all.push_back(f.Finish("pdie"));
  }
  {  // 1up: a life won. Not a climb like a rider's entrance but a soft bell
     // knocking on one note, then ringing in a trill.
    Fx f(0.7);
    const int knock[] = {84, 84, 81, 84};
    for (int i = 0; i < 4; ++i) {
      f.Tone(i * 0.075, 0.1, Note(knock[i]), Note(knock[i]), Wave::Triangle, 0.4, 1.0);
      f.Tone(i * 0.075, 0.1, Note(knock[i] + 12), Note(knock[i] + 12), Wave::Sine, 0.12, 2.0);
    }
    for (int i = 0; i < 8; ++i) {
      int n = i % 2 ? 88 : 84;
      double amp = 0.4 * (1 - i / 10.0);
      f.Tone(0.3 + i * 0.045, 0.09, Note(n), Note(n), Wave::Triangle, amp, 1.0);
      f.Tone(0.3 + i * 0.045, 0.09, Note(n + 12), Note(n + 12), Wave::Sine, amp * 0.3, 2.0);
    }
    f.Tone(0.3, 0.4, Note(72), Note(72), Wave::Sine, 0.2, 1.2);
    all.push_back(f.Finish("1up"));
  }
  {  // bounce: a heavy rock landing, a thud with stone cracking in it
    Fx f(0.4);
    f.Tone(0, 0.3, 190, 80, Wave::Triangle, 0.45, 1.5);
    f.Band(0, 0.12, 0.9, 1600, 700, 0.8, 1.8);
    f.Band(0, 0.4, 0.3, 400, 200, 1.0, 1.3);
    f.Drive(3.0);
    all.push_back(f.Finish("bounce"));
  }
  {  // comet warning: a falling whistle
    Fx f(1.0);
    f.Tone(0, 1.0, 8500, 3600, Wave::Sine, 0.6, 0.5, 0.01, 5);
    f.Band(0, 1.0, 0.12, 8000, 5000, 0.7, 0.5);
    all.push_back(f.Finish("comet2"));
  }
  {  // crash: a comet striking, a big blast
    Fx f(1.0);
    f.Noise(0, 1.0, 1.0, 5000, 120, 1.6);
    f.Tone(0, 0.6, 160, 60, Wave::Triangle, 0.6, 1.5);
    f.Drive(5.0);
    all.push_back(f.Finish("crash"));
  }
  {  // ice: an icicle shattering into tinkling shards, which ring long
     // enough to carry the sound after the snap
    Fx f(0.5);
    f.Band(0, 0.06, 0.4, 9000, 7000, 0.8, 2.0);
    Rng r(99);
    for (int i = 0; i < 12; ++i) {
      double at = r.Span(0, 0.3), fr = r.Span(6000, 9500);
      f.Tone(at, 0.15, fr, fr * 1.01, Wave::Sine, 0.3, 1.5);
    }
    f.Drive(3.0);
    all.push_back(f.Finish("ice"));
  }
  {  // spark: a fire spark igniting, crackle and hiss
    Fx f(0.55);
    f.Band(0, 0.55, 0.35, 8000, 7000, 0.8, 0.7);
    Rng r(5);
    for (int i = 0; i < 25; ++i) f.Band(r.Span(0, 0.45), 0.01, 0.7, 7000, 5000, 1.0, 2.0);
    f.Tone(0, 0.3, 300, 900, Wave::Saw, 0.12, 1.0);
    f.Drive(3.5);
    all.push_back(f.Finish("spark"));
  }
  return all;
}

namespace {

// Power of each frequency bin of the samples, zero-padded to a power of two
// (an iterative radix-2 FFT); bin k is k * kSfxRate / size Hz.
std::vector<double> PowerSpectrum(const std::vector<int16_t>& samples) {
  size_t n = 1;
  while (n < samples.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < samples.size(); ++i) a[i] = samples[i] / 32767.0;
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> step = std::polar(1.0, -kTau / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> power(n / 2);
  for (size_t k = 0; k < n / 2; ++k) power[k] = std::norm(a[k]);
  return power;
}

}  // namespace

SfxFigures MeasureSfx(const Sound& s) {
  SfxFigures f;
  double sum = 0, power = 0, peak = 0;
  for (int16_t v : s.samples) {
    double x = v / 32767.0;
    sum += x;
    power += x * x;
  }
  // The peak of the file as written, in-between samples and all.
  for (int16_t v : Doubled(s.samples)) peak = std::max(peak, std::fabs(v / 32767.0));
  double n = double(std::max<size_t>(1, s.samples.size()));
  f.rmsDb = Db(std::sqrt(power / n));
  f.peakDb = Db(peak);
  f.dc = sum / n;
  // Octave bands with edges at 22.1 Hz x 2^k: centres 31.5 Hz ... 8 kHz, the
  // first band taking everything below.
  std::vector<double> bins = PowerSpectrum(s.samples);
  double binHz = double(kSfxRate) / double(2 * bins.size()), total = 0, high = 0;
  for (size_t k = 1; k < bins.size(); ++k) {
    double hz = double(k) * binHz;
    int band = hz < 44.2 ? 0 : std::min(kSfxBands - 1, int(std::log2(hz / 22.1)));
    f.bands[band] += bins[k];
    total += bins[k];
    if (hz > 200) high += bins[k];
  }
  f.above200 = total > 0 ? high / total : 0;
  return f;
}

double SfxSimilarity(const SfxFigures& a, const SfxFigures& b) {
  double ab = 0, aa = 0, bb = 0;
  for (int k = 0; k < kSfxBands; ++k) {
    ab += a.bands[k] * b.bands[k];
    aa += a.bands[k] * a.bands[k];
    bb += b.bands[k] * b.bands[k];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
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
  if (f.peakDb > kCeilingDb) {
    std::snprintf(buf, sizeof buf, "%s peaks at %.1f dB, above the ceiling of %.0f dB", rule->name,
                  f.peakDb, kCeilingDb);
    return buf;
  }
  if (f.above200 < kMinSfxAbove200) {
    std::snprintf(buf, sizeof buf,
                  "%s keeps %.0f%% of its energy above 200 Hz, the rule is %.0f%% (it vanishes "
                  "on small speakers)",
                  rule->name, 100 * f.above200, 100 * kMinSfxAbove200);
    return buf;
  }
  if (std::fabs(f.dc) > kMaxSfxDc) {
    std::snprintf(buf, sizeof buf, "%s carries an offset of %.4f, more than %.4f", rule->name, f.dc,
                  kMaxSfxDc);
    return buf;
  }
  return "";
}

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
