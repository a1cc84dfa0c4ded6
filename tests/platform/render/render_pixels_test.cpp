// A small scene drawn for real and checked pixel by pixel: a red can in the middle of the view
// with its lit side brighter than its shadow side and a cast shadow on the floor, a UI image of
// a known colour and opacity at its anchored place, and text only inside its rectangle.
#include "gl_fixture.h"

#include "platform/app/sdl_present.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>

namespace tt {
namespace {

class RenderPixels : public test::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 0.5f, -5});
    cam->transform().setEulerAngles({5, 0, 0});
    auto* c = cam->addComponent<Camera>();
    c->fieldOfView = 40;
    c->skyGradient = false;
    c->clearColor = {0.5f, 0.5f, 0.5f, 1};

    // Light travelling left (towards -x), down and away: the can's right side is lit, its
    // left side is in its own shadow, and its shadow falls on the floor to its left.
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setRotation(glm::quatLookAtLH(glm::normalize(Vec3(-1, -0.5f, 0.3f)), Vec3(0, 1, 0)));
    auto* l = sun->addComponent<Light>();
    l->shadowStrength = 1;

    GameObject* floor = engine.createObject("Floor");
    floor->transform().setPosition({0, -0.75f, 0});
    auto* fr = floor->addComponent<MeshRenderer>();
    fr->mesh = "plane";
    fr->color = {0.9f, 0.9f, 0.9f, 1};
    fr->shininess = 0;
    floorRenderer = fr;

    GameObject* can = engine.createObject("Can");
    can->transform().setLocalScale({1, 0.75f, 1});
    auto* cr = can->addComponent<MeshRenderer>();
    cr->mesh = "cylinder";
    cr->color = {0.9f, 0.1f, 0.1f, 1};
    cr->shininess = 0;
    canRenderer = cr;
  }
  MeshRenderer* floorRenderer = nullptr;
  MeshRenderer* canRenderer = nullptr;
  // Screen position of a world point.
  glm::ivec2 pixelOf(Vec3 p) const {
    const Vec3 s = Camera::main()->worldToScreenPoint(p);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
};

TEST_F(RenderPixels, ARedCanInTheMiddleLitOnOneSideCastingAShadow) {
  const Bitmap frame = draw();
  ASSERT_EQ(frame.width, kWidth);
  const glm::vec3 mid = at(frame, kWidth / 2, pixelOf({0, 0, -0.5f}).y);
  EXPECT_GT(mid.r, 0.35f);
  EXPECT_LT(mid.g, mid.r * 0.4f);
  EXPECT_LT(mid.b, mid.r * 0.4f);

  const glm::ivec2 litSide = pixelOf({0.38f, 0, -0.3f}), darkSide = pixelOf({-0.38f, 0, -0.3f});
  const float lit = luminance(at(frame, litSide.x, litSide.y)), dark = luminance(at(frame, darkSide.x, darkSide.y));
  EXPECT_GT(lit, dark * 1.4f) << "lit " << lit << " shadow side " << dark;

  // The floor just left of the can is in its shadow; far to the right it is in full light.
  const glm::ivec2 shaded = pixelOf({-1.0f, -0.75f, 0.2f}), open = pixelOf({1.6f, -0.75f, 0.2f});
  const float inShadow = luminance(at(frame, shaded.x, shaded.y)), inLight = luminance(at(frame, open.x, open.y));
  EXPECT_GT(inLight, inShadow * 1.3f) << "light " << inLight << " shadow " << inShadow;
}

TEST_F(RenderPixels, AUIImageOfKnownColourAndOpacityAtItsAnchoredPlace) {
  GameObject* canvasObj = engine.createObject("Canvas");
  auto* canvas = canvasObj->addComponent<Canvas>();
  canvas->referenceResolution = {kWidth, kHeight};  // one pixel per canvas unit
  GameObject* badge = engine.createObject("Badge", canvasObj);
  auto* rt = badge->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};  // hung from the top-left corner
  rt->anchoredPosition = {10, -10};
  rt->sizeDelta = {60, 30};
  auto* img = badge->addComponent<Image>();
  img->color = {0, 0, 1, 0.5f};

  const Bitmap frame = draw();
  // Half blue over the grey clear colour.
  const glm::vec3 inside = at(frame, 40, kHeight - 25);
  EXPECT_NEAR(inside.r, 0.25f, 0.03f);
  EXPECT_NEAR(inside.g, 0.25f, 0.03f);
  EXPECT_NEAR(inside.b, 0.75f, 0.03f);
  // Just outside its corners the background is untouched.
  for (glm::ivec2 p : {glm::ivec2(7, kHeight - 25), glm::ivec2(73, kHeight - 25), glm::ivec2(40, kHeight - 7),
                       glm::ivec2(40, kHeight - 43)}) {
    const glm::vec3 c = at(frame, p.x, p.y);
    EXPECT_NEAR(c.b, c.r, 0.02f) << p.x << "," << p.y;
  }
}

