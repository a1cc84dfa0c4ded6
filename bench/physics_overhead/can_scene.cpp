/*
 * Lays out a can-toss scene once, then simulates it through the engine and as direct Bullet calls,
 * so that time and results can be compared. The layout fixes each position and throw up front, and
 * both runs only read it, which keeps their input identical. Balls are launched by step number
 * rather than by clock time, so the frame length does not decide when a throw happens. Each run
 * starts its clock after the scene is built and reports the cans in layout order, which the final
 * comparison relies on.
 */
#include "can_scene.h"

#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_settings.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace bench {

using tt::Vec3;
using Clock = std::chrono::steady_clock;

namespace {

// Serves both as the plain run's step and as the divisor that turns a launch impulse into a
// one-step force, so the two must change together.
constexpr float kStep = 0.02f;

double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

Layout makeLayout(int cans, int balls) {
  Layout l;
  // Rounds up: 100 cans give 10 shelves, 101 give 11. At least one shelf is kept even for zero
  // cans, because the throws below index into the shelves.
  const int shelves = std::max(1, (cans + 9) / 10);
  l.shelfSize = Vec3(Values::kShelfWidth, Values::kShelfThickness, Values::kShelfDepth);
  // Five shelves side by side, four above each other, then rows further back.
  for (int s = 0; s < shelves; ++s) {
    // Shelf 27, for example, gets column 2, level 1, row 1, and so stands at (0, 3.6, 13).
    const int col = s % 5, level = (s / 5) % 4, row = s / 20;
    l.shelves.push_back(Vec3((col - 2) * 5.0f, 1.0f + level * 2.6f, 10.0f + row * 3.0f));
  }
  // Ten cans in a row on each shelf, 2 cm apart.
  const float pitch = 2 * Values::kCanRadius + 0.02f;
  for (int i = 0; i < cans; ++i) {
    const Vec3 shelf = l.shelves[size_t(i / 10)];
    const float top = shelf.y + Values::kShelfThickness / 2;
    // The pitch is 0.42, so centres run from -1.89 to 1.89 around the shelf's middle; with the
    // radius that reaches 2.09, inside the half width of 2.3.
    const float x = shelf.x + (float(i % 10) - 4.5f) * pitch;
    // The extra millimetre starts each can just clear of the shelf instead of touching or
    // overlapping it.
    l.cans.push_back(Vec3(x, top + Values::kCanHeight / 2 + 0.001f, shelf.z));
  }
  // Half the floor's thickness below zero, which puts its top surface at y = 0.
  l.floorCenter = Vec3(0, -0.5f, 40);
  l.floorSize = Vec3(200, 1, 200);

  // Ball i flies for 0.6 s to the middle of the i-th shelf's row in turn, thrown every 1.5 s.
  const Vec3 start(0, 1.5f, 0);
  const float flight = 0.6f;
  const Vec3 g(0, tt::physics::kGravity, 0);
  for (int i = 0; i < balls; ++i) {
    // Spreads the balls over the shelves by integer division: 6 balls on 10 shelves aim at 0, 1,
    // 3, 5, 6 and 8. The index stays below the shelf count because i is below balls.
    const Vec3 shelf = l.shelves[size_t(i * shelves / std::max(balls, 1))];
    const Vec3 target = shelf + Vec3(0, Values::kShelfThickness / 2 + Values::kCanHeight / 2, 0);
    // Solves target = start + v * t + g * t * t / 2 for the launch velocity v.
    const Vec3 v = (target - start) / flight - 0.5f * g * flight;
    // Steps 25, 100, 175 and so on, in ascending order as both runs require. Mass times velocity
    // over one step's length is the force that reaches v within that step.
    l.throws.push_back({25 + i * 75, start, v * Values::kBallMass / kStep});
  }
  return l;
}

// ------------------------------------------------------------------------------ the engine run

namespace {

// Throws the layout's balls from FixedUpdate, on the same steps as the plain run.
class Thrower : public tt::Component {
 public:
  // Borrowed, not owned: the layout must outlive the component.
  const Layout* layout = nullptr;
  tt::Ref<tt::GameObject> ballTemplate;
  int step = 0;
  size_t next = 0;
  void FixedUpdate() override {
    // The test is for equality, so throws must be sorted by step; one whose step had already
    // passed would block all those after it.
    while (next < layout->throws.size() && layout->throws[next].step == step) {
      const Throw& t = layout->throws[next++];
      tt::GameObject* ball = gameObject().engine().instantiate(*ballTemplate, t.start, tt::kIdentity);
      ball->getComponent<tt::Rigidbody>()->AddForce(t.force);
    }
    // Counted after the throws, so the first call sees step 0, like the plain loop.
    ++step;
  }
};

}  // namespace

RunResult runEngine(const Layout& l, double gameSeconds, double frameStep) {
  tt::Registry& reg = tt::Registry::global();
  tt::registerPhysicsComponents(reg);
  reg.add<Thrower>("Thrower");

  RunResult out;
  // Points into objects owned by the engine in the block below, so positions are copied out before
  // that block ends.
  std::vector<tt::Transform*> cans;
  {
    tt::Engine engine;
    tt::HeadlessBackend backend(frameStep);
    tt::FrameLoop loop(engine, backend);

    for (const Vec3& c : l.cans) {
      tt::GameObject* o = engine.createObject("can");
      o->tag = "cane";
      o->transform().setPosition(c);
      auto* col = o->addComponent<tt::CylinderCollider>();
      col->setRadius(Values::kCanRadius);
      col->setHeight(Values::kCanHeight);
      auto* rb = o->addComponent<tt::Rigidbody>();
      rb->setMass(Values::kCanMass);
      cans.push_back(&o->transform());
    }
    tt::GameObject* floor = engine.createObject("floor");
    floor->transform().setPosition(l.floorCenter);
    floor->addComponent<tt::BoxCollider>()->setSize(l.floorSize);
    for (const Vec3& s : l.shelves) {
      tt::GameObject* o = engine.createObject("shelf");
      o->transform().setPosition(s);
      o->addComponent<tt::BoxCollider>()->setSize(l.shelfSize);
    }
    tt::GameObject* ball = engine.createDormant("ball", nullptr, true);
    ball->tag = "Player";
    ball->addComponent<tt::SphereCollider>()->setRadius(Values::kBallRadius);
    ball->addComponent<tt::Rigidbody>()->setMass(Values::kBallMass);
    tt::GameObject* thrower = engine.createObject("thrower");
    auto* t = thrower->addComponent<Thrower>();
    t->layout = &l;
    t->ballTemplate = ball;

    const long long frames = std::llround(gameSeconds / frameStep);
    // The first frame (too short for a fixed step) makes the engine's subsystems, the audio
    // device among them: start-up, not stepping.
    loop.frame();
    const auto t0 = Clock::now();
    // Starts at 1 because the untimed frame above counts as the first: 10 s at 1/60 s makes 600
    // frames, 599 of them timed.
    for (long long i = 1; i < frames; ++i) loop.frame();
    out.seconds = since(t0);
    out.frames = frames;
    out.steps = engine.subsystem<tt::PhysicsWorld>().stepCount();
    for (tt::Transform* c : cans) out.finalCans.push_back(c->position());
  }
  return out;
}

// ------------------------------------------------------------------------------ the plain run

RunResult runPlain(const Layout& l, double gameSeconds) {
  // The world keeps pointers to these four, so they are declared first and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  tt::physics::World world(&dispatcher, &broadphase, &solver, &config);
  tt::physics::applyWorldSettings(world);

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape* shape, float mass, const Vec3& at, float angularDrag) {
    btVector3 inertia(0, 0, 0);
    // Zero mass marks a static body in Bullet, and its inertia stays zero.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    info.m_friction = Values::kFriction;
    info.m_restitution = 0;
    info.m_angularDamping = tt::physics::damping(angularDrag, kStep);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    tt::physics::sweepFastMotion(*bodies.back(), mass > 0);
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  };

