// The four songs: a driving minor tune for the title and lava stages, bells
// for the ice, flowing plucked arpeggios for the water and slow pads for
// space. Each song is a whole number of bars rendered into a circular
// buffer: a note ringing past the end wraps to the start, and the echo runs
// round the loop too, so the last sample flows into the first.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assetgen.h"

namespace gen {
namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

double Hz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// sin(2 pi x) from a table: the songs need millions of them and the table
// is far quicker than the library call while sounding the same.
double Sine(double cycles) {
  constexpr int kN = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> t(kN + 1);
    for (int i = 0; i <= kN; ++i) t[i] = std::sin(kTau * i / kN);
    return t;
  }();
  double x = (cycles - std::floor(cycles)) * kN;
  int i = int(x);
  return table[i] + (table[i + 1] - table[i]) * (x - i);
}

// 1 - exp(-x) for the small x of one-pole filter coefficients.
double PoleCoef(double x) {
  return x * (1 - x * (0.5 - x / 6));
}

// exp(-rate t) stepped sample by sample.
struct Decay {
  double v = 1, m;
  explicit Decay(double rate) : m(std::exp(-rate / kRate)) {}
  double Next() { return v *= m; }
};

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n) : l(n), r(n) {}
  size_t size() const { return l.size(); }
  // pan -1 left .. +1 right; wraps round the loop.
  void Add(size_t i, float v, float pan) {
    i %= l.size();
    l[i] += v * (1 - pan) * 0.5f;
    r[i] += v * (1 + pan) * 0.5f;
  }
};

enum class Voice { Bass, Lead, Pad, Bell, Pluck, Glass, Kick, Snare, Hat };

struct Player {
  Stereo& out;
  Rng rng{2024};

