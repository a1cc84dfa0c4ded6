#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace sounds {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// splitmix64: a fixed integer recipe, so the noise is the same on every compiler and library
// (std::uniform_*_distribution is not).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double noise() { return 2.0 * uniform() - 1.0; }
  // Waiting time of a Poisson process of `rate` events per second.
  double exponential(double rate) { return -std::log(1.0 - uniform()) / rate; }

 private:
  uint64_t s_;
};

size_t frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// One-pole low-pass: cutoff in Hz, may change per sample.
struct LowPass {
  double y = 0;
  double operator()(double x, double cutoff) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
    y += a * (x - y);
    return y;
  }
};

// Band-pass biquad with 0 dB at the centre (RBJ cookbook).
struct BandPass {
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(double centre, double q) {
    const double w = 2.0 * kPi * centre / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Scales to the given peak, so every clip uses the loudness it was designed for.
void normalise(std::vector<double>& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (double& v : s) v *= peak / m;
}

// Raised-cosine fades at both ends: a clip that starts or stops off zero clicks.
void fadeEdges(std::vector<double>& s, double inSeconds, double outSeconds) {
  const size_t in = std::min(frames(inSeconds), s.size());
  const size_t out = std::min(frames(outSeconds), s.size());
  for (size_t i = 0; i < in; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
  for (size_t i = 0; i < out; ++i)
    s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
}

// A struck metal body: decaying partials, each doubled with a small detune so it shimmers.
struct Mode {
  double ratio, amp, tau;  // of the base frequency; relative; decay time constant in s
};
void addStrike(std::vector<double>& s, size_t start, double base, const std::vector<Mode>& modes,
               double gain, double tauScale, Rng& rng) {
  for (const Mode& m : modes) {
    const double f = base * m.ratio;
    if (f >= kRate * 0.45) continue;
    const double tau = m.tau * tauScale;
    const size_t n = std::min(s.size() - std::min(start, s.size()), frames(tau * 7));
    for (int pair = 0; pair < 2; ++pair) {
      const double fd = f * (pair ? 1.004 : 0.996);
      const double phase = rng.range(0, 2 * kPi);
      const double w = 2 * kPi * fd / kRate;
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[start + i] += 0.5 * gain * m.amp * std::exp(-t / tau) * std::sin(w * i + phase);
      }
    }
  }
}

// ---- the clips ----

// A ball striking a tin can: bright, inharmonic, ringing for half a second.
std::vector<double> canHit() {
  Rng rng(0xC0FFEE01);
  std::vector<double> s(frames(0.55));
  // Thin walls ring strongest well above the lowest mode: that is what makes a can sound bright.
  const std::vector<Mode> modes = {{1.00, 0.80, 0.22}, {1.47, 1.00, 0.17}, {2.09, 0.80, 0.13},
                                   {2.56, 0.70, 0.10}, {3.39, 0.60, 0.08}, {4.21, 0.50, 0.06},
                                   {5.73, 0.40, 0.045}, {7.12, 0.30, 0.035}};
  addStrike(s, 0, 1240.0, modes, 1.0, 1.0, rng);
  // The hit itself: a few milliseconds of high-passed noise.
  LowPass lp;
  for (size_t i = 0; i < frames(0.03); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = rng.noise();
    s[i] += 0.9 * (n - lp(n, 2000.0)) * std::exp(-t / 0.003);
  }
  for (size_t i = 0; i < s.size(); ++i) s[i] *= 1.0 - std::exp(-static_cast<double>(i) / (0.0005 * kRate));
  normalise(s, 0.9);
  fadeEdges(s, 0.0, 0.02);
  return s;
}

// A ball bumping into a wall or a can: short, low and dull.
std::vector<double> ballHit() {
  Rng rng(0xBA11);
  std::vector<double> s(frames(0.22));
  LowPass lp1, lp2;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 70.0 + 80.0 * std::exp(-t / 0.03);  // the pitch drops as the body settles
    phase += 2 * kPi * f / kRate;
    const double body = (1 - std::exp(-t / 0.002)) * std::exp(-t / 0.045) * std::sin(phase);
    const double n = lp2(lp1(rng.noise(), 500.0), 500.0);
    s[i] = body + 2.5 * n * std::exp(-t / 0.012);
  }
  normalise(s, 0.75);
  fadeEdges(s, 0.0, 0.03);
  return s;
}

// A bomb can going off: a noise burst whose brightness dies away, a deep falling boom under it
// and crackle in the first second.
std::vector<double> blast() {
  Rng rng(0xB1A57);
  std::vector<double> s(frames(2.2));
  LowPass a, b;
  double phase = 0;
  double nextCrackle = rng.exponential(25.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cutoff = 150.0 + 4500.0 * std::exp(-t / 0.35);
    const double rumble = b(a(rng.noise(), cutoff), cutoff);
    const double noiseEnv = (1 - std::exp(-t / 0.004)) * (0.75 * std::exp(-t / 0.35) + 0.25 * std::exp(-t / 1.0));
    const double f = 30.0 + 40.0 * std::exp(-t / 0.15);
    phase += 2 * kPi * f / kRate;
    const double boom = 0.7 * (1 - std::exp(-t / 0.006)) * std::exp(-t / 0.55) * std::sin(phase);
    s[i] = 3.0 * rumble * noiseEnv + boom;
  }
  while (nextCrackle < 1.2) {
    const size_t at = frames(nextCrackle);
    const double amp = rng.range(0.2, 0.5) * std::exp(-nextCrackle / 0.5);
    for (size_t i = 0; i < frames(0.004) && at + i < s.size(); ++i)
      s[at + i] += amp * rng.noise() * std::exp(-static_cast<double>(i) / (0.0008 * kRate));
    nextCrackle += rng.exponential(25.0);
  }
  for (double& v : s) v = std::tanh(1.5 * v);  // the air saturates: soft clipping
  normalise(s, 0.95);
  fadeEdges(s, 0.0, 0.05);
  return s;
}

// A small crowd applauding for a couple of seconds: each clapper claps four to six times a
// second, each clap a short band of noise; the crowd swells in and thins out at the end.
std::vector<double> clapping() {
  Rng rng(0xC1A9);
  std::vector<double> s(frames(2.6));
  const int clappers = 28;
  for (int c = 0; c < clappers; ++c) {
    const double rate = rng.range(3.5, 5.5);
    const double centre = rng.range(800.0, 2600.0);
    const double q = rng.range(1.2, 2.0);
    const double loud = rng.range(0.4, 1.0);
    const double stop = rng.range(1.6, 2.4);
    double t = rng.range(0.0, 0.25);
    while (t < stop) {
      BandPass bp(centre * rng.range(0.9, 1.1), q);
      const double amp = loud * rng.range(0.7, 1.0) * (t > 1.5 ? 1.0 - 0.5 * (t - 1.5) / 0.9 : 1.0);
      const double tau = rng.range(0.005, 0.009);
      const size_t at = frames(t);
      for (size_t i = 0; i < frames(0.04) && at + i < s.size(); ++i) {
        const double u = static_cast<double>(i) / kRate;
        s[at + i] += amp * (1 - std::exp(-u / 0.0005)) * std::exp(-u / tau) * bp(rng.noise());
      }
      t += rng.range(0.85, 1.15) / rate;
    }
  }
  // The room: a faint bed of low noise that follows the crowd.
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::min(1.0, t / 0.2) * std::max(0.0, std::min(1.0, (2.6 - t) / 0.8));
    s[i] += 0.08 * env * lp(rng.noise(), 600.0);
  }
  normalise(s, 0.8);
  fadeEdges(s, 0.01, 0.15);
  return s;
}