TEST_F(RenderPixels, TextIsDrawnInsideItsRectangleOnly) {
  GameObject* canvasObj = engine.createObject("Canvas");
  canvasObj->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  GameObject* label = engine.createObject("Label", canvasObj);
  auto* rt = label->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
  rt->anchoredPosition = {-10, -10};
  rt->sizeDelta = {120, 40};
  auto* text = label->addComponent<Text>();
  text->text = "WIN";
  text->fontSize = 30;
  text->color = {0, 0, 0, 1};  // dark: no shadow around it
  text->alignment = TextAnchor::MiddleCenter;

  const Bitmap frame = draw();
  const int x0 = kWidth - 130, x1 = kWidth - 10, y0 = kHeight - 50, y1 = kHeight - 10;
  int inkInside = 0, inkOutside = 0;
  for (int y = y0 - 12; y < std::min(kHeight, y1 + 12); ++y)
    for (int x = x0 - 12; x < std::min(kWidth, x1 + 12); ++x) {
      const bool ink = luminance(at(frame, x, y)) < 0.2f;
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      (inside ? inkInside : inkOutside) += ink;
    }
  EXPECT_GT(inkInside, 60);
  EXPECT_EQ(inkOutside, 0);
}

// Small print (the ad banner's line at 1280 x 720 is about 15 pixels) keeps its thin strokes: a
// hyphen, a dot or an underscore is drawn wherever it falls on the pixel grid, not averaged away
// by the glyph atlas's smaller copies.
TEST_F(RenderPixels, SmallTextKeepsItsThinStrokes) {
  GameObject* canvasObj = engine.createObject("Canvas");
  canvasObj->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  struct Case {
    const char* text;
    float size;
  };
  const Bitmap before = draw();
  for (const Case& c : {Case{"-", 15}, Case{"-", 12}, Case{".", 15}, Case{"_", 14}}) {
    for (float off : {0.0f, 0.25f, 0.5f, 0.75f}) {
      GameObject* label = engine.createObject("Label", canvasObj);
      auto* rt = label->addComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
      rt->anchoredPosition = {off, off};
      rt->sizeDelta = {40, 40};
      auto* text = label->addComponent<Text>();
      text->text = c.text;
      text->fontSize = c.size;
      text->color = {0, 0, 0, 1};
      text->alignment = TextAnchor::MiddleCenter;
      const Bitmap frame = draw();
      // The ink the black glyph leaves, in whole pixels' worth of darkening.
      float ink = 0;
      for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
        for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
          const float was = luminance(at(before, x, y));
          ink += std::max(0.0f, was - luminance(at(frame, x, y))) / std::max(was, 0.05f);
        }
      // A hyphen at 15 px is about 5 x 1.2 pixels of ink; averaged away it left under half a pixel.
      EXPECT_GT(ink, 1.5f) << '"' << c.text << "\" at " << c.size << " px, " << off << " px off the pixel grid";
      engine.destroyImmediate(label);
    }
  }
}

// Draws the frame-rate box the way the overlay does: a box and a styled label from OnGUI.
class GuiProbe : public Component {
 public:
  void OnGUI() override {
    GUI::box(Rect{10, 10, 100, 40}, "");
    GUIStyle st;
    st.fontSize = 28;
    st.textColor = {1, 1, 0, 1};
    st.alignment = TextAnchor::MiddleCenter;
    GUI::label(Rect{200, 120, 110, 50}, "60", st);
  }
};

