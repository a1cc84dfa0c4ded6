// Shapes and their sizes under scale and centre offsets, compound bodies, ray casts and the
// fields a level designer sets in a scene file.
#include "physics_fixture.h"

#include "platform/core/scene_file.h"

#include <filesystem>
#include <fstream>

namespace tt::test {
namespace {

// One row of the RestsAt table. The test name is built from name, so it must be unique and hold
// only letters, digits or underscores. restingY is worked out by hand: the scaled half-extent of
// the shape along y, minus the scaled y of center.
struct RestCase {
  const char* name;
  ShapeDesc shape;
  Vec3 scale;
  Vec3 center;
  float restingY;  // of the object's origin on a floor whose top is y = 0
};

// Copies only the fields that the given kind uses, so the rest of the description has no effect.
// The base pointer lets the caller set the centre whatever the shape. Null comes back only for a
// kind outside the four cases, and RestsAt dereferences the result unchecked, so a new kind needs
// its case here before it gets a row.
Collider* addShape(GameObject* o, const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Box: {
      auto* c = o->addComponent<BoxCollider>();
      c->setSize(d.size);
      return c;
    }
    case ShapeKind::Sphere: {
      auto* c = o->addComponent<SphereCollider>();
      c->setRadius(d.radius);
      return c;
    }
    case ShapeKind::Cylinder: {
      auto* c = o->addComponent<CylinderCollider>();
      c->setRadius(d.radius);
      c->setHeight(d.height);
      return c;
    }
    case ShapeKind::Capsule: {
      auto* c = o->addComponent<CapsuleCollider>();
      c->setRadius(d.radius);
      c->setHeight(d.height);
      c->setDirection(d.direction);
      return c;
    }
  }
  return nullptr;
}

// These helpers fill ShapeDesc by position: kind, size, radius, height, direction. Members the
// kind has no use for get fillers that addShape never reads. Reordering the struct could still
// compile and swap radius with height.
ShapeDesc box(Vec3 size) { return {ShapeKind::Box, size, 0.5f, 2, 1}; }
ShapeDesc sphere(float r) { return {ShapeKind::Sphere, {1, 1, 1}, r, 2, 1}; }
ShapeDesc cylinder(float r, float h) { return {ShapeKind::Cylinder, {1, 1, 1}, r, h, 1}; }
// The axis counts from x: 0 lays the capsule along x, 1 stands it upright, 2 is z.
ShapeDesc capsule(float r, float h, int axis) { return {ShapeKind::Capsule, {1, 1, 1}, r, h, axis}; }

class RestsAt : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestsAt, TheHeightItsScaledShapeGives) {
  const RestCase& c = GetParam();
  floor();
  // Starting 5 cm clear makes the object fall and settle by itself. A shape built too large or too
  // small would then come to rest off restingY by more than the 0.015 tolerance.
  GameObject* o = object("thing", {0, c.restingY + 0.05f, 0});
  o->transform().setLocalScale(c.scale);
  addShape(o, c.shape)->setCenter(c.center);
  auto* rb = o->addComponent<Rigidbody>();
  rb->setFreezeRotation(true);  // a capsule on its side would roll away
  frames(100);
  EXPECT_NEAR(o->transform().position().y, c.restingY, 0.015f);
  EXPECT_NEAR(o->transform().position().x, 0.0f, 0.01f);
}

