/*
 * Measures how different two pictures look to the eye rather than byte by byte. Both are lightly
 * blurred, turned into CIELAB and compared pixel by pixel; compareLooks sums the distances up in a
 * few numbers, and differenceMap draws the same distances as a picture. The two share deltas,
 * which expects equal sizes, so each checks the sizes before calling it. The stb implementation
 * macros may be defined in just one source file of a program, or linking fails on duplicate
 * symbols.
 */
#include "look_compare.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tt::test {

namespace {

struct Lab {
  float l, a, b;
};

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The straight piece near black avoids the cube root's endlessly steep slope at zero, where tiny
// differences would blow up.
float labF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

// Takes display values from 0 to 1. White gives l = 100, and greys give a and b near 0 because fx,
// fy and fz then agree.
Lab toLab(float r, float g, float b) {
  r = linear(r);
  g = linear(g);
  b = linear(b);
  // sRGB to XYZ (D65), normalised by the white point.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  // No division here: the weights add up to 1, which is already the white point's y.
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const float fx = labF(x), fy = labF(y), fz = labF(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// A 3x3 binomial blur in display values, then CIELAB per pixel.
std::vector<Lab> blurredLab(const Picture& p) {
  // The weights add up to 1 in each direction, so a flat area keeps its colour.
  static constexpr float k[3] = {0.25f, 0.5f, 0.25f};
  std::vector<Lab> out(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      float c[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // Edge pixels are repeated outwards, so the weights still add up to 1 at the border.
          const int sx = std::clamp(x + dx, 0, p.width - 1), sy = std::clamp(y + dy, 0, p.height - 1);
          const unsigned char* s = &p.rgb[(static_cast<size_t>(sy) * p.width + sx) * 3];
          const float w = k[dx + 1] * k[dy + 1];
          for (int i = 0; i < 3; ++i) c[i] += w * static_cast<float>(s[i]);
        }
      out[static_cast<size_t>(y) * p.width + x] = toLab(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
    }
  return out;
}

// Plain Euclidean distance in CIELAB. The loop runs over a's pixels and indexes b with them, so b
// must be the same size.
std::vector<float> deltas(const Picture& a, const Picture& b) {
  const std::vector<Lab> la = blurredLab(a), lb = blurredLab(b);
  std::vector<float> d(la.size());
  for (size_t i = 0; i < la.size(); ++i)
    d[i] = std::sqrt((la[i].l - lb[i].l) * (la[i].l - lb[i].l) + (la[i].a - lb[i].a) * (la[i].a - lb[i].a) +
                     (la[i].b - lb[i].b) * (la[i].b - lb[i].b));
  return d;
}

}  // namespace

bool readPicture(const std::string& path, Picture& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  // The last argument asks for RGB whatever the file holds, so n is not needed and the copy below
  // can count on 3 bytes a pixel.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!data) {
    error = path + ": cannot read it as a PNG (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
  stbi_image_free(data);
  return true;
}

LookDifference compareLooks(const Picture& a, const Picture& b, double thresholdDeltaE) {
  // Pictures that cannot be compared count as wholly different. Turning away empty ones also keeps
  // the divisions below from dividing by zero.
  if (a.width != b.width || a.height != b.height || a.width == 0 || a.height == 0) return {1, 100, 100};
  const std::vector<float> d = deltas(a, b);
  LookDifference r;
  size_t over = 0;
  double sum = 0;
  for (float v : d) {
    if (v > thresholdDeltaE) ++over;
    r.worstDeltaE = std::max(r.worstDeltaE, static_cast<double>(v));
    sum += v;
  }
  r.differingShare = static_cast<double>(over) / static_cast<double>(d.size());
  r.meanDeltaE = sum / static_cast<double>(d.size());
  return r;
}

Picture differenceMap(const Picture& a, const Picture& b, double thresholdDeltaE) {
  Picture m{a.width, a.height, std::vector<unsigned char>(a.rgb.size(), 0)};
  if (a.width != b.width || a.height != b.height) return m;
  const std::vector<float> d = deltas(a, b);
  for (size_t i = 0; i < d.size(); ++i) {
    // Pixels over the threshold are white and the rest stay at 96 or darker, so the two groups
    // cannot be confused. With a threshold of 2, a distance of 1 gives 48.
    const unsigned char v = d[i] > thresholdDeltaE ? 255 : static_cast<unsigned char>(std::min(d[i] / thresholdDeltaE * 96.0, 96.0));
    m.rgb[i * 3] = m.rgb[i * 3 + 1] = m.rgb[i * 3 + 2] = v;
  }
  return m;
}

bool writePicture(const Picture& p, const std::string& path) {
  return stbi_write_png(path.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) != 0;
}

}  // namespace tt::test
