// Text layout: alignment inside the box, wrapping that keeps lines inside it, and UTF-8 input
// that is malformed without breaking anything.
#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <memory>

namespace tt {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    font = Font::load(findFontFiles(), &error).release();
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  void SetUp() override {
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // The bounds of the laid-out glyphs.
  static void bounds(const std::vector<GlyphQuad>& qs, glm::vec2& lo, glm::vec2& hi) {
    lo = glm::vec2(1e9f), hi = glm::vec2(-1e9f);
    for (auto& q : qs) {
      lo = glm::min(lo, q.p0);
      hi = glm::max(hi, q.p1);
    }
  }
  static Font* font;
};
Font* FontTest::font = nullptr;

TEST_F(FontTest, AlignmentPlacesTheTextInTheRightPartOfTheBox) {
  struct Case {
    TextAlignH h;
    TextAlignV v;
    glm::vec2 centre;  // expected centre of the ink as a fraction of the box
  };
  const Case cases[] = {
      {TextAlignH::Center, TextAlignV::Middle, {0.5f, 0.5f}},
      {TextAlignH::Left, TextAlignV::Top, {0.12f, 0.85f}},
      {TextAlignH::Right, TextAlignV::Bottom, {0.88f, 0.15f}},
  };
  const glm::vec2 box(400, 200);
  for (const Case& c : cases) {
    TextStyle st;
    st.size = 40;
    st.alignH = c.h;
    st.alignV = c.v;
    std::vector<GlyphQuad> qs;
    font->layout("Score", st, box, qs);
    ASSERT_EQ(qs.size(), 5u);
    glm::vec2 lo, hi;
    bounds(qs, lo, hi);
    const glm::vec2 mid = (lo + hi) * 0.5f / box;
    EXPECT_NEAR(mid.x, c.centre.x, 0.1f) << static_cast<int>(c.h);
    EXPECT_NEAR(mid.y, c.centre.y, 0.12f) << static_cast<int>(c.v);
  }
}

TEST_F(FontTest, WrappingKeepsEveryLineInsideTheBoxAndEveryCharacter) {
  TextStyle st;
  st.size = 32;
  const std::string text = "Drag the ball and let go to knock every can off the shelves";
  std::vector<GlyphQuad> qs;
  font->layout(text, st, glm::vec2(300, 400), qs);
  glm::vec2 lo, hi;
  bounds(qs, lo, hi);
  // Glyph quads carry the distance field's margin around the ink.
  const float margin = font->distanceRange() * 32 / font->bakedSize() + 0.5f;
  EXPECT_GE(lo.x, -margin);
  EXPECT_LE(hi.x, 300 + margin);
  EXPECT_LT(lo.y, 400 - 3 * font->lineHeight(32)) << "it should take several lines";
  size_t ink = 0;
  for (char ch : text) ink += ch != ' ';
  EXPECT_EQ(qs.size(), ink);
  EXPECT_NEAR(font->measure("Score", 40, false) * 2, font->measure("Score", 80, false), 1.0f);
  EXPECT_GT(font->measure("Score", 40, true), font->measure("Score", 40, false));
}

TEST(Utf8, DecodesValidTextAndReplacesBrokenBytes) {
  struct Case {
    std::string in;
    std::vector<uint32_t> out;
  };
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},                     // é
      {"\xE2\x98\x85", {0x2605}},               // ★
      {"\xF0\x9F\x8E\xAF", {0x1F3AF}},          // 🎯
      {"\xC3", {0xFFFD}},                       // cut short at the end
      {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a bad continuation byte
      {"\xFF" "a", {0xFFFD, 'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tt
