// The dotted guide: dots at even distances along its broken line, drawn where the camera shows
// them, none over the ball it starts from, none behind the camera; the ring drawn round its
// centre on the screen.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/path_guide.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

class PathGuideTest : public ::testing::Test {
 protected:
  PathGuideTest() {
    engine.screenSize = {1280, 720};
    GameObject* c = engine.createObject("Main Camera");
    c->tag = "MainCamera";
    cam = c->addComponent<Camera>();  // at the origin, looking along +z
    guide = engine.createObject("Guide")->addComponent<PathGuide>();
  }
  // The centres of the quads drawn (six vertices each), in screen pixels.
  std::vector<glm::vec2> drawnCentres() {
    Batch2D b;
    drawPathGuides(engine, *cam, b);
    std::vector<glm::vec2> out;
    const auto& v = b.vertices();
    for (size_t i = 0; i + 5 < v.size(); i += 6) out.push_back((v[i].position + v[i + 2].position) * 0.5f);
    return out;
  }
  static bool near(const std::vector<glm::vec2>& drawn, glm::vec2 p, float px) {
    for (glm::vec2 d : drawn)
      if (glm::distance(d, p) < px) return true;
    return false;
  }
  glm::vec2 screen(Vec3 p) {
    const Vec3 s = cam->worldToScreenPoint(p);
    return {s.x, s.y};
  }
  Engine engine;
  Camera* cam;
  PathGuide* guide;
};

TEST_F(PathGuideTest, DotsAreEvenlySpacedAlongTheBrokenLineAfterTheSkip) {
  guide->points = {{0, 0, 5}, {1, 0, 5}, {1, 1.2f, 5}};
  guide->spacing = 0.25f;
  guide->skip = 0.3f;
  const std::vector<Vec3> dots = guideDots(*guide);
  ASSERT_EQ(dots.size(), 8u);  // at 0.3, 0.55 .. 2.05 of the 2.2 m
  for (size_t i = 0; i < dots.size(); ++i) {
    const float s = 0.3f + 0.25f * float(i);
    const Vec3 want = s <= 1 ? Vec3(s, 0, 5) : Vec3(1, s - 1, 5);
    EXPECT_LT(glm::distance(dots[i], want), 1e-5f) << "dot " << i;
  }
  guide->points.resize(1);
  EXPECT_TRUE(guideDots(*guide).empty()) << "a single point is no line";
}

TEST_F(PathGuideTest, DrawsOnlyWhatTheCameraSeesAndNotOverTheBall) {
  EXPECT_TRUE(drawnCentres().empty()) << "an empty guide draws nothing";
  guide->points = {{0, 0, 4}, {3, 1, 8}};
  guide->coverCenter = {0, 0, 4};
  guide->coverRadius = 0.5f;
  std::vector<glm::vec2> drawn = drawnCentres();
  ASSERT_FALSE(drawn.empty());
  const glm::vec2 ball = screen({0, 0, 4});
  const float ballPx = glm::distance(screen({0.5f, 0, 4}), ball);
  for (glm::vec2 d : drawn) EXPECT_GT(glm::distance(d, ball), ballPx) << "a dot over the ball";

  guide->points = {{0, 0, -6}, {0, 0, -1}};  // behind the camera
  EXPECT_TRUE(drawnCentres().empty());

  // A ring right behind the ball is hidden by it.
  guide->points.clear();
  guide->ring = true;
  guide->ringCenter = {0, 0, 6};
  guide->ringNormal = {0, 0, -1};
  guide->ringRadius = 0.1f;
  EXPECT_TRUE(drawnCentres().empty()) << "a ring behind the ball";

  guide->coverRadius = 0;  // no ball in front of the ring: all of it shows
  guide->ringCenter = {1, 0, 6};
  guide->ringNormal = {0, 0, -1};  // facing the camera: a circle on the screen
  guide->ringRadius = 0.3f;
  drawn = drawnCentres();
  const glm::vec2 c = screen({1, 0, 6});
  const float r = glm::distance(screen({1.3f, 0, 6}), c);
  EXPECT_TRUE(near(drawn, c, 1)) << "its centre point";
  for (float a : {0.0f, 1.6f, 3.1f, 4.7f})
    EXPECT_TRUE(near(drawn, c + r * glm::vec2(std::cos(a), std::sin(a)), 0.1f * r)) << "round it at " << a;
  // The ball nearer the eye covers the ring's side towards it, and only that side.
  guide->coverCenter = {0, 0, 4};
  guide->coverRadius = 0.5f;
  drawn = drawnCentres();
  EXPECT_FALSE(near(drawn, c + r * glm::vec2(std::cos(3.1f), std::sin(3.1f)), 0.1f * r)) << "behind the ball";
  EXPECT_TRUE(near(drawn, c + r * glm::vec2(1, 0), 0.1f * r)) << "clear of the ball";
}

}  // namespace
}  // namespace tt