// The crowd's disappointed "woo" when a level is lost: a voiced glide that falls from about
// 360 Hz to 160 Hz through the formants of an "oo" opening towards "aw".
std::vector<double> woo() {
  Rng rng(0x000F);
  const double length = 1.3;
  std::vector<double> s(frames(length));
  double phase = 0;
  BandPass breath(1000.0, 0.8);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f0 = 150.0 + 210.0 * std::exp(-t / 0.55);
    f0 *= 1.0 + 0.012 * std::sin(2 * kPi * 5.5 * t) * std::min(t / 0.3, 1.0);
    phase += 2 * kPi * f0 / kRate;
    if (phase > 2 * kPi) phase -= 2 * kPi;
    const double m = std::min(t / 0.3, 1.0);  // lips opening: "w" to "oo" to "aw"
    const double F[3] = {260.0 + 220.0 * m, 650.0 + 250.0 * m, 2300.0};
    const double B[3] = {80.0, 100.0, 150.0};
    const double A[3] = {1.0, 0.5 * m + 0.1, 0.15};
    double v = 0;
    for (int k = 1; k * f0 < 5000.0; ++k) {
      const double fk = k * f0;
      double shape = 0;
      for (int j = 0; j < 3; ++j) shape += A[j] / (1.0 + ((fk - F[j]) / B[j]) * ((fk - F[j]) / B[j]));
      v += shape / k * std::sin(k * phase);
    }
    const double env = (1 - std::exp(-t / 0.06)) * std::exp(-t / 2.5) *
                       std::min(1.0, (length - t) / 0.35);
    s[i] = env * (v + 0.03 * breath(rng.noise()));
  }
  normalise(s, 0.8);
  fadeEdges(s, 0.005, 0.02);
  return s;
}

