// What a level gives back on its hits, in the real level prefabs with a small table of cans: the
// cans-left counter and the dimmed cans against the tracker's own count, the score numbers, the
// last can's slow-down (game time only: the next ball still comes a second of real time after
// the throw), the bomb's nudge of the drawn view (never of the aim), and the cans' clatter, as
// loud as the impact and never more than a few voices at once.
#include "../match/level_fixture.h"

#include "level_objects/can.h"
#include "level_objects/hit_feedback.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "platform/time/time.h"

#include <cmath>

namespace match_test {
namespace {

using FeedbackTest = LevelFixture;

// One can of the levels' make (0.3 m wide, 0.4 m tall), `lying` on its side.
std::string canJson(const std::string& name, float x, float y, float z, bool lying = false) {
  return R"({ "name": ")" + name + R"(", "tag": "cane", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + ", " + std::to_string(z) + R"(], "rotation": [0, 0, )" + (lying ? "90" : "0") +
         R"(], "scale": [0.3, 0.2, 0.3], "components": [
           { "type": "MeshRenderer", "mesh": "cylinder", "color": "#8e5bd6" },
           { "type": "Rigidbody", "mass": 0.25, "angularDrag": 0.2 },
           { "type": "CylinderCollider", "friction": 0.5 }, { "type": "can" } ] })";
}

// A table whose top is at 1 m, 3 m in front of the throw spot.
const std::string kTable = R"({ "name": "Table", "tag": "wall", "position": [0, 0.95, 3], "scale": [2.4, 0.1, 0.7],
    "components": [ { "type": "BoxCollider" } ] })";

std::string totalCan(int n) {
  return R"({ "on": "@tracker", "type": "playerHealth", "totalCan": )" + std::to_string(n) + " }";
}

HitFeedback& feedback() { return *HitFeedback::instance; }

tt::GameObject* find(tt::Engine& e, const std::string& name) { return e.find(name); }

TEST_F(FeedbackTest, TheCounterAndTheDimmedCansFollowTheTrackersCount) {
  open({.extra = kTable + ", " + canJson("Standing", -0.6f, 1.2f, 3) + ", " + canJson("Lying", 0, 1.15f, 3, true) +
                 ", " + canJson("Falling", 0.6f, 1.2f, 3) + ", " + canJson("Second Lying", 0.3f, 1.15f, 3, true),
        .overrides = totalCan(3)});
  ASSERT_TRUE(HitFeedback::instance) << "the clean-up volume brings the level's feedback";
  ASSERT_TRUE(feedback().cansLeftText);
  auto shown = [&] { return feedback().cansLeftText->text; };
  auto left = [&] { return health().totalCan - health().canCount; };
  EXPECT_EQ(shown(), "CANS LEFT: 3");

  run(1.0);
  auto* standing = find(engine, "Standing")->getComponent<can>();
  auto* lying = find(engine, "Lying")->getComponent<can>();
  EXPECT_FALSE(standing->dimmed) << "upright, it can still be knocked off as it stands";
  EXPECT_TRUE(lying->dimmed) << "lying still where it counts for nothing";
  const tt::Color lit = find(engine, "Standing")->getComponent<tt::MeshRenderer>()->color;
  const tt::Color dim = find(engine, "Lying")->getComponent<tt::MeshRenderer>()->color;
  EXPECT_NEAR(dim.r, can::kDimmed * lit.r, 0.01f);
  EXPECT_EQ(dim.a, lit.a) << "dimmed, not see-through";
  EXPECT_EQ(health().canCount, 0) << "a can lying on the table is not counted";
  EXPECT_EQ(shown(), "CANS LEFT: 3");

  // One can off the table: the tracker counts it, the counter follows, its point rises.
  find(engine, "Falling")->getComponent<tt::Rigidbody>()->setVelocity(tt::Vec3(3, 1, 0));
  for (int i = 0; i < 120 && health().canCount == 0; ++i) frames(1);
  ASSERT_EQ(health().canCount, 1);
  EXPECT_EQ(feedback().popsShowing(), 1) << "its score number";
  frames(1);
  EXPECT_EQ(shown(), "CANS LEFT: " + std::to_string(left()));
  EXPECT_EQ(feedback().cansLeft, 2);

  // Rolled off, the lying can brightens as it moves and counts as it lands.
  find(engine, "Lying")->getComponent<tt::Rigidbody>()->setVelocity(tt::Vec3(0, 1, -3));
  frames(2);
  EXPECT_FALSE(lying->dimmed);
  for (int i = 0; i < 120 && health().canCount == 1; ++i) frames(1);
  frames(1);
  EXPECT_EQ(health().canCount, 2);
  EXPECT_EQ(shown(), "CANS LEFT: 1");
  run(1.0);
  EXPECT_EQ(feedback().popsShowing(), 0) << "the numbers fade out within a second";
}