  // Renders one note starting at `start` seconds, `dur` seconds long.
  void Play(Voice v, double start, double dur, int midi, float vel, float pan) {
    size_t a = size_t(start * kRate);
    double f = Hz(midi);
    switch (v) {
      case Voice::Bass: {  // saw through a closing low-pass
        size_t n = size_t((dur + 0.05) * kRate);
        double ph = 0, y = 0;
        Decay open(9);
        for (size_t i = 0; i < n; ++i) {
          double t = double(i) / kRate;
          double cut = 200 + 1400 * open.Next();
          double k = PoleCoef(kTau * cut / kRate);
          ph += f / kRate;
          y += k * ((2 * (ph - std::floor(ph)) - 1) - y);
          double env =
              std::min(1.0, t / 0.004) * (t > dur ? std::max(0.0, 1 - (t - dur) / 0.05) : 1);
          out.Add(a + i, float(y * env * vel), pan);
        }
        break;
      }
      case Voice::Lead: {  // pulse with delayed vibrato
        size_t n = size_t((dur + 0.12) * kRate);
        double ph = 0, y = 0;
        Decay fall(6);
        for (size_t i = 0; i < n; ++i) {
          double t = double(i) / kRate;
          double vib = t > 0.18 ? 0.006 * Sine(5.5 * t) : 0;
          ph += f * (1 + vib) / kRate;
          double p = ph - std::floor(ph);
          y += 0.35 * ((p < 0.3 ? 1.0 : -1.0) - y);
          double env = std::min(1.0, t / 0.01) * (0.75 + 0.25 * fall.Next());
          if (t > dur) env *= std::max(0.0, 1 - (t - dur) / 0.12);
          out.Add(a + i, float(y * env * vel), pan);
        }
        break;
      }
      case Voice::Pad: {  // three detuned saws, slow swell, soft filter
        size_t n = size_t((dur + 0.6) * kRate);
        double ph[3] = {0, 0.33, 0.66}, y = 0;
        const double det[3] = {0.996, 1.0, 1.004};
        for (size_t i = 0; i < n; ++i) {
          double t = double(i) / kRate, s = 0;
          for (int k = 0; k < 3; ++k) {
            ph[k] += f * det[k] / kRate;
            s += 2 * (ph[k] - std::floor(ph[k])) - 1;
          }
          y += 0.06 * (s / 3 - y);
          double env = std::min(1.0, t / 0.4);
          if (t > dur) env *= std::max(0.0, 1 - (t - dur) / 0.6);
          out.Add(a + i, float(y * env * vel), pan);
        }
        break;
      }
      case Voice::Bell: {  // two-operator FM, bright strike ringing down
        size_t n = size_t(std::max(dur, 1.6) * kRate);
        Decay index(5), ring(2.2);
        for (size_t i = 0; i < n; ++i) {
          double t = double(i) / kRate;
          double idx = 3.0 / kTau * index.Next();
          double s = Sine(f * t + idx * Sine(f * 3.5 * t));
          out.Add(a + i, float(s * ring.Next() * std::min(1.0, t / 0.002) * vel), pan);
        }
        break;
      }
      case Voice::Pluck: {  // plucked string (a delay line of noise)
        int len = std::max(2, int(kRate / f));
        std::vector<float> line(len);
        for (auto& s : line) s = rng.Span(-1, 1);
        size_t n = size_t((dur + 0.6) * kRate);
        int p = 0;
        for (size_t i = 0; i < n; ++i) {
          int q = (p + 1) % len;
          float s = line[p];
          line[p] = 0.497f * (line[p] + line[q]);
          p = q;
          double t = double(i) / kRate;
          double env = t > dur ? std::max(0.0, 1 - (t - dur) / 0.6) : 1;
          out.Add(a + i, float(s * env * vel), pan);
        }
        break;
      }
      case Voice::Glass: {  // sine with its octave, soft attack
        size_t n = size_t((dur + 1.0) * kRate);
        Decay fade(1.2);
        for (size_t i = 0; i < n; ++i) {
          double t = double(i) / kRate;
          double s = Sine(f * t) + 0.3 * Sine(2 * f * t);
          double env = std::min(1.0, t / 0.03) * fade.Next();
          if (t > dur) env *= std::max(0.0, 1 - (t - dur) / 1.0);
          out.Add(a + i, float(s * env * vel), pan);
        }
        break;
      }
      case Voice::Kick: {
        size_t n = size_t(0.3 * kRate);
        double ph = 0;
        Decay drop(30), thump(12);
        for (size_t i = 0; i < n; ++i) {
          ph += (45 + 110 * drop.Next()) / kRate;
          out.Add(a + i, float(Sine(ph) * thump.Next() * vel), pan);
        }
        break;
      }
      case Voice::Snare: {
        size_t n = size_t(0.2 * kRate);
        double prev = 0;
        Decay rattle(18), body(30);
        for (size_t i = 0; i < n; ++i) {
          double t = double(i) / kRate;
          double nz = rng.Span(-1, 1), hp = nz - prev;
          prev = nz;
          double s = 0.6 * hp * rattle.Next() + 0.5 * Sine(190 * t) * body.Next();
          out.Add(a + i, float(s * vel), pan);
        }
        break;
      }
      case Voice::Hat: {
        size_t n = size_t(0.05 * kRate);
        double prev = 0;
        Decay tick(80);
        for (size_t i = 0; i < n; ++i) {
          double nz = rng.Span(-1, 1), hp = nz - prev;
          prev = nz;
          out.Add(a + i, float(hp * tick.Next() * vel), pan);
        }
        break;
      }
    }
  }
};

// A feedback echo that runs round the loop: a few passes settle the
// wrapped tail.
void Echo(Stereo& s, double seconds, float feedback, float wet) {
  size_t n = s.size(), d = size_t(seconds * kRate);
  std::vector<float> el(n, 0), er(n, 0);
  for (int pass = 0; pass < 4; ++pass)
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + n - d) % n;
      el[i] = s.r[j] + feedback * er[j];  // ping-pong between the sides
      er[i] = s.l[j] + feedback * el[j];
    }
  for (size_t i = 0; i < n; ++i) {
    s.l[i] += wet * el[i];
    s.r[i] += wet * er[i];
  }
}

