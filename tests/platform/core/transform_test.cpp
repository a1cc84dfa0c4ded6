/*
 * Checks transforms by their world-space results. Each test builds a fresh engine, writes poses
 * through the setters and compares what the getters then report, within small tolerances.
 * Rotations are compared by the absolute dot product of their quaternions, since q and -q are the
 * same rotation.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
  Engine e;
  GameObject* parent = e.createObject("parent");
  parent->transform().setPosition(Vec3(5, 0, 0));
  parent->transform().setEulerAngles(Vec3(0, 90, 0));
  parent->transform().setLocalScale(Vec3(2));
  GameObject* child = e.createObject("child");
  child->transform().setPosition(Vec3(1, 2, 3));
  child->transform().setEulerAngles(Vec3(10, 20, 30));
  const Quat before = child->transform().rotation();

  // The child was posed as a root, so its local values must be recomputed here: under a parent
  // scaled by 2, a world scale of 1 needs a local 0.5.
  child->transform().setParent(&parent->transform());
  expectNear(child->transform().position(), Vec3(1, 2, 3));
  EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), before)), 1.0f, 1e-5);
  expectNear(child->transform().lossyScale(), Vec3(1));

  // Moving the parent carries the child.
  parent->transform().setPosition(Vec3(6, 0, 0));
  expectNear(child->transform().position(), Vec3(2, 2, 3));
}

TEST(TransformTest, VersionChangesWhenAnyAncestorMoves) {
  Engine e;
  GameObject* a = e.createObject("a");
  GameObject* b = e.createObject("b", a);
  const uint64_t v0 = b->transform().version();
  a->transform().setLocalPosition(Vec3(0, 1, 0));
  const uint64_t v1 = b->transform().version();
  // Only a was written, so b's version has to reflect its ancestor.
  EXPECT_NE(v0, v1);
  EXPECT_EQ(v1, b->transform().version()) << "reading does not bump";
}

TEST(TransformTest, EulerAnglesRoundTripInTheEditorsOrder) {
  // z, then x, then y: a 90° turn about y after a 90° tilt about x points forward down.
  const Quat q = eulerDegrees(Vec3(90, 90, 0));
  // The tilt takes +z to -y, which the turn about y leaves alone; the opposite order would give
  // +x.
  expectNear(q * Vec3(0, 0, 1), Vec3(0, -1, 0));
  for (Vec3 d : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 300), Vec3(350, 10, 5)}) {
    const Quat back = eulerDegrees(toEulerDegrees(eulerDegrees(d)));
    EXPECT_NEAR(std::abs(glm::dot(back, eulerDegrees(d))), 1.0f, 1e-5) << d.x << " " << d.y << " " << d.z;
  }
}

}  // namespace
}  // namespace tt
