/*
 * Measures clips along two paths, with no state kept between calls. Loudness over time goes
 * through envelope, which decayTime and onsets read against its loudest frame. Frequency goes
 * through powerSpectrum and fft, either summed over the whole clip for spectralCentroid and
 * energyBelow or taken once over a padded stretch for dominantFrequency. Pitch uses neither and
 * compares the samples with a delayed copy of themselves.
 */
#include "sound_features.h"

#include <algorithm>
#include <cmath>

namespace sound_features {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kFrame = 441;  // 10 ms
}  // namespace

void fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  // j counts in bit-reversed order beside i: for n = 8 it runs 4, 2, 6 as i runs 1, 2, 3. Swapping
  // only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        // Both values are copied before the two writes below, which overwrite the inputs they come
        // from.
        const auto u = x[i + k], v = x[i + k + len / 2] * wk;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

std::vector<double> powerSpectrum(const std::vector<float>& s, size_t start, size_t size) {
  std::vector<std::complex<double>> x(size);
  for (size_t i = 0; i < size; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(size));
    x[i] = start + i < s.size() ? w * s[start + i] : 0.0;
  }
  fft(x);
  // Real input gives a mirrored upper half, so the lower bins are enough.
  std::vector<double> p(size / 2);
  for (size_t i = 0; i < p.size(); ++i) p[i] = std::norm(x[i]);
  return p;
}

double rms(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += double{v} * v;
  return s.empty() ? 0 : std::sqrt(e / static_cast<double>(s.size()));
}

double peak(const std::vector<float>& s) {
  double m = 0;
  for (float v : s) m = std::max(m, std::abs(double{v}));
  return m;
}

std::vector<double> envelope(const std::vector<float>& s) {
  std::vector<double> env;
  for (size_t i = 0; i < s.size(); i += kFrame) {
    double e = 0;
    const size_t end = std::min(s.size(), i + kFrame);
    for (size_t j = i; j < end; ++j) e += double{s[j]} * s[j];
    // Divides by the frame's real length, so a short last frame isn't made quieter: 1000 samples
    // give frames of 441, 441 and 118.
    env.push_back(std::sqrt(e / static_cast<double>(end - i)));
  }
  return env;
}

namespace {
// Sums power per bin over the whole clip in 2048-sample frames (hop 1024).
std::vector<double> longSpectrum(const std::vector<float>& s) {
  std::vector<double> total(1024, 0.0);
  // Frames overlap by half because the window fades to zero at its edges; a hit lost at one
  // frame's edge lies in the middle of the next.
  for (size_t start = 0; start < s.size(); start += 1024) {
    const auto p = powerSpectrum(s, start, 2048);
    for (size_t i = 0; i < p.size(); ++i) total[i] += p[i];
  }
  return total;
}
// About 21.5 Hz; it must change together with the 2048 in longSpectrum.
constexpr double kBin = kRate / 2048.0;
}  // namespace

double spectralCentroid(const std::vector<float>& s) {
  const auto p = longSpectrum(s);
  double num = 0, den = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    num += p[i] * static_cast<double>(i) * kBin;
    den += p[i];
  }
  return den > 0 ? num / den : 0;
}

double energyBelow(const std::vector<float>& s, double hz) {
  const auto p = longSpectrum(s);
  double low = 0, all = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    all += p[i];
    // Whole bins only: for 250 Hz, bins 0 to 11 count, the last at about 237 Hz.
    if (static_cast<double>(i) * kBin < hz) low += p[i];
  }
  return all > 0 ? low / all : 0;
}

double dominantFrequency(const std::vector<float>& s, size_t start, size_t size) {
  size_t n = 1;
  while (n < size) n <<= 1;
  n <<= 2;  // zero-padded for a finer bin
  // Copied out so that the longer transform sees zeros after the stretch and not the samples that
  // follow it.
  std::vector<float> part(s.begin() + static_cast<long>(std::min(start, s.size())),
                          s.begin() + static_cast<long>(std::min(start + size, s.size())));
  const auto p = powerSpectrum(part, 0, n);
  // Skips bin 0, where a constant offset would win over any tone.
  const size_t best = static_cast<size_t>(std::max_element(p.begin() + 1, p.end()) - p.begin());
  return static_cast<double>(best) * kRate / static_cast<double>(n);
}

double pitch(const std::vector<float>& s, size_t start, size_t size, double lo, double hi) {
  // Lags run opposite to frequency: 600 Hz gives the shortest, 73 samples, and 80 Hz the longest,
  // 551.
  const auto minLag = static_cast<size_t>(kRate / hi), maxLag = static_cast<size_t>(kRate / lo);
  double best = -1;
  size_t bestLag = minLag;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    double c = 0, e0 = 0, e1 = 0;
    for (size_t i = start; i + lag < start + size && i + lag < s.size(); ++i) {
      c += double{s[i]} * s[i + lag];
      e0 += double{s[i]} * s[i];
      e1 += double{s[i + lag]} * s[i + lag];
    }
    // Longer lags leave fewer pairs to sum, so dividing by both energies keeps them comparable
    // with short ones.
    const double r = e0 > 0 && e1 > 0 ? c / std::sqrt(e0 * e1) : 0;
    if (r > best) {
      best = r;
      bestLag = lag;
    }
  }
  return kRate / static_cast<double>(bestLag);
}

double decayTime(const std::vector<float>& s) {
  const auto env = envelope(s);
  if (env.empty()) return 0;
  const size_t top = static_cast<size_t>(std::max_element(env.begin(), env.end()) - env.begin());
  size_t last = top;
  for (size_t i = top; i < env.size(); ++i)
    if (env[i] >= env[top] / 100) last = i;
  // The loudest frame counts too: top 0 and last 9 make ten frames, 0.1 s.
  return static_cast<double>(last - top + 1) * kFrame / kRate;
}

int onsets(const std::vector<float>& s) {
  const auto env = envelope(s);
  if (env.empty()) return 0;
  const double top = *std::max_element(env.begin(), env.end());
  int n = 0;
  for (size_t i = 1; i < env.size(); ++i)
    if (env[i] >= 2 * env[i - 1] && env[i] >= top / 10) ++n;
  // The first frame has none before it to double, so its level alone decides.
  return n + (env[0] >= top / 10 ? 1 : 0);
}

}  // namespace sound_features