struct Chord {
  int root;                // bass note
  std::vector<int> tones;  // chord tones, low to high
};

// A melody over a run of bars: a walk on the scale that lands on chord
// tones on the strong beats. Rhythms come from a small table per song.
struct Melody {
  struct NoteEv {
    double beat, len;
    int midi;
  };
  std::vector<NoteEv> notes;
};

Melody MakeMelody(const std::vector<Chord>& bars, const std::vector<int>& scale, int lo, int hi,
                  const std::vector<std::vector<double>>& rhythms, uint32_t seed) {
  Rng rng(seed);
  Melody m;
  int cur = (lo + hi) / 2;
  for (size_t b = 0; b < bars.size(); ++b) {
    const auto& rhythm = rhythms[rng.Range(0, int(rhythms.size()) - 1)];
    for (size_t k = 0; k + 1 < rhythm.size(); k += 2) {
      double beat = rhythm[k], len = rhythm[k + 1];
      bool strong = std::fmod(beat, 1.0) == 0.0;
      // Candidates: scale notes near the current one; chord tones on beats.
      std::vector<int> cand;
      for (int o = lo - 12; o <= hi + 12; ++o) {
        int pc = ((o % 12) + 12) % 12;
        bool inScale = std::find(scale.begin(), scale.end(), pc) != scale.end();
        bool inChord = false;
        for (int t : bars[b].tones) inChord |= ((t % 12) + 12) % 12 == pc;
        if (o < lo || o > hi || std::abs(o - cur) > 5) continue;
        if (strong ? inChord : inScale) cand.push_back(o);
      }
      if (cand.empty()) cand.push_back(cur);
      cur = cand[rng.Range(0, int(cand.size()) - 1)];
      m.notes.push_back({b * 4 + beat, len, cur});
    }
  }
  return m;
}

void PlayMelody(Player& p, const Melody& m, Voice v, double startBeat, double spb, float vel,
                float pan, int transpose = 0) {
  for (auto& n : m.notes)
    p.Play(v, (startBeat + n.beat) * spb, n.len * spb * 0.95, n.midi + transpose, vel, pan);
}

// Takes out what drifts below hearing (a voice's offset most of all), so
// nothing steps at the loop point, on pause or on resume. A first-order high
// pass at about 20 Hz, run round the loop until the start has settled into
// what the end leads to.
void BlockDc(Stereo& s) {
  const double r = 1 - kTau * 20 / kRate;
  for (std::vector<float>* side : {&s.l, &s.r}) {
    std::vector<float>& x = *side;
    std::vector<float> y(x.size());
    double lastIn = x.back(), lastOut = 0;
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t i = 0; i < x.size(); ++i) {
        lastOut = x[i] - lastIn + r * lastOut;
        lastIn = x[i];
        y[i] = float(lastOut);
      }
    }
    x = std::move(y);
  }
}

void Normalise(Stereo& s, float peak) {
  float m = 1e-6f;
  for (size_t i = 0; i < s.size(); ++i) m = std::max({m, std::fabs(s.l[i]), std::fabs(s.r[i])});
  for (size_t i = 0; i < s.size(); ++i) {
    s.l[i] = s.l[i] / m * peak;
    s.r[i] = s.r[i] / m * peak;
  }
}