  // Bullet takes half extents here, with the cylinder's axis along y: radius, half height, radius.
  shapes.push_back(std::make_unique<btCylinderShape>(
      btVector3(Values::kCanRadius, Values::kCanHeight / 2, Values::kCanRadius)));
  btCollisionShape* canShape = shapes.back().get();
  std::vector<btRigidBody*> cans, dynamic;
  for (const Vec3& c : l.cans) {
    cans.push_back(add(canShape, Values::kCanMass, c, Values::kAngularDrag));
    dynamic.push_back(cans.back());
  }
  shapes.push_back(std::make_unique<btBoxShape>(
      btVector3(l.floorSize.x / 2, l.floorSize.y / 2, l.floorSize.z / 2)));
  add(shapes.back().get(), 0, l.floorCenter, 0);
  shapes.push_back(std::make_unique<btBoxShape>(
      btVector3(l.shelfSize.x / 2, l.shelfSize.y / 2, l.shelfSize.z / 2)));
  btCollisionShape* shelfShape = shapes.back().get();
  for (const Vec3& s : l.shelves) add(shelfShape, 0, s, 0);
  shapes.push_back(std::make_unique<btSphereShape>(Values::kBallRadius));
  btCollisionShape* ballShape = shapes.back().get();

  // What a renderer would read after each step: the poses of the bodies that moved.
  std::vector<btTransform> poses;
  // Room for every body that can move, so collecting poses never reallocates inside the timed
  // loop.
  poses.reserve(l.cans.size() + l.throws.size());

  RunResult out;
  const long long steps = std::llround(gameSeconds / kStep);
  size_t next = 0;
  const auto t0 = Clock::now();
  for (long long s = 0; s < steps; ++s) {
    while (next < l.throws.size() && l.throws[next].step == s) {
      const Throw& t = l.throws[next++];
      btRigidBody* b = add(ballShape, Values::kBallMass, t.start, Values::kAngularDrag);
      b->applyCentralForce(btVector3(t.force.x, t.force.y, t.force.z));
      dynamic.push_back(b);
    }
    // With zero substeps allowed, Bullet advances by exactly the given time in a single step,
    // without accumulating or interpolating.
    world.stepSimulation(kStep, 0);
    poses.clear();
    for (btRigidBody* b : dynamic)
      if (b->isActive()) poses.push_back(b->getWorldTransform());
  }
  out.seconds = since(t0);
  out.steps = steps;
  for (btRigidBody* c : cans) {
    const btVector3& p = c->getWorldTransform().getOrigin();
    out.finalCans.push_back(Vec3(p.x(), p.y(), p.z()));
  }
  // The bodies are declared after the world and so destroyed before it; they must leave it first,
  // or it would hold dangling pointers.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  return out;
}

// Pairs cans by index and ignores any surplus in the longer list; with no cans the result is 0.
float largestDifference(const RunResult& a, const RunResult& b) {
  float worst = 0;
  for (size_t i = 0; i < std::min(a.finalCans.size(), b.finalCans.size()); ++i)
    worst = std::max(worst, glm::length(a.finalCans[i] - b.finalCans[i]));
  return worst;
}

}  // namespace bench