// Worked rows: the sphere scaled {2, 1, 1} takes the largest factor, so 0.5 * 2 = 1.0.
// CentreScaledWithTheObject has radius 0.25 * 2 = 0.5 and its centre 0.25 * 2 = 0.5 above the
// origin, which leaves the origin at 0. The squashed cylinder gives 2 * 0.25 / 2 = 0.25. A
// capsule's height includes its caps, so the upright one rests at 2 / 2 = 1.0 and not at 1.25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestsAt,
    ::testing::Values(
        RestCase{"BoxStretchedUp", box({1, 1, 1}), {1, 2, 1}, {0, 0, 0}, 1.0f},
        RestCase{"FlatBox", box({2, 0.2f, 1}), {1, 1, 1}, {0, 0, 0}, 0.1f},
        RestCase{"SphereByItsLargestAxis", sphere(0.5f), {2, 1, 1}, {0, 0, 0}, 1.0f},
        RestCase{"SphereWithItsCentreAboveTheOrigin", sphere(0.5f), {1, 1, 1}, {0, 0.5f, 0}, 0.0f},
        RestCase{"CentreScaledWithTheObject", sphere(0.25f), {2, 2, 2}, {0, 0.25f, 0}, 0.0f},
        RestCase{"Cylinder", cylinder(0.3f, 1.2f), {1, 1, 1}, {0, 0, 0}, 0.6f},
        RestCase{"CylinderSquashed", cylinder(0.5f, 2), {1, 0.25f, 1}, {0, 0, 0}, 0.25f},
        RestCase{"UprightCapsule", capsule(0.25f, 2, 1), {1, 1, 1}, {0, 0, 0}, 1.0f},
        RestCase{"CapsuleAlongX", capsule(0.25f, 2, 0), {1, 1, 1}, {0, 0, 0}, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollidersOnChildrenMakeOneBodyWithTheirRigidbody) {
  floor();
  // A dumbbell a metre above the floor: two spheres on children of one body, no collider of
  // its own.
  GameObject* bell = object("bell", {0, 2, 0});
  for (float x : {-1.0f, 1.0f}) {
    // The position is set in world space after parenting, so each sphere hangs 0.5 below the
    // bell's origin. Resting sphere centres at y = 0.5 therefore put the bell at 1.0.
    GameObject* end = object(x < 0 ? "left" : "right", {x, 1.5f, 0}, bell);
    end->addComponent<SphereCollider>()->setRadius(0.5f);
  }
  auto* rb = bell->addComponent<Rigidbody>();
  frames(80);
  // The floor and the dumbbell: the two child colliders add no bodies of their own.
  EXPECT_EQ(physics().bodyCount(), 2u);
  EXPECT_NEAR(bell->transform().position().y, 1.0f, 0.02f) << "fell until the spheres touched";
  EXPECT_NEAR(rb->transform().position().x, 0.0f, 0.01f);

  // Straight down over the right sphere, whose top is at 0.5 + 0.5 = 1.0 once it rests.
  Ray down{{1, 5, 0}, {0, -1, 0}};
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(down, 100, hit));
  EXPECT_EQ(hit.gameObject->name, "right") << "the child collider under the ray";
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, ARayFindsTheNearestSolidColliderAndSkipsTriggers) {
  floor();
  GameObject* volume = object("volume", {0, 2, 0});
  auto* t = volume->addComponent<BoxCollider>();
  // The volume spans y 1.5 to 2.5, right in the ray's path. If triggers counted, the hit would
  // come at distance 2.5 instead of 4.0, the crate's top at y = 1.
  t->setIsTrigger(true);
  GameObject* crate = object("crate", {0, 0.5f, 0});
  crate->addComponent<BoxCollider>();

  RaycastHit hit;
  Ray down{{0, 5, 0}, {0, -1, 0}};
  ASSERT_TRUE(physics().raycast(down, 100, hit)) << "works before the first step";
  EXPECT_EQ(hit.gameObject, crate);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(physics().raycast(down, 3.5f, hit)) << "beyond maxDistance";

  // A transform moved since the last step is where the ray looks.
  crate->transform().setPosition({5, 0.5f, 0});
  ASSERT_TRUE(physics().raycast(down, 100, hit));
  EXPECT_EQ(hit.gameObject->name, "floor");
  // No frame runs between this and the cast, so switching a collider off must reach ray casts at
  // once, as the move above does.
  crate->getComponent<Collider>()->setEnabled(false);
  ASSERT_TRUE(physics().raycast(Ray{{5, 5, 0}, {0, -1, 0}}, 100, hit));
  EXPECT_EQ(hit.gameObject->name, "floor");
}

