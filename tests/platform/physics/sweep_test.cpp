// Fast bodies never pass through anything: the thrown ball at every speed a throw gives it
// (6 to 35 m/s) against the thinnest and the thickest things in a level, standing or moving,
// and against a can; every hit is one contact, and bounces as much at full speed as slowly.
#include "physics_fixture.h"

#include <cmath>

namespace tt::test {
namespace {

// The game's ball: 0.34 m across, 1.33 kg.
constexpr float kBallRadius = 0.17f;
constexpr float kBallMass = 4.0f / 3;

// Moves its object by `velocity` m/s every frame, as the level's lift and conveyor scripts do.
class Mover : public Component {
 public:
  Vec3 velocity{0};
  void Update() override { transform().translate(velocity * float(gameObject().engine().clock.deltaTime)); }
};

class SweepTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Registry::global().add<Mover>("Mover");
  }

  // A ball flying without gravity from `from` at `velocity`.
  Rigidbody* throwBall(Vec3 from, Vec3 velocity, float bounciness = 0) {
    Rigidbody* rb = ball(from, "ball", kBallRadius, kBallMass);
    rb->gameObject().getComponent<SphereCollider>()->setBounciness(bounciness);
    rb->setUseGravity(false);
    rb->setVelocity(velocity);
    return rb;
  }

  // One label's entries of one kind ("Enter", "Exit"...) naming `other`.
  std::vector<std::string> entries(const std::string& label, const std::string& kind,
                                   const std::string& other) const {
    std::vector<std::string> out;
    for (auto& e : of(label))
      if (e.rfind(kind + ":" + other + "@", 0) == 0) out.push_back(e);
    return out;
  }
  static int stepOf(const std::string& entry) { return std::stoi(entry.substr(entry.find('@') + 1)); }

  // One hit between `label` and `other`: one enter naming it, a stay at each step after it
  // while they touch, and at most one exit, after the enter, with no stay after it.
  void expectOneHit(const std::string& label, const std::string& other) {
    const auto enters = entries(label, "Enter", other), exits = entries(label, "Exit", other),
               stays = entries(label, "Stay", other);
    std::string all;
    for (auto& e : of(label)) all += " " + e;
    ASSERT_EQ(enters.size(), 1u) << label << " heard" << all;
    ASSERT_LE(exits.size(), 1u);
    const int end = exits.empty() ? int(physics().stepCount()) + 1 : stepOf(exits[0]);
    EXPECT_GT(end, stepOf(enters[0]));
    ASSERT_EQ(int(stays.size()), end - stepOf(enters[0]) - 1) << "a stay at each step in between";
    for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stepOf(stays[i]), stepOf(enters[0]) + 1 + int(i));
  }

  void clear() {
    for (GameObject* o : made) engine.destroyImmediate(o);
    made.clear();
    frames(1);
    log.clear();
  }

  std::vector<GameObject*> made;
};

// Throw speeds from 6 to 35 m/s, every metre per second.
std::vector<float> throwSpeeds() {
  std::vector<float> v;
  for (int s = 6; s <= 35; ++s) v.push_back(float(s));
  return v;
}

// Directions at `angle` degrees from `across`, tilted towards `side`.
Vec3 tilted(Vec3 across, Vec3 side, float angle) {
  const float a = glm::radians(angle);
  return std::cos(a) * across + std::sin(a) * side;
}

struct Obstacle {
  const char* name;
  Vec3 size;
  Vec3 across;  // the ball comes from -across, and must stay on that side of its middle
  std::vector<Vec3> sides;  // the directions the throws tilt towards
  bool kinematic;
  Vec3 moving;  // m/s, moved by a script every frame
};

TEST_F(SweepTest, ABallThrownAtAnythingThinOrThickNeverEndsUpBehindIt) {
  const Obstacle obstacles[] = {
      {"cage bar", {0.035f, 1.4f, 0.035f}, {0, 0, 1}, {{1, 0, 0}, {0, 1, 0}}, true, {0, 0, 0}},
      {"back wall", {28, 3.8f, 0.4f}, {0, 0, 1}, {{1, 0, 0}, {0, 1, 0}}, false, {0, 0, 0}},
      {"table top", {2, 0.1f, 0.7f}, {0, -1, 0}, {{1, 0, 0}, {0, 0, 1}}, false, {0, 0, 0}},
      {"table top's front edge", {2, 0.1f, 0.7f}, {0, 0, 1}, {{1, 0, 0}}, false, {0, 0, 0}},
      {"rising lift shelf", {3, 0.05f, 3}, {0, -1, 0}, {{1, 0, 0}, {0, 0, 1}}, true, {0, 1.5f, 0}},
      {"sliding shelf", {3, 0.05f, 3}, {0, 1, 0}, {{1, 0, 0}, {0, 0, 1}}, true, {2, 0, 0}},
  };
  const Vec3 centre{0, 2, 3};
  for (const Obstacle& o : obstacles) {
    for (float speed : throwSpeeds()) {
      for (float angle : {0.0f, 30.0f, 55.0f}) {
        for (size_t side = 0; side < (angle > 0 ? o.sides.size() : 1); ++side) {
          // Starts 1 m away and a little more, so the steps end at every depth of it.
          for (float extra : {0.0f, 0.37f, 0.71f}) {
            SCOPED_TRACE(std::string(o.name) + " at " + std::to_string(int(speed)) + " m/s, " +
                         std::to_string(int(angle)) + " degrees towards side " + std::to_string(side) +
                         ", from " + std::to_string(extra) + " of a step further");
            GameObject* thing = object("thing", centre);
            made.push_back(thing);
            thing->addComponent<BoxCollider>()->setSize(o.size);
            if (o.kinematic) thing->addComponent<Rigidbody>()->setIsKinematic(true);
            if (o.moving != Vec3(0)) thing->addComponent<Mover>()->velocity = o.moving;
            probe(thing, "thing");
            const Vec3 dir = tilted(o.across, o.sides[side], angle);
            const float away = 1.0f + kBallRadius + extra * speed * physics().stepSeconds();
            Rigidbody* rb = throwBall(centre - dir * away, dir * speed, 0.5f);
            made.push_back(&rb->gameObject());
            frames(int(std::ceil((away + 0.5f) / speed / physics().stepSeconds())) + 6);
            const Vec3 now = thing->transform().position();
            EXPECT_LT(glm::dot(rb->transform().position() - now, o.across), 0.0f)
                << "on the side it came from, at " << rb->transform().position().x << " "
                << rb->transform().position().y << " " << rb->transform().position().z;
            expectOneHit("thing", "ball");
            clear();
          }
        }
      }
    }
  }
}