// A menu button: a soft, very short click.
std::vector<double> button() {
  Rng rng(0xB077);
  std::vector<double> s(frames(0.06));
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tone = std::sin(2 * kPi * 1500.0 * t) + 0.3 * std::sin(2 * kPi * 3100.0 * t);
    s[i] = (1 - std::exp(-t / 0.0005)) * std::exp(-t / 0.007) * tone +
           0.3 * std::exp(-t / 0.002) * lp(rng.noise(), 3000.0);
  }
  normalise(s, 0.35);
  fadeEdges(s, 0.0, 0.01);
  return s;
}

// A switch being hit: two short tones a fifth apart, low then high.
std::vector<double> button1Convert() {
  std::vector<double> s(frames(0.24));
  auto tone = [&](double from, double to, double f) {
    const size_t a = frames(from), b = frames(to);
    for (size_t i = a; i < b; ++i) {
      const double u = static_cast<double>(i - a) / kRate;
      const double len = to - from;
      const double attack = std::min(1.0, u / 0.004);
      const double release = std::min(1.0, (len - u) / 0.012);
      const double env = attack * (0.5 - 0.5 * std::cos(kPi * std::max(0.0, release))) * std::exp(-u / 0.25);
      const double w = 2 * kPi * f * u;
      s[i] += env * (std::sin(w) + 0.33 * std::sin(3 * w) + 0.2 * std::sin(5 * w));
    }
  };
  tone(0.000, 0.095, 784.0);
  tone(0.115, 0.220, 1175.0);
  normalise(s, 0.55);
  return s;
}

// A moving cage's chain: two seconds of links clinking against each other in shakes, with the
// odd heavier clunk. Exactly two seconds, because the chain repeats end to end.
std::vector<double> chain() {
  Rng rng(0xC4A1);
  std::vector<double> s(frames(2.0));
  const std::vector<Mode> link = {{1.0, 1.0, 1.0}, {1.93, 0.6, 0.72}, {2.87, 0.4, 0.59}, {4.11, 0.25, 0.49}};
  const std::vector<Mode> clunk = {{1.0, 1.0, 1.0}, {2.2, 0.5, 0.67}, {3.6, 0.3, 0.53}};
  for (double t = rng.exponential(38.0); t < 1.93; t += rng.exponential(38.0)) {
    const double shake = 0.6 + 0.4 * std::pow(std::sin(2 * kPi * 2.5 * t), 2);
    addStrike(s, frames(t), rng.range(2200.0, 4800.0), link, shake * rng.range(0.2, 1.0),
              rng.range(0.012, 0.035), rng);
  }
  for (double t = rng.exponential(6.0); t < 1.9; t += rng.exponential(6.0))
    addStrike(s, frames(t), rng.range(500.0, 900.0), clunk, rng.range(0.5, 0.9), rng.range(0.04, 0.07), rng);
  LowPass lp;
  for (double& v : s) v += 0.02 * lp(rng.noise(), 300.0);
  normalise(s, 0.7);
  fadeEdges(s, 0.005, 0.02);
  return s;
}


// A ball leaving the hand: a breath of band-passed noise whose pitch rises and falls as it
// passes, about a third of a second. The game scales its loudness by the throw's speed.
std::vector<double> whoosh() {
  Rng rng(0x3005);
  const double length = 0.38;
  std::vector<double> s(frames(length));
  LowPass body, floor;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / length;
    const double centre = 500.0 + 2200.0 * std::sin(kPi * std::min(1.0, u * 1.2));
    const double n = rng.noise();
    // A band: noise low-passed at the moving centre minus what lies well below it.
    const double band = body(n, centre) - floor(n, centre * 0.35);
    const double env = std::pow(std::sin(kPi * u), 1.6);
    s[i] = env * band;
  }
  normalise(s, 0.6);
  fadeEdges(s, 0.01, 0.03);
  return s;
}

