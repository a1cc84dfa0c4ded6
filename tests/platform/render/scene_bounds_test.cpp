// Where a scene's things reach (on the screen, in the shadow map) and the pictures textures are
// uploaded from, without GL: what the passes cull by, fit the shadow map to and upload.
#include "platform/render/scene_bounds.h"
#include "platform/render/texture_stream.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace tt {
namespace {

Mat4 turned(Vec3 at, float angle, Vec3 axis, Vec3 scale) {
  return glm::scale(glm::rotate(glm::translate(Mat4(1), at), angle, glm::normalize(axis)), scale);
}

// The box round a mesh's vertices, through `m`.
void vertexBox(MeshKind k, const Mat4& m, Vec3& lo, Vec3& hi) {
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (const MeshVertex& v : makeMesh(k).vertices) {
    const Vec3 p = Vec3(m * Vec4(v.position, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

// A turned can or a spinning ball is bounded by its round solid, not by the corners of its own
// turned box (up to 1.4 and 1.7 times as wide): what is drawn again round a mover is no larger
// than it must be, and never smaller.
TEST(SceneBounds, ABoxHoldsTheMeshAndRoundSolidsTightly) {
  const SceneBounds bounds = SceneBounds::ofBuiltInMeshes();
  const struct {
    const char* what;
    MeshKind mesh;
    Mat4 model;
    float slack;  // how much wider than the vertices' box it may be, metres
  } cases[] = {
      {"a box turned", MeshKind::Box, turned(Vec3(1, 2, 3), 0.7f, Vec3(1, 1, 0), Vec3(1, 2, 0.5f)), 1.5f},
      {"a can upright", MeshKind::Cylinder, turned(Vec3(0), 0, Vec3(0, 1, 0), Vec3(0.3f, 0.4f, 0.3f)), 0.003f},
      {"a can tumbling", MeshKind::Cylinder, turned(Vec3(2, 0, -1), 0.9f, Vec3(1, 0.3f, 1), Vec3(0.3f, 0.4f, 0.3f)), 0.005f},
      {"a ball spinning", MeshKind::Sphere, turned(Vec3(0, 1, 0), 1.3f, Vec3(1, 0.5f, 0.2f), Vec3(0.4f)), 0.005f},
      {"a plane laid flat", MeshKind::Plane, turned(Vec3(0), 0, Vec3(0, 1, 0), Vec3(2)), 0.001f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrawItem it;
    it.mesh = c.mesh;
    it.model = c.model;
    Vec3 lo, hi, vlo, vhi;
    bounds.boundsIn(it, Mat4(1), lo, hi);
    vertexBox(c.mesh, c.model, vlo, vhi);
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(lo[k], vlo[k] + 1e-4f) << "axis " << k;
      EXPECT_GE(hi[k], vhi[k] - 1e-4f) << "axis " << k;
      EXPECT_LE(vlo[k] - lo[k], c.slack) << "axis " << k;
      EXPECT_LE(hi[k] - vhi[k], c.slack) << "axis " << k;
    }
  }
}

TEST(SceneBounds, WhatLiesOutsideAPartOfThePicture) {
  const SceneBounds bounds = SceneBounds::ofBuiltInMeshes();
  const Vec3 eye(0, 0, -5);
  const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                        glm::lookAtLH(eye, Vec3(0), Vec3(0, 1, 0));
  const glm::ivec4 leftHalf(0, 0, 100, 200);  // of a 200 x 200 picture
  const struct {
    const char* what;
    Vec3 at;
    bool outside;
  } cases[] = {
      {"on the left", Vec3(-1.5f, 0, 0), false},
      {"in the middle, reaching into it", Vec3(0, 0, 0), false},
      {"on the right", Vec3(1.5f, 0, 0), true},
      {"behind the eye: no rectangle to judge by", Vec3(1.5f, 0, -5.2f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrawItem it;
    it.model = glm::scale(glm::translate(Mat4(1), c.at), Vec3(0.5f));
    EXPECT_EQ(bounds.outside(it, viewProj, leftHalf, 200, 200), c.outside);
  }
}

TEST(SceneBounds, TheShadowMapHoldsEveryCasterAndEveryReceiverInDepth) {
  const SceneBounds bounds = SceneBounds::ofBuiltInMeshes();
  SceneDesc s;
  s.lightDirection = Vec3(0.3f, -0.8f, 0.5f);
  DrawItem floor, can, wall;
  floor.mesh = MeshKind::Plane;
  floor.castShadows = false;
  floor.model = glm::translate(Mat4(1), Vec3(0, -0.5f, 0));
  can.mesh = MeshKind::Cylinder;
  can.model = turned(Vec3(1, 0, 2), 0.4f, Vec3(1, 0, 0), Vec3(0.3f));
  wall.model = glm::scale(glm::translate(Mat4(1), Vec3(-2, 1, 0)), Vec3(0.2f, 3, 4));
  s.items = {floor, can, wall};
  const Mat4 light = bounds.fitShadow(s);
  for (const DrawItem& it : s.items) {
    SCOPED_TRACE(meshKindName(it.mesh));
    Vec3 lo, hi;
    vertexBox(it.mesh, light * it.model, lo, hi);
    EXPECT_GT(lo.z, -1);
    EXPECT_LT(hi.z, 1);
    if (!it.castShadows) continue;
    EXPECT_GT(lo.x, -1);
    EXPECT_GT(lo.y, -1);
    EXPECT_LT(hi.x, 1);
    EXPECT_LT(hi.y, 1);
  }
  s.items = {floor};
  EXPECT_EQ(bounds.fitShadow(s), Mat4(1)) << "no casters, no map";
}

TEST(MipChain, EachLevelIsTheMeanOfTheTwoByTwoBelowIt) {
  Bitmap img(4, 2);
  // Red 0, 40, 80, 120 along the top row, 200 below; alpha 255.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * 4 + x) * 4];
      p[0] = y == 0 ? static_cast<uint8_t>(40 * x) : 200;
      p[1] = 10;
      p[2] = static_cast<uint8_t>(x);
      p[3] = 255;
    }
  const MipChain c = mipChain(img, false);
  ASSERT_EQ(c.levels.size(), 3u) << "4x2, 2x1, 1x1";
  EXPECT_EQ(c.levels[1].size(), 2u * 4);
  EXPECT_EQ(c.levels[1][0], (0 + 40 + 200 + 200 + 2) / 4);
  EXPECT_EQ(c.levels[1][4], (80 + 120 + 200 + 200 + 2) / 4);
  EXPECT_EQ(c.levels[1][1], 10);
  EXPECT_EQ(c.levels[2].size(), 4u);
  // 2x1 is one row high: the row is its own neighbour.
  EXPECT_EQ(c.levels[2][0], (c.levels[1][0] + c.levels[1][4] + c.levels[1][0] + c.levels[1][4] + 2) / 4);
  EXPECT_EQ(c.levels[2][3], 255);

  const MipChain red = mipChain(img, true, 1);
  ASSERT_EQ(red.levels.size(), 2u) << "one smaller copy at most";
  EXPECT_EQ(red.channels, 1);
  EXPECT_EQ(red.levels[0], (std::vector<uint8_t>{0, 40, 80, 120, 200, 200, 200, 200}));
  EXPECT_EQ(red.levels[1], (std::vector<uint8_t>{110, 150}));
}

}  // namespace
}  // namespace tt
