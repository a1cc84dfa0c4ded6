// What a frame draws again, planned without GL: the scene of the last frame against this one
// (nothing, parts of the picture and of the shadow map, or everything), and for a window that
// keeps its picture, the parts the scene's and the UI's changes make it draw. The pixels such
// plans give are checked through a display in partial_redraw_test.cpp.
#include "platform/render/redraw_planner.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace tt {
namespace {

// Feeds hand-made scenes and UI vertex lists to RedrawPlanner and ShownFrame and checks the plans
// that come back. Both objects remember what they were last given, so a test plans a starting
// scene first, and the answer to the next call depends on it. screenBox and shadowBox work out
// where an item and its shadow land, and covers and touches hold those places against the planned
// areas. The window functions are static and take the old and new state as arguments, so their
// tests compare exact rectangles. Two rectangle forms meet here: planned areas are x, y, width,
// height, while expected places are two opposite corners.
constexpr int kWidth = 320, kHeight = 240, kShadowMap = 1024;

// The scale is applied before the translation, so it sizes the mesh around its own origin and
// leaves p as the item's centre: with p.x = -1.5 and scale 0.5, a mesh point at x = 0.5 lands at
// -1.25.
Mat4 at(Vec3 p, Vec3 scale = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), p), scale); }

// A lit floor seen from above and in front, a box left of the middle, a can right of it, a
// ball behind them and a lamp far to the right that casts no shadow.
SceneDesc baseScene() {
  SceneDesc s;
  s.eye = Vec3(0, 3, -6);
  s.view = glm::lookAtLH(s.eye, Vec3(0, 0, 0), Vec3(0, 1, 0));
  // The 4:3 aspect has to match kWidth by kHeight (320 by 240), since the projected places are
  // scaled to those pixels.
  s.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 4.0f / 3.0f, 0.1f, 100.0f);
  s.hasLight = true;
  s.lightDirection = Vec3(0.3f, -0.8f, 0.5f);
  DrawItem floor;
  floor.mesh = MeshKind::Plane;
  floor.model = at(Vec3(0, -0.5f, 0), Vec3(2));
  DrawItem box;
  box.model = at(Vec3(-1.5f, 0, 0), Vec3(0.5f));
  DrawItem can;
  can.mesh = MeshKind::Cylinder;
  can.model = at(Vec3(1.5f, 0, 0), Vec3(0.4f, 0.3f, 0.4f));
  DrawItem ball;
  ball.mesh = MeshKind::Sphere;
  ball.model = at(Vec3(0, 0, 2), Vec3(0.4f));
  DrawItem lamp;
  lamp.model = at(Vec3(3.2f, 0, -1), Vec3(0.2f));
  lamp.castShadows = false;
  // The order here is what the enum below indexes. An item put in between needs its name at the
  // same position there, or the cases would change one item and check another.
  s.items = {floor, box, can, ball, lamp};
  return s;
}
enum { kFloor, kBox, kCan, kBall, kLamp };

// Where an item's box lands on the screen, in pixels (x0, y0, x1, y1).
glm::vec4 screenBox(const SceneDesc& s, const DrawItem& it) {
  const SceneBounds bounds = SceneBounds::ofBuiltInMeshes();
  glm::vec4 r(1e30f, 1e30f, -1e30f, -1e30f);
  // The corners are projected one by one and their extremes kept. The result is a box around the
  // item's box, so it can be larger than the visible shape but not smaller.
  for (const Vec4& c : bounds.clipCorners(it.mesh, s.projection * s.view * it.model)) {
    // Dividing by w gives -1 to 1, which is then mapped to pixels: 0 becomes 160 across and 120
    // up. This holds only for corners in front of the eye, where w is positive, so the helper
    // suits items wholly in view.
    const glm::vec2 p = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight);
    r = glm::vec4(glm::min(glm::vec2(r), p), glm::max(glm::vec2(r.z, r.w), p));
  }
  return r;
}