TEST_F(FeedbackTest, TheLastCanSlowsGameTimeButNotTheWinOrTheRealTimeWaits) {
  open({.extra = kTable + ", " + canJson("Last", 0, 1.2f, 3), .overrides = totalCan(1)});
  run(0.5);
  ASSERT_EQ(tt::Time::timeScale(), 1.0f);
  release();  // the next ball comes a second of real time later, slow-down or not
  const double thrown = engine.clock.realtimeSinceStartup;
  find(engine, "Last")->transform().setPosition(tt::Vec3(0, 0.25f, 2));
  frames(2);
  ASSERT_FALSE(health().flag) << "won at once";
  EXPECT_FALSE(gm().flag) << "the win panel is up at once";
  run(0.2);
  EXPECT_TRUE(feedback().slowingDown());
  EXPECT_LT(tt::Time::timeScale(), 0.5f);
  EXPECT_GE(tt::Time::timeScale(), HitFeedback::kSlowest);
  // The spawner hands the next ball out on its real-time wait.
  const int before = spawner().ballCount;
  while (spawner().ballCount == before && engine.clock.realtimeSinceStartup < thrown + 2) frames(1);
  EXPECT_NEAR(engine.clock.realtimeSinceStartup - thrown, 1.0, 0.05);
  run(HitFeedback::kSlowSeconds);
  EXPECT_FALSE(feedback().slowingDown());
  EXPECT_EQ(tt::Time::timeScale(), 1.0f) << "back to full speed";
}

TEST_F(FeedbackTest, ABombNudgesTheDrawnViewAndNeverTheAim) {
  open({.extra = kTable + ", " + canJson("Can", 0.6f, 1.2f, 3)});
  tt::Camera* cam = tt::Camera::main();
  ASSERT_NE(cam, nullptr);
  const tt::Vec3 target(0, 1.2f, 3);
  const tt::Vec3 aimBefore = cam->worldToScreenPoint(target);
  tt::SceneDesc still;
  ASSERT_TRUE(tt::collectScene(engine, cam, still));
  feedback().bomb(tt::Vec3(0, 1.2f, 3));
  frames(3);
  EXPECT_GT(glm::length(cam->shake), 0.005f);
  tt::SceneDesc shaken;
  ASSERT_TRUE(tt::collectScene(engine, cam, shaken));
  EXPECT_NE(shaken.view, still.view) << "the picture moves";
  EXPECT_EQ(cam->worldToScreenPoint(target), aimBefore) << "the aim and the picking do not";
  // The bigger blast: smoke and a flash besides the bomb's own burst.
  size_t particles = 0;
  engine.forEach<tt::ParticleSystem>([&](tt::ParticleSystem& p) { particles += p.particles().size(); });
  EXPECT_GT(particles, 40u);
  run(HitFeedback::kShakeSeconds + 0.1);
  EXPECT_EQ(cam->shake, tt::Vec3(0));
  ASSERT_TRUE(tt::collectScene(engine, cam, shaken));
  EXPECT_EQ(shaken.view, still.view);
}

// The loudest sample of the mix over the next half second.
float loudestFor(LevelFixture& f, tt::AudioSystem& audio, double seconds) {
  audio.clearCaptured();
  f.run(seconds);
  float m = 0;
  for (float v : audio.captured()) m = std::max(m, std::abs(v));
  return m;
}

TEST_F(FeedbackTest, AClatterIsAsLoudAsItsImpactAndAPileOfThemTakesAFewVoices) {
  // The impact's loudness grows with the closing speed, from silence under the floor to full.
  float last = -1;
  for (float speed : {0.0f, AudioManager::kImpactFloor, 1.0f, 2.0f, 4.0f, AudioManager::kImpactFull}) {
    const float v = AudioManager::impactVolume(speed);
    EXPECT_GE(v, last) << speed;
    EXPECT_LE(v, 1.0f);
    last = v;
  }
  EXPECT_EQ(AudioManager::impactVolume(AudioManager::kImpactFloor), 0.0f);
  EXPECT_EQ(AudioManager::impactVolume(AudioManager::kImpactFull + 5), 1.0f);
  EXPECT_EQ(AudioManager::impactVolume(std::nanf("")), 0.0f);

  // Cans dropped on the table from higher and higher: each lands louder than the one before.
  open({.extra = kTable});
  AudioManager::Instance->setMusicVolume(0);  // the mix holds the landings alone
  run(0.5);
  tt::AudioSystem& audio = engine.subsystem<tt::AudioSystem>();
  float previous = 0;
  int n = 0;
  for (float height : {0.15f, 0.6f, 1.8f}) {
    SCOPED_TRACE(height);
    const std::string name = "Drop " + std::to_string(n++);
    tt::GameObject* g = engine.createObject(name);
    g->tag = "cane";
    g->transform().setPosition(tt::Vec3(-0.8f + 0.8f * static_cast<float>(n), 1.2f + height, 3));
    g->transform().setLocalScale(tt::Vec3(0.3f, 0.2f, 0.3f));
    g->addComponent<tt::Rigidbody>()->setMass(0.25f);
    g->addComponent<tt::CylinderCollider>();
    g->addComponent<can>();
    const float loudest = loudestFor(*this, audio, 1.0);
    EXPECT_GT(loudest, previous * 1.15f) << "the landing from higher up is louder";
    previous = loudest;
  }
  EXPECT_GT(previous, 0.1f);

  // A dozen cans landing in the same step sound no more than the pool's voices.
  run(1.0);
  const int before = voices();
  for (int i = 0; i < 12; ++i) {
    tt::GameObject* g = engine.createObject("Pile " + std::to_string(i));
    g->tag = "cane";
    g->transform().setPosition(tt::Vec3(-1.1f + 0.2f * static_cast<float>(i), 1.8f, 3));
    g->transform().setLocalScale(tt::Vec3(0.15f, 0.2f, 0.15f));
    g->addComponent<tt::Rigidbody>()->setMass(0.25f);
    g->addComponent<tt::CylinderCollider>();
    g->addComponent<can>();
  }
  int most = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    most = std::max(most, voices() - before);
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, AudioManager::kMaxImpactVoices);
  AudioManager::Instance->setMusicVolume(1);
}

}  // namespace
}  // namespace match_test
