#pragma once
// Text: DejaVu Sans (regular and bold) rasterised once into a signed-distance atlas with
// stb_truetype, so labels stay sharp at any size and can have outlines and shadows. Layout
// (measuring, wrapping, alignment) is here too and needs no GL.
#include "platform/render/bitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace tt {

struct FontFaceFiles {
  std::string regular, bold;
};

// Where the fonts are: the TINTOSS_FONT environment setting (a .ttf; its -Bold sibling is used
// for bold when it exists), else the places Debian and other distributions put DejaVu Sans.
// Empty paths when nothing is found.
FontFaceFiles findFontFiles();

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
  float size = 32;  // em height in pixels
  bool bold = false;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  float lineSpacing = 1;  // multiple of the font's line height
};

// One glyph to draw: a rectangle in layout pixels (y up, relative to the box's bottom-left)
// and its place in the atlas.
struct GlyphQuad {
  glm::vec2 p0, p1;
  glm::vec2 uv0, uv1;
};

class Font {
 public:
  // Reads and rasterises the faces. Returns null with a message naming the file on failure.
  static std::unique_ptr<Font> load(const FontFaceFiles& files, std::string* error);
  ~Font();

  // Single channel signed distance: 128 on the outline, one step per `distanceRange()/128` px.
  const Bitmap& atlas() const { return atlas_; }  // the distance sits in every channel
  // Hands the atlas picture over, to go into a texture; layout needs only the glyphs' places.
  Bitmap takeAtlas() { return std::exchange(atlas_, Bitmap()); }
  // Pixels of distance (at the rasterised size) that the full 0..255 range spans either side.
  float distanceRange() const { return kPadding; }
  float bakedSize() const { return kBakeSize; }

  float lineHeight(float size) const;
  // Width in pixels of one line (no wrapping), the widest line when the text has several.
  float measure(std::string_view utf8, float size, bool bold) const;
  // Lays out the text in a box of the given size; lines that do not fit in height still come
  // out (the caller clips). Appends to `out`.
  void layout(std::string_view utf8, const TextStyle& style, glm::vec2 box, std::vector<GlyphQuad>& out) const;

 private:
  static constexpr float kBakeSize = 48;
  static constexpr float kPadding = 6;

  struct Glyph {
    float advance = 0;   // baked pixels
    glm::vec2 offset{0}; // bottom-left of the quad relative to the pen, y up, baked pixels
    glm::vec2 size{0};
    glm::vec2 uv0{0}, uv1{0};
    bool present = false;
  };
  struct Face;
  Font();
  // Rasterises the glyphs into the atlas; or takes them from the picture cache (picture_cache.h).
  void bake();
  bool readBaked(uint64_t version);
  void writeBaked(uint64_t version) const;
  const Glyph* glyph(bool bold, uint32_t cp) const;
  float kern(bool bold, uint32_t a, uint32_t b) const;
  void wrapLines(std::string_view utf8, const TextStyle& style, float width,
                 std::vector<std::vector<uint32_t>>& lines) const;
  float lineWidth(const std::vector<uint32_t>& line, bool bold, float scale) const;

  std::array<std::unique_ptr<Face>, 2> faces_;
  Bitmap atlas_;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view s);

}  // namespace tt