// Song 1: title and lava stages. A minor, 120 beats a minute, driving.
Stereo SongLava() {
  const double bpm = 120, spb = 60 / bpm;
  const int bars = 16;
  Stereo s(size_t(bars * 4 * spb * kRate));
  Player p{s};
  std::vector<Chord> prog = {
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}};
  std::vector<Chord> all;
  for (int b = 0; b < bars; ++b) all.push_back(prog[b % 4]);
  for (int b = 0; b < bars; ++b) {
    const Chord& c = all[b];
    double t0 = b * 4;
    for (int e = 0; e < 8; ++e) {  // eighth-note bass, octave jumps
      int n = c.root + ((e % 4 == 2) ? 12 : 0);
      p.Play(Voice::Bass, (t0 + e * 0.5) * spb, 0.45 * spb, n, 0.55f, 0);
    }
    for (int t : c.tones) p.Play(Voice::Pad, t0 * spb, 4 * spb, t, 0.12f, (t % 2) ? -0.4f : 0.4f);
    for (int beat = 0; beat < 4; ++beat) {
      p.Play(Voice::Kick, (t0 + beat) * spb, 0, 0, 0.9f, 0);
      if (beat % 2) p.Play(Voice::Snare, (t0 + beat) * spb, 0, 0, 0.5f, 0.1f);
    }
    for (int e = 0; e < 8; ++e)
      p.Play(Voice::Hat, (t0 + e * 0.5) * spb, 0, 0, e % 2 ? 0.25f : 0.15f, -0.3f);
  }
  std::vector<std::vector<double>> rhythms = {
      {0, 1, 1, 0.5, 1.5, 0.5, 2, 1, 3, 1},
      {0, 1.5, 1.5, 0.5, 2, 2},
      {0, 0.5, 0.5, 0.5, 1, 1, 2, 0.5, 2.5, 0.5, 3, 1},
  };
  std::vector<int> minor = {9, 11, 0, 2, 4, 5, 7};
  std::vector<Chord> four(all.begin(), all.begin() + 4);
  Melody a = MakeMelody(four, minor, 69, 81, rhythms, 11);
  Melody b = MakeMelody(four, minor, 72, 84, rhythms, 12);
  PlayMelody(p, a, Voice::Lead, 16, spb, 0.3f, 0.15f);
  PlayMelody(p, a, Voice::Lead, 32, spb, 0.3f, 0.15f);
  PlayMelody(p, b, Voice::Lead, 48, spb, 0.3f, 0.15f);
  Echo(s, spb * 0.75, 0.3f, 0.25f);
  BlockDc(s);
  Normalise(s, 0.85f);
  return s;
}

// Song 2: ice stages. D major sevenths on bells, slow and glassy.
Stereo SongIce() {
  const double bpm = 96, spb = 60 / bpm;
  const int bars = 16;
  Stereo s(size_t(bars * 4 * spb * kRate));
  Player p{s};
  std::vector<Chord> prog = {{38, {62, 66, 69, 73}},
                             {35, {59, 62, 66, 69}},
                             {43, {55, 59, 62, 66}},
                             {45, {57, 61, 64, 66}}};
  std::vector<Chord> all;
  for (int b = 0; b < bars; ++b) all.push_back(prog[b % 4]);
  for (int b = 0; b < bars; ++b) {
    const Chord& c = all[b];
    double t0 = b * 4;
    p.Play(Voice::Glass, t0 * spb, 2 * spb, c.root, 0.35f, 0);
    p.Play(Voice::Glass, (t0 + 2) * spb, 2 * spb, c.root + 7, 0.25f, 0);
    for (int t : c.tones) p.Play(Voice::Pad, t0 * spb, 4 * spb, t, 0.07f, (t % 2) ? -0.5f : 0.5f);
    for (int e = 0; e < 8; ++e) {  // bells climbing the chord
      int t = c.tones[e % c.tones.size()] + (e >= 4 ? 12 : 0);
      p.Play(Voice::Bell, (t0 + e * 0.5) * spb, 0.5 * spb, t, 0.13f, e % 2 ? 0.6f : -0.6f);
    }
  }
  std::vector<std::vector<double>> rhythms = {{0, 2, 2, 2}, {0, 1.5, 1.5, 0.5, 2, 2}, {0, 3, 3, 1}};
  std::vector<int> major = {2, 4, 6, 7, 9, 11, 1};
  std::vector<Chord> four(all.begin(), all.begin() + 4);
  Melody a = MakeMelody(four, major, 74, 86, rhythms, 21);
  Melody b = MakeMelody(four, major, 78, 90, rhythms, 22);
  PlayMelody(p, a, Voice::Bell, 16, spb, 0.35f, 0);
  PlayMelody(p, b, Voice::Bell, 32, spb, 0.35f, 0);
  PlayMelody(p, a, Voice::Glass, 48, spb, 0.25f, 0, 12);
  // A held tonic rings across the loop point, so the seam does not fall
  // quiet between the last phrase and the first bar.
  p.Play(Voice::Glass, 62 * spb, 4 * spb, 86, 0.35f, 0);
  Echo(s, spb * 1.5, 0.45f, 0.35f);
  BlockDc(s);
  Normalise(s, 0.8f);
  return s;
}

