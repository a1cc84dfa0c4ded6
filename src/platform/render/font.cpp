/*
 * Turns a regular and a bold TrueType file into one atlas of signed distance fields, and lays out
 * text as quads that point into it. load() reads both files, then takes the glyphs from the
 * picture cache or has bake() draw them and stores the result. Metrics are kept in pixels at
 * kBakeSize, so text of any size is the same data times size / kBakeSize. Measuring and layout
 * share wrapLines() and lineWidth(), which keeps their widths in agreement. The font files stay in
 * memory after baking, because kerning is still read from them.
 */
#include "platform/render/font.h"

#include "platform/render/picture_cache.h"
#include "platform/render/picture_version.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

// stb_truetype: glyph outlines, metrics and signed distance bitmaps; implementation here only.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace tt {

namespace {

bool fileExists(const std::string& p) { return std::ifstream(p).good(); }

// Puts "-Bold" before the extension, so Name.ttf gives Name-Bold.ttf. The result is empty when the
// path has no .ttf or no such file exists, and load() then uses the regular file for both weights.
std::string boldSibling(const std::string& path) {
  const auto dot = path.rfind(".ttf");
  if (dot == std::string::npos) return {};
  std::string b = path.substr(0, dot) + "-Bold.ttf";
  return fileExists(b) ? b : std::string();
}

// The characters in the atlas: printable ASCII and Latin-1, and a few signs the game's texts use.
std::vector<uint32_t> charset() {
  std::vector<uint32_t> cs;
  for (uint32_t c = 32; c < 127; ++c) cs.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cs.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2605u, 0x2606u, 0xFFFDu})
    cs.push_back(c);
  return cs;
}

}  // namespace

// One weight of the font. `info` points into the bytes of `data`, so `data` must not change or go
// away while the face is in use.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 0;  // font units to baked pixels
  float ascent = 0, descent = 0, lineGap = 0;  // baked pixels
  std::unordered_map<uint32_t, Glyph> glyphs;
};

// A path set in the environment wins and is not checked here; load() reports it if it cannot be
// opened. When nothing is found both names stay empty, which load() also turns into an error.
FontFaceFiles findFontFiles() {
  FontFaceFiles f;
  if (const char* env = std::getenv("TINTOSS_FONT"); env && *env) {
    f.regular = env;
    f.bold = boldSibling(f.regular);
    return f;
  }
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/"}) {
    const std::string p = std::string(dir) + "DejaVuSans.ttf";
    if (fileExists(p)) {
      f.regular = p;
      f.bold = boldSibling(p);
      return f;
    }
  }
  return f;
}

// Each lead byte tells how many bytes follow (n) and gives the top bits of the code point; each
// following byte adds six more. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC, the euro
// sign.
std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c >> 5) == 6) {
      n = 1, cp = c & 0x1Fu;
    } else if ((c >> 4) == 14) {
      n = 2, cp = c & 0x0Fu;
    } else if ((c >> 3) == 30) {
      n = 3, cp = c & 0x07u;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the string fails here, before any byte past the end is
    // read.
    bool ok = i + n < s.size();
    for (size_t k = 1; ok && k <= n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Only the lead byte is skipped, so decoding picks up again at the very next byte and a valid
    // character after a broken one is not lost.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

Font::Font() = default;
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const FontFaceFiles& files, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return std::unique_ptr<Font>();
  };
  if (files.regular.empty())
    return fail("no font found: install fonts-dejavu-core or set TINTOSS_FONT to a .ttf file");
  std::unique_ptr<Font> font(new Font());
  const std::string paths[2] = {files.regular, files.bold.empty() ? files.regular : files.bold};
  for (int i = 0; i < 2; ++i) {
    auto face = std::make_unique<Face>();
    std::ifstream in(paths[i], std::ios::binary);
    if (!in) return fail(paths[i] + ": cannot open the font file");
    face->data.assign(std::istreambuf_iterator<char>(in), {});
    if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0)))
      return fail(paths[i] + ": not a TrueType font stb_truetype can read");
    // Maps the em square to kBakeSize pixels; everything measured below is in those baked pixels.
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeSize);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
    face->ascent = static_cast<float>(asc) * face->scale;
    face->descent = static_cast<float>(desc) * face->scale;
    face->lineGap = static_cast<float>(gap) * face->scale;
    font->faces_[static_cast<size_t>(i)] = std::move(face);
  }

  // The baked glyphs of these two font files, from the cache when an earlier run drew them.
  uint64_t version = kPictureGeneratorVersion;
  // Each hash seeds the next, starting from the generator's version, so a change to either file or
  // to that version leads to a different cache entry.
  for (auto& f : font->faces_) version = pictures::hashBytes(f->data.data(), f->data.size(), version);
  if (font->readBaked(version)) return font;
  font->bake();
  font->writeBaked(version);
  return font;
}