TEST_F(PhysicsTest, ASphereCastStopsAtTheFirstSolidSurfaceItsSphereMeets) {
  floor();
  Rigidbody* self = ball({0, 0.5f, 0}, "self");  // resting on the floor, where the casts start
  GameObject* volume = object("volume", {2, 1, 0});
  volume->addComponent<BoxCollider>()->setIsTrigger(true);
  GameObject* wall = object("wall", {5, 1, 0});  // its near face at x = 4.5
  wall->addComponent<BoxCollider>();
  Rigidbody* lift = ball({0, 4, 0}, "lift");     // a kinematic sphere above
  lift->setIsKinematic(true);
  Rigidbody* can = ball({0, 0.5f, -3}, "can");   // a dynamic body behind

  // Distances are the travel of the sphere's centre, so the radius comes off: the wall's face at
  // 4.5 stops it at 4.0, and 3.9 + 0.5 = 4.4 falls short. Two balls of radius 0.5 touch with
  // centres 1 apart, so lift at y = 4 is met at y = 3, after 2.5. The last two rows start in
  // contact with the floor: moving away is no hit, moving in is a hit at distance 0.
  struct Case {
    const char* what;
    Vec3 to;
    const char* hits;  // null: nothing
    float distance;    // the centre's travel to the contact
    Vec3 normal;
  } cases[] = {
      {"through the trigger to the wall", {8, 0.5f, 0}, "wall", 4.0f, {-1, 0, 0}},
      {"short of the wall", {3.9f, 0.5f, 0}, nullptr, 0, {}},
      {"up to the kinematic body", {0, 5, 0}, "lift", 2.5f, {0, -1, 0}},
      {"back to the dynamic one", {0, 0.5f, -5}, "can", 2.0f, {0, 0, 1}},
      {"off the floor it rests on", {1, 1.5f, 1}, nullptr, 0, {}},
      {"into the floor it rests on", {0, -1, 0}, "floor", 0.0f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool met = physics().sphereCast({0, 0.5f, 0}, c.to, 0.5f, hit, self);
    ASSERT_EQ(met, c.hits != nullptr);
    if (!met) continue;
    EXPECT_EQ(hit.gameObject->name, c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    // Compares directions: the dot product of two unit vectors is 1 when they agree, and 0.01
    // allows about 8 degrees.
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 0.01f);
    // Rebuilds the centre at the moment of contact from start, direction and distance, so point
    // and distance are checked against each other.
    const Vec3 centre = Vec3(0, 0.5f, 0) + glm::normalize(c.to - Vec3(0, 0.5f, 0)) * hit.distance;
    EXPECT_NEAR(glm::distance(hit.point, centre), 0.5f, 0.01f) << "on the sphere's surface";
  }
  RaycastHit hit;
  // The same path met can at 2.0 in the table, so the ignored body makes the difference. self is
  // not excluded here and sits right at the start, yet nothing may be reported.
  EXPECT_FALSE(physics().sphereCast({0, 0.5f, 0}, {0, 0.5f, -5}, 0.5f, hit, can)) << "the body it is told to ignore";
}

TEST_F(PhysicsTest, SceneFilesSetTheDesignersFields) {
  const auto path = std::filesystem::temp_directory_path() / "tt_physics_fields.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is loaded.
  std::ofstream(path) << R"({ "objects": [ { "name": "can", "components": [
      { "type": "Rigidbody", "mass": 0.25, "drag": 0.5, "angularDrag": 2, "useGravity": false,
        "isKinematic": true, "freezeRotationY": true },
      { "type": "CylinderCollider", "radius": 0.07, "height": 0.12, "center": [0, 0.06, 0],
        "isTrigger": true, "friction": 0.3, "bounciness": 0.8 },
      { "type": "CapsuleCollider", "direction": 2, "height": 3 },
      { "type": "BoxCollider", "size": [1, 2, 3] },
      { "type": "SphereCollider", "radius": 4 } ] } ] })";
  LoadedScene scene;
  DataError err;
  ASSERT_TRUE(loadSceneFile(engine, path.string(), scene, err)) << err.str();
  std::filesystem::remove(path);
  GameObject& o = *scene.roots.at(0);
  auto* rb = o.getComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 0.25f);
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_EQ(rb->angularDrag(), 2.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(rb->isKinematic());
  // Equality, not a bit test: the one field must set its own flag and no other constraint.
  EXPECT_EQ(rb->constraints(), FreezeRotationY);
  auto* cyl = o.getComponent<CylinderCollider>();
  EXPECT_EQ(cyl->radius(), 0.07f);
  EXPECT_EQ(cyl->height(), 0.12f);
  EXPECT_EQ(cyl->center(), Vec3(0, 0.06f, 0));
  EXPECT_TRUE(cyl->isTrigger());
  EXPECT_EQ(cyl->friction(), 0.3f);
  EXPECT_EQ(cyl->bounciness(), 0.8f);
  EXPECT_EQ(o.getComponent<CapsuleCollider>()->direction(), 2);
  EXPECT_EQ(o.getComponent<CapsuleCollider>()->height(), 3.0f);
  EXPECT_EQ(o.getComponent<BoxCollider>()->size(), Vec3(1, 2, 3));
  EXPECT_EQ(o.getComponent<SphereCollider>()->radius(), 4.0f);
  EXPECT_FALSE(o.getComponent<BoxCollider>()->isTrigger()) << "fields of one collider only";
}