// A can knocking into another can: a light, short metal tick with one small bounce after it.
std::vector<double> canClatter() {
  Rng rng(0xC1A77E);
  std::vector<double> s(frames(0.3));
  const std::vector<Mode> modes = {{1.00, 0.7, 0.06}, {1.52, 1.0, 0.05}, {2.31, 0.7, 0.04},
                                   {3.17, 0.5, 0.03}, {4.60, 0.4, 0.02}};
  addStrike(s, 0, 1750.0, modes, 1.0, 1.0, rng);
  addStrike(s, frames(0.075), 1820.0, modes, 0.35, 0.7, rng);
  LowPass lp;
  for (size_t i = 0; i < frames(0.01); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = rng.noise();
    s[i] += 0.6 * (n - lp(n, 3000.0)) * std::exp(-t / 0.002);
  }
  for (size_t i = 0; i < s.size(); ++i) s[i] *= 1.0 - std::exp(-static_cast<double>(i) / (0.0004 * kRate));
  normalise(s, 0.8);
  fadeEdges(s, 0.0, 0.02);
  return s;
}

// A can landing on the floor: a hollow thud, then the can rattling in three smaller bounces.
std::vector<double> canFloor() {
  Rng rng(0xF100);
  std::vector<double> s(frames(0.6));
  const std::vector<Mode> shell = {{1.00, 1.0, 0.05}, {1.47, 0.8, 0.04}, {2.09, 0.6, 0.03}, {2.9, 0.4, 0.025}};
  double at = 0, gain = 1.0;
  for (int bounce = 0; bounce < 4; ++bounce) {
    const size_t start = frames(at);
    double phase = 0;
    LowPass lp;
    for (size_t i = 0; start + i < s.size() && i < frames(0.08); ++i) {
      const double t = static_cast<double>(i) / kRate;
      phase += 2 * kPi * (180.0 + 120.0 * std::exp(-t / 0.01)) / kRate;
      s[start + i] += gain * ((1 - std::exp(-t / 0.001)) * std::exp(-t / 0.02) * std::sin(phase) +
                              1.5 * lp(rng.noise(), 1200.0) * std::exp(-t / 0.006));
    }
    addStrike(s, start, rng.range(900.0, 1100.0), shell, 0.5 * gain, 1.0, rng);
    at += 0.16 * std::pow(0.62, bounce);
    gain *= 0.45;
  }
  normalise(s, 0.8);
  fadeEdges(s, 0.0, 0.03);
  return s;
}

// A bomb's fuse catching: a hiss with sparks crackling in it, under a second.
std::vector<double> fuse() {
  Rng rng(0xF05E);
  const double length = 0.8;
  std::vector<double> s(frames(length));
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = rng.noise();
    const double env = std::min(1.0, t / 0.05) * (0.7 + 0.3 * std::sin(2 * kPi * 7.0 * t));
    s[i] = 0.5 * env * (n - lp(n, 3500.0));
  }
  for (double t = rng.exponential(40.0); t < length - 0.01; t += rng.exponential(40.0)) {
    const size_t at = frames(t);
    const double amp = rng.range(0.3, 0.9);
    for (size_t i = 0; i < frames(0.003) && at + i < s.size(); ++i)
      s[at + i] += amp * rng.noise() * std::exp(-static_cast<double>(i) / (0.0006 * kRate));
  }
  normalise(s, 0.55);
  fadeEdges(s, 0.01, 0.06);
  return s;
}

// A panel opening: a soft rising swish with a gentle tone on top.
std::vector<double> panel() {
  Rng rng(0x9A4E1);
  const double length = 0.22;
  std::vector<double> s(frames(length));
  LowPass lp;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / length;
    phase += 2 * kPi * (520.0 + 380.0 * u) / kRate;
    const double env = std::sin(kPi * u);
    s[i] = env * (0.6 * std::sin(phase) + 0.8 * lp(rng.noise(), 900.0 + 2500.0 * u));
  }
  normalise(s, 0.35);
  fadeEdges(s, 0.005, 0.02);
  return s;
}

// ---- music: short loops that repeat seamlessly ----