// Fills the atlas and both faces' glyph maps. The faces must already be loaded with their scale
// set, since outlines and advances are read through them.
void Font::bake() {
  Font* font = this;
  // Rasterise every glyph's distance field and shelf-pack them.
  const int W = 1024;
  int H = 64;  // doubled until the rows fit
  struct Baked {
    int face;
    uint32_t cp;
    int w, h, xoff, yoff;
    unsigned char* bits;
    int x = 0, y = 0;
  };
  std::vector<Baked> baked;
  // Runs parallel to `baked`, entry for entry, so nothing may be removed from `baked` until the
  // distance fields are done.
  std::vector<int> glyphIndex;
  const auto cs = charset();
  const int pad = static_cast<int>(kPadding);
  for (int fi = 0; fi < 2; ++fi) {
    Face& f = *font->faces_[static_cast<size_t>(fi)];
    for (uint32_t cp : cs) {
      const int gi = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
      // Glyph 0 is the font's "missing" shape. Characters the font lacks are left out, except
      // U+FFFD, which is kept even as that shape so that glyph() has something to fall back on.
      if (gi == 0 && cp != 0xFFFD) continue;
      Glyph g;
      int adv, lsb;
      stbtt_GetGlyphHMetrics(&f.info, gi, &adv, &lsb);
      g.advance = static_cast<float>(adv) * f.scale;
      g.present = true;
      f.glyphs[cp] = g;
      baked.push_back(Baked{fi, cp, 0, 0, 0, 0, nullptr});
      glyphIndex.push_back(gi);
    }
  }
  // The distance fields are most of a first start's time: each glyph's is its own, so they are
  // worked out on a few threads (the font is only read), each taking every n-th glyph.
  auto rasterise = [&](size_t first, size_t step) {
    for (size_t i = first; i < baked.size(); i += step) {
      Baked& b = baked[i];
      const Face& f = *font->faces_[static_cast<size_t>(b.face)];
      // The outline lies at value 128, and the value drops by 128 over kPadding pixels, so it
      // reaches 0 just at the edge of the padding. Each thread writes only its own entries, and
      // `baked` does not grow meanwhile, so no lock is needed.
      b.bits = stbtt_GetGlyphSDF(&f.info, f.scale, glyphIndex[i], pad, 128, 128.0f / kPadding, &b.w, &b.h, &b.xoff, &b.yoff);
    }
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  rasterise(0, 1);
#else
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that one
  // thread, this one.
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(rasterise, t, threads);
  rasterise(0, threads);
  for (auto& h : helpers) h.join();
#endif
  // Glyphs with no outline (the space) keep their advance and take no room in the atlas.
  baked.erase(std::remove_if(baked.begin(), baked.end(), [](const Baked& b) { return !b.bits; }), baked.end());
  // Glyphs fill rows from left to right, with one empty pixel around each so that filtered
  // sampling does not pick up a neighbour.
  int x = 1, y = 1, rowH = 0;
  for (auto& b : baked) {
    if (x + b.w + 1 > W) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    b.x = x;
    b.y = y;
    x += b.w + 1;
    rowH = std::max(rowH, b.h);
  }
  while (y + rowH + 1 > H) H *= 2;
  // The height is settled before the atlas is made, because the texture coordinates below divide
  // by it. Rows that need 200 pixels take the height from 64 through 128 to 256.
  font->atlas_ = Bitmap(W, H);
  for (auto& b : baked) {
    // stb gives rows top to bottom with y down; our atlas is bottom-up, so flip each glyph.
    for (int j = 0; j < b.h; ++j)
      for (int i = 0; i < b.w; ++i) {
        const uint8_t d = b.bits[j * b.w + i];
        uint8_t* p = font->atlas_.at(b.x + i, b.y + (b.h - 1 - j));
        p[0] = p[1] = p[2] = p[3] = d;
      }
    stbtt_FreeSDF(b.bits, nullptr);
    Glyph& g = font->faces_[static_cast<size_t>(b.face)]->glyphs[b.cp];
    g.size = glm::vec2(b.w, b.h);
    // yoff is the top of the bitmap below the baseline in y-down pixels.
    g.offset = glm::vec2(b.xoff, -(b.yoff + b.h));
    g.uv0 = glm::vec2(static_cast<float>(b.x) / W, static_cast<float>(b.y) / static_cast<float>(H));
    g.uv1 = glm::vec2(static_cast<float>(b.x + b.w) / W, static_cast<float>(b.y + b.h) / static_cast<float>(H));
  }
}

// The atlas and every glyph's metrics and place: what bake() works out.
void Font::writeBaked(uint64_t version) const {
  pictures::Writer w;
  w.bitmap(atlas_);
  for (auto& f : faces_) {
    // The count goes first so that readBaked() knows where one face's glyphs end and the next
    // begin. Order and types here must match the reads there exactly.
    w.u32(static_cast<uint32_t>(f->glyphs.size()));
    for (auto& [cp, g] : f->glyphs) {
      w.u32(cp);
      for (float v : {g.advance, g.offset.x, g.offset.y, g.size.x, g.size.y, g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y}) w.f32(v);
      w.u32(g.present ? 1 : 0);
    }
  }
  pictures::writeCached("glyphs", version, w.out);
}

// Reads into local copies and hands them over only once the whole payload has proved sound, so
// after a failure the faces are untouched and bake() can start afresh.
bool Font::readBaked(uint64_t version) {
  std::vector<uint8_t> payload;
  if (!pictures::readCached("glyphs", version, payload)) return false;
  pictures::Reader r(payload);
  Bitmap atlas = r.bitmap();
  std::array<std::unordered_map<uint32_t, Glyph>, 2> glyphs;
  for (auto& map : glyphs) {
    const uint32_t n = r.u32();
    // The fixed limit and the ok() check keep a damaged count from running the loop on and on.
    for (uint32_t i = 0; r.ok() && i < n && i < 100000; ++i) {
      const uint32_t cp = r.u32();
      Glyph g;
      g.advance = r.f32();
      g.offset = {r.f32(), r.f32()};
      g.size = {r.f32(), r.f32()};
      g.uv0 = {r.f32(), r.f32()};
      g.uv1 = {r.f32(), r.f32()};
      g.present = r.u32() != 0;
      map[cp] = g;
    }
  }
  // Bytes left over or missing mean the payload does not have this layout, so it is refused as a
  // whole.
  if (!r.atEnd()) return false;
  atlas_ = std::move(atlas);
  for (size_t i = 0; i < 2; ++i) faces_[i]->glyphs = std::move(glyphs[i]);
  return true;
}

// A character outside the atlas shows as U+FFFD; null comes back only if the face lacks that too.
const Font::Glyph* Font::glyph(bool bold, uint32_t cp) const {
  const Face& f = *faces_[bold ? 1 : 0];
  auto it = f.glyphs.find(cp);
  if (it == f.glyphs.end()) it = f.glyphs.find(0xFFFD);
  return it == f.glyphs.end() ? nullptr : &it->second;
}

float Font::kern(bool bold, uint32_t a, uint32_t b) const {
  const Face& f = *faces_[bold ? 1 : 0];
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b))) * f.scale;
}