// Song 3: water stages. E dorian, plucked sixteenths over a rolling bass.
Stereo SongWater() {
  const double bpm = 108, spb = 60 / bpm;
  const int bars = 16;
  Stereo s(size_t(bars * 4 * spb * kRate));
  Player p{s};
  std::vector<Chord> prog = {{40, {55, 59, 62, 66}},
                             {45, {57, 61, 64, 67}},
                             {36, {55, 59, 60, 64}},
                             {38, {57, 62, 66, 69}}};
  std::vector<Chord> all;
  for (int b = 0; b < bars; ++b) all.push_back(prog[b % 4]);
  const int arp[8] = {0, 1, 2, 3, 2, 1, 3, 2};
  for (int b = 0; b < bars; ++b) {
    const Chord& c = all[b];
    double t0 = b * 4;
    const double bassAt[4][2] = {{0, 1.25}, {1.5, 1}, {2.5, 0.5}, {3, 1}};
    for (auto& n : bassAt)
      p.Play(Voice::Bass, (t0 + n[0]) * spb, n[1] * spb * 0.9, c.root + (n[0] == 2.5 ? 12 : 0),
             0.45f, 0);
    for (int k = 0; k < 16; ++k) {
      int t = c.tones[arp[k % 8]] + 12;
      p.Play(Voice::Pluck, (t0 + k * 0.25) * spb, 0.25 * spb, t, 0.22f, k % 2 ? 0.45f : -0.45f);
    }
    p.Play(Voice::Kick, t0 * spb, 0, 0, 0.6f, 0);
    p.Play(Voice::Kick, (t0 + 2.5) * spb, 0, 0, 0.45f, 0);
    p.Play(Voice::Snare, (t0 + 3) * spb, 0, 0, 0.25f, 0.2f);
    for (int k = 0; k < 16; ++k)
      p.Play(Voice::Hat, (t0 + k * 0.25) * spb, 0, 0, k % 4 == 2 ? 0.18f : 0.08f, 0.3f);
  }
  std::vector<std::vector<double>> rhythms = {
      {0, 1, 1, 1, 2, 0.5, 2.5, 1.5}, {0, 0.75, 0.75, 0.75, 1.5, 2.5}, {0, 2, 2.5, 0.5, 3, 1}};
  std::vector<int> dorian = {4, 6, 7, 9, 11, 1, 2};
  std::vector<Chord> four(all.begin(), all.begin() + 4);
  Melody a = MakeMelody(four, dorian, 71, 83, rhythms, 31);
  Melody b = MakeMelody(four, dorian, 67, 79, rhythms, 32);
  PlayMelody(p, a, Voice::Lead, 16, spb, 0.22f, -0.1f);
  PlayMelody(p, b, Voice::Lead, 32, spb, 0.22f, -0.1f);
  PlayMelody(p, a, Voice::Lead, 48, spb, 0.22f, -0.1f);
  Echo(s, spb * 0.75, 0.35f, 0.3f);
  BlockDc(s);
  Normalise(s, 0.85f);
  return s;
}