// Where the shadow of an item's box falls on the floor, on the screen, in pixels.
glm::vec4 shadowBox(const SceneDesc& s, const DrawItem& it) {
  const SceneBounds bounds = SceneBounds::ofBuiltInMeshes();
  Vec3 lo, hi;
  // The identity matrix asks for the item's box in world space, where the floor's height and the
  // light's direction are given.
  bounds.boundsIn(it, Mat4(1), lo, hi);
  const Vec3 dir = glm::normalize(s.lightDirection);
  glm::vec4 r(1e30f, 1e30f, -1e30f, -1e30f);
  for (int c = 0; c < 8; ++c) {
    // The three low bits of c pick low or high on x, y and z, so 0 to 7 runs through the eight
    // corners.
    const Vec3 p((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
    // Slides the corner along the light until y is -0.5, the height baseScene gives the floor. A
    // corner 0.8 above the floor moves by (0.3, -0.8, 0.5). The light must point downwards: a
    // dir.y of zero would divide by zero.
    const Vec3 onFloor = p + dir * ((p.y + 0.5f) / -dir.y);
    const Vec4 clip = s.projection * s.view * Vec4(onFloor, 1);
    const glm::vec2 q = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight);
    r = glm::vec4(glm::min(glm::vec2(r), q), glm::max(glm::vec2(r.z, r.w), q));
  }
  return r;
}

// One area must hold the whole rectangle; two areas that cover it only between them do not count.
// For example {139, 19, 42, 22} spans 139 to 181 and 19 to 41, so it covers the corners (140, 20)
// and (180, 40).
bool covers(const std::vector<glm::ivec4>& areas, const glm::vec4& r) {
  for (const glm::ivec4& a : areas)
    if (a.x <= r.x && a.y <= r.y && a.x + a.z >= r.z && a.y + a.w >= r.w) return true;
  return false;
}

// The comparisons are strict, so an area that merely shares an edge with the rectangle does not
// touch it.
bool touches(const std::vector<glm::ivec4>& areas, const glm::vec4& r) {
  for (const glm::ivec4& a : areas)
    if (a.x < r.z && a.y < r.w && a.x + a.z > r.x && a.y + a.w > r.y) return true;
  return false;
}

class Planner : public ::testing::Test {
 protected:
  // Fits the shadow to the scene anew for each call, as the plan depends on both. The call also
  // makes s the scene that the next one is compared with, so calling it twice with the same scene
  // is not the same as calling it once.
  ScenePlan plan(const SceneDesc& s, int width = kWidth, int height = kHeight, bool reuse = true) {
    return planner.plan(s, bounds.fitShadow(s), width, height, reuse);
  }
  // Declared before planner because members are initialised in order of declaration and planner is
  // built from it.
  SceneBounds bounds = SceneBounds::ofBuiltInMeshes();
  RedrawPlanner planner{bounds, kShadowMap};
};

const char* kindName(ScenePlan::Kind k) {
  return k == ScenePlan::Whole ? "whole" : k == ScenePlan::Same ? "same" : "parts";
}

// Each case starts from the base scene, makes one change and checks the second plan. The cases pin
// down the limits between the three kinds: small local changes give parts, while a new camera,
// sky, light or number of items gives the whole picture.
TEST_F(Planner, WhatChangedSetsWhatIsDrawnAgain) {
  struct Case {
    const char* what;
    std::function<void(SceneDesc&)> change;
    ScenePlan::Kind kind;
    std::vector<int> redrawn;  // items whose old and new places the parts must hold
    std::vector<int> untouched;  // items the parts must leave alone
    // Cases that leave this out get false, so a Parts case without it demands that the shadow map
    // is left alone.
    bool shadowParts = false;  // parts of the shadow map too
  };
  // Some expectations are easy to misread. The creeping box is Parts with no areas: the scene
  // differs, so it is not Same, but 0.000001 units at about 31 pixels a unit is far too small to
  // draw. The can's new colour is expected to redraw shadow map parts too, though its shape stays
  // put. The floor's new colour gives Whole because the floor fills too much of the picture for
  // parts to pay.
  const Case cases[] = {
      {"nothing", [](SceneDesc&) {}, ScenePlan::Same, {}, {}},
      {"the box slides", [](SceneDesc& s) { s.items[kBox].model = at(Vec3(-1.3f, 0, 0.1f), Vec3(0.5f)); },
       ScenePlan::Parts, {kBox}, {kLamp}, true},
      {"the lamp, casting no shadow, slides",
       [](SceneDesc& s) { s.items[kLamp].model = at(Vec3(3.1f, 0, -1), Vec3(0.2f)); }, ScenePlan::Parts, {kLamp},
       {kBox, kCan}, false},
      {"the can turns red", [](SceneDesc& s) { s.items[kCan].color = {1, 0, 0, 1}; }, ScenePlan::Parts, {kCan},
       {kBox, kLamp}, true},
      {"the box and the lamp move apart: two parts",
       [](SceneDesc& s) {
         s.items[kBox].model = at(Vec3(-1.4f, 0, 0), Vec3(0.5f));
         s.items[kLamp].model = at(Vec3(3.1f, 0, -1), Vec3(0.2f));
       },
       ScenePlan::Parts, {kBox, kLamp}, {kBall}, true},
      {"sparks by the can",
       [](SceneDesc& s) { s.particles.push_back({Vec3(1.5f, 0.6f, 0), 0.1f, 0, {1, 1, 0.5f, 1}}); }, ScenePlan::Parts,
       {}, {kBox, kLamp}, false},
      {"the box creeps by a micrometre", [](SceneDesc& s) { s.items[kBox].model = at(Vec3(-1.5f + 1e-6f, 0, 0), Vec3(0.5f)); },
       ScenePlan::Parts, {}, {kBox, kCan, kBall, kLamp}, false},
      {"the floor changes colour: most of the picture", [](SceneDesc& s) { s.items[kFloor].color = {0.5f, 0.5f, 0.5f, 1}; },
       ScenePlan::Whole, {}, {}},
      {"the camera turns", [](SceneDesc& s) { s.view = glm::rotate(s.view, 0.05f, Vec3(0, 1, 0)); }, ScenePlan::Whole, {}, {}},
      {"the sky changes", [](SceneDesc& s) { s.skyTop = {0, 0, 0.5f, 1}; }, ScenePlan::Whole, {}, {}},
      {"the light turns", [](SceneDesc& s) { s.lightDirection = Vec3(0.2f, -0.8f, 0.5f); }, ScenePlan::Whole, {}, {}},
      {"a can is added", [](SceneDesc& s) { s.items.push_back(s.items[kCan]); }, ScenePlan::Whole, {}, {}},
      {"a can is taken away", [](SceneDesc& s) { s.items.pop_back(); }, ScenePlan::Whole, {}, {}},
      {"the ball flies past the eye",
       [](SceneDesc& s) { s.items[kBall].model = at(s.eye + Vec3(0, 0, -0.05f), Vec3(0.4f)); }, ScenePlan::Whole, {}, {}},
  };
  const SceneDesc base = baseScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RedrawPlanner fresh(bounds, kShadowMap);
    // Drops the scene remembered from the case before; otherwise the next plan would compare
    // against that case's changed scene and might not be Whole.
    planner = fresh;
    ASSERT_EQ(plan(base).kind, ScenePlan::Whole) << "the first scene is drawn whole";
    SceneDesc now = base;
    c.change(now);
    const ScenePlan p = plan(now);
    // Compared as words so that a failure prints "parts" or "whole" rather than a number. The
    // std::string makes it compare the text and not two pointers.
    EXPECT_EQ(kindName(p.kind), std::string(kindName(c.kind)));
    if (p.kind != ScenePlan::Parts) {
      EXPECT_TRUE(p.areas.empty() && p.shadowAreas.empty()) << "parts only when drawn in parts";
      continue;
    }
    // Summed in 64 bits, with overlapping areas counted twice, so the sum is never less than the
    // pixels really covered.
    int64_t pixels = 0;
    for (const glm::ivec4& a : p.areas) {
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.z > 0 && a.w > 0 && a.x + a.z <= kWidth && a.y + a.w <= kHeight)
          << a.x << "," << a.y << " " << a.z << "x" << a.w;
      pixels += static_cast<int64_t>(a.z) * a.w;
    }
    // The picture has 76800 pixels, so the parts must add up to fewer than 38400.
    EXPECT_LT(pixels * 2, kWidth * kHeight) << "parts are under half the picture";
    // Both scenes are looked at because the old place has to be painted over and the new one
    // filled in. Checking only the new place would let a plan leave a ghost of the item behind.
    for (int i : c.redrawn)
      for (const SceneDesc* s : {&base, static_cast<const SceneDesc*>(&now)}) {
        const DrawItem& it = s->items[static_cast<size_t>(i)];
        EXPECT_TRUE(covers(p.areas, screenBox(*s, it))) << "item " << i << (s == &base ? " was" : " is");
        // A moved caster also changes the floor where its shadow was and where it now falls. The
        // lamp casts none, so only its own box is required.
        if (it.castShadows) {
          EXPECT_TRUE(covers(p.areas, shadowBox(*s, it))) << "item " << i << "'s shadow";
        }
      }
    // Looking at the new scene is enough here, since the items listed as untouched stand still in
    // their cases.
    for (int i : c.untouched)
      EXPECT_FALSE(touches(p.areas, screenBox(now, now.items[static_cast<size_t>(i)]))) << "item " << i;
    // Two areas for two items also means that an item's old place, new place and shadow have been
    // joined into one.
    if (c.redrawn.size() == 2) {
      EXPECT_EQ(p.areas.size(), 2u) << "far apart, drawn as two";
    }
    // The sparks case names no item to be redrawn, so this count is what shows that a new particle
    // asks for an area at all.
    if (!now.particles.empty()) {
      EXPECT_EQ(p.areas.size(), 1u);
    }
    EXPECT_EQ(!p.shadowAreas.empty(), c.shadowParts);
    // Shadow areas are in texels of the 1024 by 1024 map, not in picture pixels, so they have
    // their own limits.
    for (const glm::ivec4& a : p.shadowAreas)
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.z > 0 && a.w > 0 && a.x + a.z <= kShadowMap && a.y + a.w <= kShadowMap);
  }
}