// Uses the regular face for both weights, so switching to bold does not move the lines apart.
float Font::lineHeight(float size) const {
  const Face& f = *faces_[0];
  return (f.ascent - f.descent + f.lineGap) * size / kBakeSize;
}

// Adds up advances and the kerning between neighbours in baked pixels, and scales once at the end.
// No kerning is added after the last character.
float Font::lineWidth(const std::vector<uint32_t>& line, bool bold, float scale) const {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (const Glyph* g = glyph(bold, line[i])) w += g->advance;
    if (i + 1 < line.size()) w += kern(bold, line[i], line[i + 1]);
  }
  return w * scale;
}

float Font::measure(std::string_view utf8, float size, bool bold) const {
  TextStyle st;
  st.size = size;
  st.bold = bold;
  st.wrap = false;
  std::vector<std::vector<uint32_t>> lines;
  // With wrapping off the width of 0 is ignored and only line breaks split the text, so the result
  // is the widest of the written lines.
  wrapLines(utf8, st, 0, lines);
  float w = 0;
  for (auto& l : lines) w = std::max(w, lineWidth(l, bold, size / kBakeSize));
  return w;
}

// Splits at line breaks and, when asked, at the box's width. At least one line always comes out,
// even for empty text, because the last flush is unconditional; layout() counts on that.
void Font::wrapLines(std::string_view utf8, const TextStyle& style, float width,
                     std::vector<std::vector<uint32_t>>& lines) const {
  const float scale = style.size / kBakeSize;
  const auto cps = decodeUtf8(utf8);
  std::vector<uint32_t> line;
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    const uint32_t c = cps[i];
    if (c == '\r') continue;
    if (c == '\n') {
      flush();
      continue;
    }
    line.push_back(c);
    // A space never causes a break itself: it may hang over the edge, and is trimmed at the end if
    // the line stops there.
    if (!style.wrap || width <= 0 || c == ' ') continue;
    if (lineWidth(line, style.bold, scale) <= width) continue;
    // Too long: break at the last space, or (one long word) before this character.
    auto sp = std::find(line.rbegin(), line.rend(), static_cast<uint32_t>(' '));
    if (sp != line.rend()) {
      // Index of the space, which is itself dropped. For "ab cd" the cut is 2: "ab" is finished
      // and "cd" opens the next line.
      const size_t cut = static_cast<size_t>(line.rend() - sp) - 1;
      std::vector<uint32_t> rest(line.begin() + static_cast<long>(cut) + 1, line.end());
      line.resize(cut);
      flush();
      line = rest;
    } else if (line.size() > 1) {
      // A lone character wider than the box does not get here and stays on its line; otherwise a
      // narrow box would produce empty lines without getting any further.
      line.pop_back();
      flush();
      line.push_back(c);
    }
  }
  flush();
  // Trailing spaces do not count towards alignment.
  for (auto& l : lines)
    while (!l.empty() && l.back() == ' ') l.pop_back();
}