TEST_F(RenderPixels, TheImmediateGuiDrawsABoxAndStyledTextAtItsPixelRectangle) {
  engine.createObject("Overlay")->addComponent<GuiProbe>();
  const Bitmap frame = draw();
  // The box: 10 px from the top-left, darker than the grey behind it; nothing just outside.
  const float boxed = luminance(at(frame, 60, kHeight - 30)), beside = luminance(at(frame, 60, kHeight - 60));
  EXPECT_LT(boxed, beside * 0.7f);
  // The label: yellow ink inside (200..310, 120..170 from the top), none around it.
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const glm::vec3 c = at(frame, x, y);
      if (!(c.r > 0.8f && c.g > 0.8f && c.b < 0.3f)) continue;
      const int top = kHeight - 1 - y;
      (x >= 200 && x < 310 && top >= 120 && top < 170 ? inside : outside)++;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

// Where there is a second context, the textures a scene first shows are uploaded there while
// the frame is drawn, and the first frame's targets, sprites and glyphs made while the renderer
// starts; a worker that cannot, or none, leaves it to the renderer, as does a drawable that
// changed size. The frame is the same.
TEST_F(RenderPixels, TexturesAndTargetsDrawTheSameWhereverTheyAreMade) {
  GameObject* canvasObj = engine.createObject("Canvas");
  canvasObj->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  GameObject* star = engine.createObject("Star", canvasObj);
  auto* starRect = star->addComponent<RectTransform>();
  starRect->anchorMin = starRect->anchorMax = starRect->pivot = {0, 1};
  starRect->sizeDelta = {60, 60};
  star->addComponent<Image>()->sprite = "star";
  GameObject* label = engine.createObject("Label", canvasObj);
  auto* labelRect = label->addComponent<RectTransform>();
  labelRect->anchorMin = labelRect->anchorMax = labelRect->pivot = {1, 1};
  labelRect->sizeDelta = {120, 40};
  auto* text = label->addComponent<Text>();
  text->text = "WIN";
  text->fontSize = 30;
  struct Inline final : GlWorker {
    std::future<bool> run(std::function<void()> job) override {
      job();
      std::promise<bool> done;
      done.set_value(true);
      return done.get_future();
    }
  };
  struct Refusing final : GlWorker {
    std::future<bool> run(std::function<void()>) override {
      std::promise<bool> done;
      done.set_value(false);
      return done.get_future();
    }
  };
  RenderSystem& rs = engine.subsystem<RenderSystem>();
  auto frameWith = [&](std::unique_ptr<GlWorker> worker, glm::ivec2 drawable = {kWidth, kHeight}) {
    std::string error;
    EXPECT_TRUE(rs.initGl(RenderSettings{}, &error, nullptr, std::move(worker), drawable)) << error;
    engine.runStarts();
    rs.render(kWidth, kHeight);
    return rs.renderer().readFrame();
  };
  canRenderer->texture = "can_stripes";
  floorRenderer->texture = "tiles";
  const Bitmap plain = frameWith(nullptr);
  EXPECT_EQ(visiblyDifferent(frameWith(std::make_unique<Inline>()), plain), 0);
  EXPECT_EQ(visiblyDifferent(frameWith(std::make_unique<Refusing>()), plain), 0);
  EXPECT_EQ(visiblyDifferent(frameWith(std::make_unique<Inline>(), {kWidth / 2, kHeight}), plain), 0);
  if (std::unique_ptr<GlWorker> glx = startGlxWorker()) {
    EXPECT_EQ(visiblyDifferent(frameWith(std::move(glx)), plain), 0);
  }
  // And the textures were there to see.
  canRenderer->texture.clear();
  floorRenderer->texture.clear();
  EXPECT_GT(visiblyDifferent(frameWith(nullptr), plain), 1000);
}

TEST_F(RenderPixels, ShadersAlsoBuildAsGlslEs) {
  // Mesa's desktop contexts accept "#version 300 es" (ARB_ES3_compatibility); Android will too.
  if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "no GLSL ES on this driver";
  RenderSettings s;
  s.dialect = GlslDialect::Es300;
  Renderer es;
  std::string error;
  EXPECT_TRUE(es.init(s, &error)) << error;
}

TEST_F(RenderPixels, AScreenshotIsThePngOfTheLastFrame) {
  const std::string path = (std::filesystem::temp_directory_path() / ("tt_shot_" + std::to_string(::getpid()) + ".png")).string();
  std::string error;
  EXPECT_FALSE(backend->screenshot(path, error)) << "nothing drawn yet";
  draw();
  ASSERT_TRUE(backend->screenshot(path, error)) << error;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  ASSERT_EQ(std::fread(head, 1, sizeof(head), f), sizeof(head));
  std::fclose(f);
  std::filesystem::remove(path);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  const auto be32 = [&](int o) { return (head[o] << 24) | (head[o + 1] << 16) | (head[o + 2] << 8) | head[o + 3]; };
  EXPECT_EQ(be32(16), kWidth);
  EXPECT_EQ(be32(20), kHeight);
  // An unwritable place is an error with the path in it, not a crash.
  EXPECT_FALSE(backend->screenshot("/nonexistent-dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

}  // namespace
}  // namespace tt