// Song 4: space stages. C lydian, slow pads and a glassy arpeggio in echo.
Stereo SongSpace() {
  const double bpm = 84, spb = 60 / bpm;
  const int bars = 12;
  Stereo s(size_t(bars * 4 * spb * kRate));
  Player p{s};
  std::vector<Chord> prog = {{36, {55, 59, 64, 66}},
                             {38, {54, 57, 62, 66}},
                             {40, {55, 59, 62, 67}},
                             {38, {57, 62, 64, 69}}};
  std::vector<Chord> all;
  for (int b = 0; b < bars; ++b) all.push_back(prog[b % 4]);
  for (int b = 0; b < bars; ++b) {
    const Chord& c = all[b];
    double t0 = b * 4;
    p.Play(Voice::Glass, t0 * spb, 4 * spb, c.root, 0.45f, 0);
    for (int t : c.tones) p.Play(Voice::Pad, t0 * spb, 4 * spb, t, 0.12f, (t % 2) ? -0.6f : 0.6f);
    for (int k = 0; k < 6; ++k) {  // triplet quarters drifting over the bar
      int t = c.tones[(k * 2) % c.tones.size()] + 12;
      p.Play(Voice::Glass, (t0 + k * (4.0 / 6)) * spb, 0.5 * spb, t, 0.12f, k % 2 ? 0.7f : -0.7f);
    }
  }
  std::vector<std::vector<double>> rhythms = {{0, 3, 3, 1}, {0, 4}, {1, 2, 3, 1}};
  std::vector<int> lydian = {0, 2, 4, 6, 7, 9, 11};
  std::vector<Chord> four(all.begin(), all.begin() + 4);
  Melody a = MakeMelody(four, lydian, 72, 84, rhythms, 41);
  PlayMelody(p, a, Voice::Glass, 16, spb, 0.3f, 0, 12);
  PlayMelody(p, a, Voice::Lead, 32, spb, 0.12f, 0);
  Echo(s, spb * 1.0, 0.55f, 0.45f);
  BlockDc(s);
  Normalise(s, 0.8f);
  return s;
}

bool EncodeVorbis(const Stereo& s, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "vexlan assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5e71a4);  // fixed serial: the same file every build
  ogg_packet hdr, hdrComm, hdrCode;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  ogg_page og;
  bool ok = true;
  auto write = [&](const ogg_page& pg) {
    ok &= std::fwrite(pg.header, 1, pg.header_len, f) == size_t(pg.header_len);
    ok &= std::fwrite(pg.body, 1, pg.body_len, f) == size_t(pg.body_len);
  };
  while (ogg_stream_flush(&os, &og)) write(og);
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t chunk = std::min<size_t>(4096, s.size() - pos);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(chunk));
      for (size_t i = 0; i < chunk; ++i) {
        buf[0][i] = s.l[pos + i];
        buf[1][i] = s.r[pos + i];
      }
      vorbis_analysis_wrote(&vd, int(chunk));
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          write(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0 && ok;
}

SongFigures Measure(const Stereo& s) {
  SongFigures f;
  auto rms = [&s](size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
      sum += 0.5 * (double(s.l[i]) * s.l[i] + double(s.r[i]) * s.r[i]);
    return std::sqrt(sum / double(std::max<size_t>(1, to - from)));
  };
  double whole = rms(0, s.size());
  f.rmsDb = Db(whole);
  // The offset of every second, and of the song as a whole.
  for (size_t from = 0; from < s.size(); from += kRate) {
    size_t to = std::min(s.size(), from + kRate);
    double l = 0, r = 0;
    for (size_t i = from; i < to; ++i) l += s.l[i], r += s.r[i];
    f.worstDc =
        std::max({f.worstDc, std::fabs(l) / double(to - from), std::fabs(r) / double(to - from)});
  }
  // The half second before the loop against the whole song.
  f.seamDb = Db(rms(s.size() - kRate / 2, s.size())) - f.rmsDb;
  return f;
}

}  // namespace

bool WriteSong(int n, const std::string& path, double* seconds, SongFigures* figures) {
  Stereo s = n == 1 ? SongLava() : n == 2 ? SongIce() : n == 3 ? SongWater() : SongSpace();
  if (seconds) *seconds = double(s.size()) / kRate;
  if (figures) *figures = Measure(s);
  return EncodeVorbis(s, path);
}

}  // namespace gen