TEST_F(Planner, ASceneIsDrawnWholeWhenTheTargetHoldsNoneOfIt) {
  const SceneDesc s = baseScene();
  const struct {
    const char* what;
    // Runs the second plan itself, so a case can forget, resize or refuse reuse just before or
    // within that call.
    std::function<ScenePlan()> next;
  } cases[] = {
      {"the target was made again", [&] { planner.forget(); return plan(s); }},
      {"a new size", [&] { return plan(s, kWidth + 2, kHeight); }},
      {"still scenes not reused", [&] { return plan(s, kWidth, kHeight, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes s the remembered scene whatever the last case left behind. The Same that follows
    // proves the target is reusable, so a Whole after it can come only from the case.
    plan(s);
    ASSERT_EQ(plan(s).kind, ScenePlan::Same);
    EXPECT_EQ(c.next().kind, ScenePlan::Whole);
  }
}

// A thing that creeps is drawn again once its creep since it was last drawn adds up to a
// thirty-second of a pixel, not never (each step alone being too small) nor every frame.
TEST_F(Planner, ACreepIsDrawnOnceItAddsUp) {
  SceneDesc s = baseScene();
  plan(s);
  int drawn = 0, firstDrawn = 0;
  for (int step = 1; step <= 200; ++step) {
    // Placed from the step number rather than by adding to the last position, so rounding does not
    // pile up. A step is about 0.0006 pixels at the box's distance, which puts a thirty-second of
    // a pixel some fifty steps away.
    s.items[kBox].model = at(Vec3(-1.5f + 2e-5f * static_cast<float>(step), 0, 0), Vec3(0.5f));
    const ScenePlan p = plan(s);
    // The kind stays Parts even on steps that draw nothing, because the scene is not identical to
    // the last one; empty areas are what say there is nothing to draw.
    ASSERT_EQ(p.kind, ScenePlan::Parts) << "step " << step;
    if (!p.areas.empty()) {
      ++drawn;
      if (!firstDrawn) firstDrawn = step;
      // When the creep is finally drawn, the area has to hold the box where it is at this step,
      // not where it was when the creep began.
      EXPECT_TRUE(covers(p.areas, screenBox(s, s.items[kBox])));
    }
  }
  EXPECT_GT(firstDrawn, 1) << "the first steps are too small to see";
  EXPECT_GT(drawn, 0);
  // Fewer than 50 of the 200 steps may draw.
  EXPECT_LT(drawn * 4, 200) << "most steps draw nothing";
}

TEST(WindowParts, TheSceneAndTheUiChangesMakeTheWindowsParts) {
  // One quad (six vertices) from (x0, y0) to (x1, y1), of a colour.
  auto quad = [](float x0, float y0, float x1, float y1, float shade = 1) {
    std::vector<BatchVertex> q(6);
    // Two triangles that share the diagonal from (x0, y0) to (x1, y1), each corner written out
    // since there is no index list.
    const glm::vec2 corners[6] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 6; ++i) {
      q[static_cast<size_t>(i)].position = corners[i];
      q[static_cast<size_t>(i)].color = glm::vec4(shade);
      q[static_cast<size_t>(i)].mode = 1;
    }
    return q;
  };
  // Joins the quads in the order given. The order matters, as the vertex lists are what the old
  // and new UI are compared by.
  auto ui = [](std::initializer_list<std::vector<BatchVertex>> quads) {
    std::vector<BatchVertex> v;
    for (const auto& q : quads) v.insert(v.end(), q.begin(), q.end());
    return v;
  };
  const auto title = quad(10, 200, 110, 230), score = quad(250, 210, 310, 230), button = quad(140, 20, 180, 40);
  const std::vector<BatchVertex> shown = ui({title, score, button});
  const glm::ivec4 whole(0, 0, kWidth, kHeight), none(0);
  // The expected numbers are the changed quad with a pixel added on each side: 250 to 310 across
  // becomes 249 to 311, a width of 62. Where a quad changes shape, old and new are joined: 140 to
  // 180 and 140 to 190 give 139 to 191, so 52. A quad put in front shifts the others by six
  // vertices, yet they must still count as unchanged. The last case covers 48000 of 76800 pixels,
  // which is over half.
  const struct {
    const char* what;
    std::vector<glm::ivec4> scene;
    std::vector<BatchVertex> now;
    std::vector<glm::ivec4> parts;
    glm::ivec4 damage;
  } cases[] = {
      {"nothing", {}, shown, {}, none},
      {"the score's quad changes: it, a pixel around", {}, ui({title, quad(250, 210, 300, 230), button}),
       {{249, 209, 62, 22}}, {249, 209, 62, 22}},
      {"the score changes colour", {}, ui({title, quad(250, 210, 310, 230, 0.5f), button}), {{249, 209, 62, 22}},
       {249, 209, 62, 22}},
      {"the last quad goes", {}, ui({title, score}), {{139, 19, 42, 22}}, {139, 19, 42, 22}},
      {"a quad comes in before the others: only it", {}, ui({quad(0, 0, 4, 4), title, score, button}), {{0, 0, 5, 5}},
       {0, 0, 5, 5}},
      {"a scene part and the button", {{20, 30, 40, 40}}, ui({title, score, quad(140, 20, 190, 40)}),
       {{20, 30, 40, 40}, {139, 19, 52, 22}}, {20, 19, 171, 51}},
      {"a quad reaching past the window is kept within it", {}, ui({title, quad(250, 210, 330, 250), button}),
       {{249, 209, 71, 31}}, {249, 209, 71, 31}},
      {"scene parts over half the window: the whole window", {{0, 0, 200, 240}}, shown, {whole}, whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RedrawPlanner::WindowPlan w = RedrawPlanner::windowParts(c.scene, shown, c.now, kWidth, kHeight);
    // Compared as a list, so the order counts too: scene parts come first, then those of the UI.
    EXPECT_EQ(w.parts, c.parts);
    // Damage is the one rectangle around the parts. For {20, 30, 40, 40} and {139, 19, 52, 22} it
    // runs from 20 to 191 and from 19 to 70, giving {20, 19, 171, 51}.
    EXPECT_EQ(w.damage, c.damage);
  }
}

TEST(WindowParts, ASceneAreaGrowsByTheSmoothingsReachWithinTheWindow) {
  const std::vector<glm::ivec4> areas = {{100, 100, 20, 10}, {0, 0, 10, 10}, {315, 235, 5, 5}};
  // The reach is 6 pixels on each side: 100 becomes 94 and a width of 20 becomes 32. At the
  // window's edges the growth is cut off, so {0, 0, 10, 10} gains only on its far sides, and 315
  // to 320 becomes 309 to 320.
  const std::vector<glm::ivec4> want = {{94, 94, 32, 22}, {0, 0, 16, 16}, {309, 229, 11, 11}};
  EXPECT_EQ(RedrawPlanner::smoothedAreas(areas, kWidth, kHeight), want);
}

// A screen that goes on showing the last frame presented (a browser's canvas): each frame
// against the one shown, which it becomes.
TEST(ShownFrame, AFrameIsTheOneShownOnlyWhenItsSceneUiAndSizeAre) {
  std::vector<BatchVertex> ui(6), otherUi(6);
  otherUi[0].position = {5, 5};
  const SceneDesc scene = baseScene();
  SceneDesc moved = scene;
  moved.items[kBox].model = at(Vec3(-1.4f, 0, 0), Vec3(0.5f));
  // The steps share one ShownFrame and build on each other, so their order cannot be changed
  // freely. A change of scene outranks one of the UI: when both differ the answer is Scene. A new
  // width or a forgotten frame also gives Scene, though scene and UI are as before.
  const struct {
    const char* what;
    const SceneDesc* scene;
    const std::vector<BatchVertex>* ui;
    int width;
    bool forget;
    ShownFrame::Change change;
  } steps[] = {
      {"the first frame", &scene, &ui, kWidth, false, ShownFrame::Scene},
      {"the same again", &scene, &ui, kWidth, false, ShownFrame::Nothing},
      {"and again", &scene, &ui, kWidth, false, ShownFrame::Nothing},
      {"another UI", &scene, &otherUi, kWidth, false, ShownFrame::UiOnly},
      {"that UI again", &scene, &otherUi, kWidth, false, ShownFrame::Nothing},
      {"a box moved", &moved, &otherUi, kWidth, false, ShownFrame::Scene},
      {"both changed back", &scene, &ui, kWidth, false, ShownFrame::Scene},
      {"a wider window", &scene, &ui, kWidth + 1, false, ShownFrame::Scene},
      {"the screen lost it", &scene, &ui, kWidth + 1, true, ShownFrame::Scene},
      {"shown again", &scene, &ui, kWidth + 1, false, ShownFrame::Nothing},
  };
  ShownFrame shown;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    // Done before the comparison, so this step finds nothing to match; the same frame then counts
    // as shown at the next step.
    if (s.forget) shown.forget();
    // The call both answers and records the frame as the one now shown, so it must run exactly
    // once a step.
    EXPECT_EQ(shown.compare(*s.scene, *s.ui, s.width, kHeight), s.change);
  }
}

}  // namespace
}  // namespace tt
