// Particle bursts: the count emitted, everything gone after the longest lifetime, frozen while
// the game is paused, and an effect that removes its own object when it is done.
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem* blast(bool destroyWhenDone) {
    GameObject* g = engine.createObject("Blast");
    g->transform().setPosition({0, 1, 0});
    auto* ps = g->addComponent<ParticleSystem>();
    ps->burstCount = 25;
    ps->lifetime = 0.5f;
    ps->lifetimeJitter = 0.2f;
    ps->destroyWhenDone = destroyWhenDone;
    return ps;
  }
  Engine engine;
  HeadlessBackend backend{1.0 / 60.0};
  FrameLoop loop{engine, backend};
};

TEST_F(ParticleTest, ABurstEmitsItsCountAndIsGoneAfterTheLongestLifetime) {
  ParticleSystem* ps = blast(false);
  loop.frame();
  EXPECT_EQ(ps->particles().size(), 25u);
  // They fade out: the colour's alpha falls with age, and they move away from the centre.
  for (int i = 0; i < 18; ++i) loop.frame();  // 0.3 s
  ASSERT_FALSE(ps->particles().empty());
  for (auto& p : ps->particles()) {
    EXPECT_LT(ps->colorOf(p).a, ps->startColor.a);
    EXPECT_GT(glm::distance(p.position, Vec3(0, 1, 0)), 0.05f);
  }
  for (int i = 0; i < 30; ++i) loop.frame();  // past 0.5 s * 1.2
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, PauseFreezesTheEffect) {
  ParticleSystem* ps = blast(false);
  loop.frame();
  const Vec3 before = ps->particles()[0].position;
  engine.clock.timeScale = 0;
  for (int i = 0; i < 120; ++i) loop.frame();
  ASSERT_EQ(ps->particles().size(), 25u);
  EXPECT_EQ(ps->particles()[0].position, before);
}

TEST_F(ParticleTest, AnEffectThatIsDoneRemovesItsObjectAndIsNoLongerDrawn) {
  ParticleSystem* ps = blast(true);
  Ref<GameObject> obj(&ps->gameObject());
  GameObject* cam = engine.createObject("Camera");
  cam->addComponent<Camera>();
  cam->transform().setPosition({0, 1, -5});
  loop.frame();
  SceneDesc scene;
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  EXPECT_EQ(scene.particles.size(), 25u);
  for (int i = 0; i < 60 && obj; ++i) loop.frame();
  EXPECT_FALSE(obj) << "the blast's object should be destroyed once its particles are gone";
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  EXPECT_TRUE(scene.particles.empty());
}

TEST_F(ParticleTest, SwitchedOffRenderersAreNotDrawn) {
  GameObject* cam = engine.createObject("Camera");
  cam->addComponent<Camera>();
  GameObject* bomb = engine.createObject("Bomb");
  auto* body = bomb->addComponent<MeshRenderer>();
  body->mesh = "cylinder";
  auto* band = bomb->addComponent<MeshRenderer>();
  SceneDesc scene;
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  EXPECT_EQ(scene.items.size(), 2u);
  body->setEnabled(false);  // the bomb hides its renderers when it explodes
  band->setEnabled(false);
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  EXPECT_TRUE(scene.items.empty());
  // An unknown mesh name is reported and drawn as nothing rather than crashing.
  band->setEnabled(true);
  band->mesh = "teapot";
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  EXPECT_TRUE(scene.items.empty());
}

}  // namespace
}  // namespace tt