constexpr int kMusicRate = 22050;  // Hz: the loops carry nothing above a few kHz

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A plucked note added into a loop of s.size() samples at kMusicRate; what rings past the end
// wraps to the start, so the loop has no seam.
void pluck(std::vector<double>& s, double at, int note, double gain, double tau, double brightness) {
  const double f = midiHz(note);
  const size_t start = static_cast<size_t>(std::lround(at * kMusicRate));
  const size_t n = static_cast<size_t>(tau * 6 * kMusicRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double w = 2 * kPi * f * t;
    const double env = (1 - std::exp(-t / 0.004)) * std::exp(-t / tau);
    const double v = std::sin(w) + brightness * std::exp(-t / (tau * 0.4)) * (0.5 * std::sin(2 * w) + 0.25 * std::sin(3 * w));
    s[(start + i) % s.size()] += gain * env * v;
  }
}

// A soft tick of noise (a shaker) at `at`, wrapping as pluck does.
void tick(std::vector<double>& s, double at, double gain, Rng& rng) {
  const size_t start = static_cast<size_t>(std::lround(at * kMusicRate));
  double prev = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.05 * kMusicRate); ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double n = rng.noise();
    s[(start + i) % s.size()] += gain * (n - prev) * std::exp(-t / 0.012);
    prev = n;
  }
}

// The menus: a calm arpeggio over four chords (C, A minor, F, G), 120 beats a minute, 8 s.
std::vector<double> musicMenu() {
  const double beat = 0.5;
  std::vector<double> s(static_cast<size_t>(16 * beat * kMusicRate));
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int bar = 0; bar < 4; ++bar) {
    const double t0 = bar * 4 * beat;
    pluck(s, t0, chords[bar][0] - 24, 0.55, 0.9, 0.2);  // the bass, once a bar
    pluck(s, t0 + 2 * beat, chords[bar][0] - 12, 0.3, 0.6, 0.2);
    for (int k = 0; k < 8; ++k)
      pluck(s, t0 + k * beat / 2, chords[bar][order[k]] + (k == 5 ? 12 : 0), 0.22, 0.35, 0.6);
  }
  normalise(s, 0.5);
  return s;
}

// The levels: a livelier loop in D, bass on every beat, a bouncing figure and a shaker on the
// off-beats, 128 beats a minute, 16 beats (7.5 s).
std::vector<double> musicLevel() {
  Rng rng(0x5EED);
  const double beat = 60.0 / 128.0;
  std::vector<double> s(static_cast<size_t>(std::lround(16 * beat * kMusicRate)));
  const int roots[4] = {50, 55, 47, 57};  // D, G, B minor, A
  const int figure[8] = {0, 7, 12, 7, 4, 7, 12, 16};
  for (int bar = 0; bar < 4; ++bar) {
    const int third = bar == 2 ? 3 : 4;
    for (int b = 0; b < 4; ++b) {
      const double t = (bar * 4 + b) * beat;
      pluck(s, t, roots[bar] - 12, 0.5, 0.25, 0.3);
      tick(s, t + beat / 2, 0.12, rng);
    }
    for (int k = 0; k < 8; ++k) {
      int step = figure[k];
      if (step == 4 || step == 16) step += third - 4;
      pluck(s, (bar * 4 + k * 0.5) * beat, roots[bar] + 12 + step, 0.18, 0.22, 0.7);
    }
  }
  normalise(s, 0.5);
  return s;
}

struct Recipe {
  const char* name;
  std::vector<double> (*make)();
  int rate = kSampleRate;
};
const Recipe kRecipes[] = {
    {"button", button},   {"button1Convert", button1Convert}, {"canHit", canHit},
    {"ballHit", ballHit}, {"blast", blast},                   {"clapping", clapping},
    {"woo", woo},         {"chain", chain},
    {"whoosh", whoosh},   {"canClatter", canClatter},         {"canFloor", canFloor},
    {"fuse", fuse},       {"panel", panel},
    {"musicMenu", musicMenu, kMusicRate},                     {"musicLevel", musicLevel, kMusicRate},
};

}  // namespace

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const Recipe& r : kRecipes) out.emplace_back(r.name);
  return out;
}

std::vector<Clip> makeAll() {
  std::vector<Clip> out;
  for (const Recipe& r : kRecipes) {
    const std::vector<double> d = r.make();
    out.push_back({r.name, std::vector<float>(d.begin(), d.end()), r.rate});
  }
  return out;
}

}  // namespace sounds