TEST_F(SweepTest, AFastBallHittingARestingCanMovesItAndHitsItOnce) {
  // A can at rest, floating (nothing else to touch) or asleep on a table as cans wait on their
  // shelves, hit level through its middle from ahead and from the sides.
  for (bool asleep : {false, true}) {
    for (float speed : throwSpeeds()) {
      for (float angle : {0.0f, 25.0f, -50.0f}) {
        const Vec3 dir = tilted({0, 0, 1}, {1, 0, 0}, angle);
        for (float extra : {0.0f, 0.5f}) {
          SCOPED_TRACE(std::string(asleep ? "asleep on a table" : "floating") + ", at " +
                       std::to_string(int(speed)) + " m/s, " + std::to_string(int(angle)) +
                       " degrees to the side, from " + std::to_string(extra) + " of a step further");
          const Vec3 at{0, 1.2f, 3};
          if (asleep) {
            GameObject* table = object("table", {0, 0.95f, 3});
            table->addComponent<BoxCollider>()->setSize({1, 0.1f, 1});
            made.push_back(table);
          }
          GameObject* can = object("can", at);
          made.push_back(can);
          auto* shape = can->addComponent<CylinderCollider>();
          shape->setRadius(0.15f);
          shape->setHeight(0.4f);
          shape->setBounciness(0.4f);
          Rigidbody* canBody = can->addComponent<Rigidbody>();
          canBody->setMass(0.25f);
          canBody->setUseGravity(asleep);
          probe(can, "can");
          for (int i = 0; asleep && i < 300 && !canBody->IsSleeping(); ++i) frames(1);
          ASSERT_EQ(canBody->IsSleeping(), asleep);
          const Vec3 from = can->transform().position();
          const float away = 1.0f + extra * speed * physics().stepSeconds();
          Rigidbody* rb = throwBall(from - dir * away, dir * speed);
          made.push_back(&rb->gameObject());
          probe(&rb->gameObject(), "ball");
          frames(int(std::ceil(away / speed / physics().stepSeconds())) + 4);
          // Pushed on by a ball that keeps 4/5 of its speed at the least.
          EXPECT_GT(glm::dot(canBody->velocity(), dir), 0.8f * speed);
          EXPECT_LT(glm::dot(rb->transform().position() - can->transform().position(), dir), 0.0f)
              << "behind the can it pushes";
          expectOneHit("can", "ball");
          expectOneHit("ball", "can");
          clear();
        }
      }
    }
  }
}

TEST_F(SweepTest, ABallBouncesAsMuchAtFullSpeedAsSlowly) {
  // Everything elastic: a ball comes back off a wall at the speed it came, and knocks a can
  // (3/16 of its mass) on at 1.68 times its speed, whatever that speed. A sweep that pushed the
  // ball back within the step, as Bullet's own swept contacts do, would lose the bounce: the
  // can would leave at 1.4 times the ball's speed, and a ball at 35 m/s would come back off a
  // wall at a third of its speed.
  struct Case {
    const char* name;
    bool can;  // else a wall
    float wanted;  // of the throw speed: the wall's ball, or the can
  };
  for (Case c : {Case{"wall", false, 1.0f}, Case{"can", true, 2 * kBallMass / (kBallMass + 0.25f)}}) {
    for (float speed : {3.0f, 9.0f, 16.0f, 24.0f, 35.0f}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(speed)) + " m/s");
      GameObject* thing = object("thing", {0, 1, 3});
      made.push_back(thing);
      Rigidbody* canBody = nullptr;
      if (c.can) {
        auto* shape = thing->addComponent<CylinderCollider>();
        shape->setRadius(0.15f);
        shape->setHeight(0.4f);
        shape->setBounciness(1);
        canBody = thing->addComponent<Rigidbody>();
        canBody->setMass(0.25f);
        canBody->setUseGravity(false);
      } else {
        auto* box = thing->addComponent<BoxCollider>();
        box->setSize({28, 3.8f, 0.4f});
        box->setBounciness(1);
      }
      Rigidbody* rb = throwBall({0, 1, 0.3f}, {0, 0, speed}, 1);
      made.push_back(&rb->gameObject());
      frames(int(std::ceil(3 / speed / physics().stepSeconds())) + 3);
      const float got = c.can ? canBody->velocity().z : -rb->velocity().z;
      EXPECT_NEAR(got / speed, c.wanted, 0.06f);
      clear();
    }
  }
}

}  // namespace
}  // namespace tt::test