TEST_F(PhysicsTest, ATemplateCopyGetsABodyOfItsOwn) {
  floor();
  GameObject* tmpl = engine.createDormant("canTemplate", nullptr, true);
  tmpl->addComponent<CylinderCollider>()->setHeight(1);
  tmpl->addComponent<Rigidbody>()->setMass(0.2f);
  frames(1);
  // The one body is the floor's.
  EXPECT_EQ(physics().bodyCount(), 1u) << "a template is never simulated";
  GameObject* a = engine.instantiate(*tmpl, {0, 0.6f, 0}, kIdentity);
  GameObject* b = engine.instantiate(*tmpl, {3, 0.6f, 0}, kIdentity);
  // Only one copy is pushed. If the copies shared a body or its state, b would leave z = 0 too.
  a->getComponent<Rigidbody>()->setVelocity({0, 0, 1});
  frames(10);
  EXPECT_EQ(physics().bodyCount(), 3u);
  EXPECT_GT(a->transform().position().z, 0.05f);
  EXPECT_NEAR(b->transform().position().z, 0.0f, 0.01f);
  EXPECT_EQ(b->getComponent<Rigidbody>()->mass(), 0.2f);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(PhysicsTest, BodiesFollowChangesMadeAtRunTime) {
  floor();
  // A static crate that gets a Rigidbody later falls; a kinematic one holds still until it is
  // made dynamic; a ball that turns kinematic stops in mid-air.
  GameObject* crate = object("crate", {0, 3, 0});
  crate->addComponent<BoxCollider>();
  Rigidbody* held = ball({3, 3, 0}, "held");
  held->setIsKinematic(true);
  Rigidbody* caught = ball({-3, 3, 0}, "caught");
  frames(10);
  // Exact comparison is intended: neither a static nor a kinematic object may drift at all.
  EXPECT_EQ(crate->transform().position().y, 3.0f);
  EXPECT_EQ(held->transform().position().y, 3.0f);
  ASSERT_LT(caught->transform().position().y, 2.9f);

  crate->addComponent<Rigidbody>();
  held->setIsKinematic(false);
  caught->setIsKinematic(true);
  // Read after the switch but before another step. The ball was falling at that moment, so the
  // exact check below also shows that its old velocity no longer moves it.
  const float caughtAt = caught->transform().position().y;
  frames(100);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(held->transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(caught->transform().position().y, caughtAt);
  // Floor, crate, held and caught. A static body left behind for the crate would make five.
  EXPECT_EQ(physics().bodyCount(), 4u) << "the crate's static body went into its Rigidbody's";
}

}  // namespace
}  // namespace tt::test