void Font::layout(std::string_view utf8, const TextStyle& style, glm::vec2 box, std::vector<GlyphQuad>& out) const {
  std::vector<std::vector<uint32_t>> lines;
  wrapLines(utf8, style, box.x, lines);
  const float scale = style.size / kBakeSize;
  const Face& f0 = *faces_[style.bold ? 1 : 0];
  const float lh = lineHeight(style.size) * style.lineSpacing;
  const float ascent = f0.ascent * scale, descent = -f0.descent * scale;
  // The last line counts only its ascent and descent, not the full line step, so that extra line
  // spacing does not push a block off centre.
  const float blockH = lh * static_cast<float>(lines.size() - 1) + ascent + descent;
  float top;  // y of the first line's top, y up from the box bottom
  switch (style.alignV) {
    case TextAlignV::Top: top = box.y; break;
    // Leaves equal room above and below: a block 40 high in a box of 100 has its top at 70 and its
    // bottom at 30. Text taller than the box spills over evenly.
    case TextAlignV::Middle: top = (box.y + blockH) * 0.5f; break;
    default: top = blockH; break;
  }
  float baseline = top - ascent;
  for (auto& line : lines) {
    const float w = lineWidth(line, style.bold, scale);
    float pen = style.alignH == TextAlignH::Left ? 0 : style.alignH == TextAlignH::Center ? (box.x - w) * 0.5f : box.x - w;
    for (size_t i = 0; i < line.size(); ++i) {
      const Glyph* g = glyph(style.bold, line[i]);
      if (!g) continue;
      // Glyphs without an outline, such as the space, emit no quad but still move the pen.
      if (g->size.x > 0) {
        GlyphQuad q;
        q.p0 = glm::vec2(pen, baseline) + g->offset * scale;
        q.p1 = q.p0 + g->size * scale;
        q.uv0 = g->uv0;
        q.uv1 = g->uv1;
        out.push_back(q);
      }
      pen += g->advance * scale;
      if (i + 1 < line.size()) pen += kern(style.bold, line[i], line[i + 1]) * scale;
    }
    // y points up, so the next line lies lower.
    baseline -= lh;
  }
}

}  // namespace tt
