// The aim preview on the shipped levels: its points are where the ball really is after each
// physics step once released with the same aim, up to the surface it first touches, and that
// surface is the one the real ball meets first.
#include "level_fixture.h"

#include "persistence/pref_keys.h"
#include "persistence/setting_keys.h"
#include "platform/storage/settings_file.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/path_guide.h"
#include "platform/ui/slider.h"

#include <string>
#include <vector>

namespace match_test {
namespace {

// Put on the thrown ball: its first new contact and the physics step that reported it.
class FirstTouch : public tt::Component {
 public:
  tt::Ref<tt::GameObject> other;
  long long step = -1;
  void OnCollisionEnter(const tt::Collision& c) override {
    if (step >= 0 || !c.gameObject) return;
    other = tt::Ref<tt::GameObject>(c.gameObject);
    step = gameObject().engine().subsystem<tt::PhysicsWorld>().stepCount();
  }
};

class AimPreviewTest : public LevelFixture {
 protected:
  tt::PhysicsWorld& world() { return engine.subsystem<tt::PhysicsWorld>(); }

  // A shipped level of scenes/build.json ("levels/level_01.json"), settled.
  void openShipped(const std::string& file) {
    tt::DataError err;
    ASSERT_TRUE(engine.scenes().loadBuildList(TINTOSS_SCENES_DIR "/build.json", err)) << err.str();
    int index = -1;
    for (size_t i = 0; i < engine.scenes().buildList().size(); ++i)
      if (engine.scenes().buildList()[i].path.ends_with(file)) index = int(i);
    ASSERT_GE(index, 0) << file;
    engine.scenes().loadScene(index);
    frames(60);  // the cans and the ball come to rest
    // The clean-up volume over the floor takes a ball away before it lands; here the balls
    // stay, so that one aimed at the floor is seen to touch it.
    if (tt::GameObject* cleaner = engine.find("Clean-up Volume")) cleaner->setActive(false);
  }

  tt::Vec2 screenOf(tt::Vec3 world) {
    const tt::Vec3 s = tt::Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  void pointer(tt::Vec2 at, bool held) {
    backend.input.pointerPresent = true;
    backend.input.pointer = at;
    backend.input.pointerHeld = held;
  }
  // Presses on the ready ball and drags to `to` (screen pixels), holding it there.
  void dragTo(tt::Vec2 to) {
    ball = readyBall();
    ASSERT_NE(ball, nullptr);
    pointer(screenOf(ball->transform().position()), true);
    frames(1);
    pointer(to, true);
    frames(2);
  }
  // Lets go where the pointer is and follows the thrown ball: its centre after each physics
  // step until the step that reports its first new contact (included).
  std::vector<tt::Vec3> releaseAndFollow() {
    FirstTouch* touch = ball->gameObject().addComponent<FirstTouch>();
    tt::Ref<tt::GameObject> b(&ball->gameObject());
    backend.input.pointerHeld = false;
    std::vector<tt::Vec3> flight;
    const tt::Vec3 start = b->transform().position();
    long long steps = world().stepCount();
    for (int f = 0; f < 400 && b && touch->step < 0; ++f) {
      frames(1);
      if (!b) break;
      EXPECT_LE(world().stepCount(), steps + 1) << "one step a frame at most";
      // A step run before the push went in (it waits for the first step after the release)
      // leaves the ball where it rests: the flight starts with the first one that moves it.
      const tt::Vec3 p = b->transform().position();
      if (world().stepCount() != steps && (!flight.empty() || glm::distance(p, start) > 1e-4f)) flight.push_back(p);
      steps = world().stepCount();
    }
    firstTouched = touch->other;
    touchStep = touch->step;
    return flight;
  }
  // The object the preview's last segment runs into.
  tt::GameObject* previewTarget(const std::vector<tt::Vec3>& path) {
    const size_t n = path.size();
    tt::RaycastHit hit;
    const tt::Vec3 from = path[n - 2], to = from + (path[n - 1] - from) * 1.5f + tt::Vec3(0, 0, 1e-3f);
    if (!world().sphereCast(from, to, 0.17f, hit, ball->myRb.get())) return nullptr;
    return hit.gameObject;
  }
  tt::Vec3 canAt(int k) {
    std::vector<tt::Vec3> cans;
    engine.forEach<tt::Rigidbody>([&](tt::Rigidbody& r) {
      if (r.gameObject().compareTag("cane")) cans.push_back(r.transform().position());
    });
    EXPECT_GT(int(cans.size()), k);
    return cans.empty() ? tt::Vec3(0) : cans[size_t(k) % cans.size()];
  }

  ballThrow* ball = nullptr;
  tt::Ref<tt::GameObject> firstTouched;
  long long touchStep = -1;
};

TEST_F(AimPreviewTest, ThePathIsTheRealFlightUpToTheFirstSurfaceAtEverySpeed) {
  struct Case {
    const char* level;
    int can;       // aimed over this can (in the level's order)
    tt::Vec2 off;  // ... shifted by these pixels
    float speed;
  } cases[] = {
      {"levels/level_01.json", 0, {0, 0}, 1.0f},      // slow: sideways one lower, falls short
      {"levels/level_01.json", 0, {0, 0}, 1.5f},      // the lower band's edge
      {"levels/level_01.json", 2, {0, 0}, 2.0f},      // the middle band, on a can
      {"levels/level_01.json", 1, {40, 60}, 3.0f},    // the upper band's edge, over the cans
      {"levels/level_01.json", 3, {-30, 0}, 3.5f},    // hard: x doubled, more lift
      {"levels/level_01.json", 0, {80, -40}, 4.0f},
      {"levels/level_20.json", 0, {0, 0}, 2.0f},      // a far shelf
      {"levels/level_20.json", 1, {0, 20}, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " speed " << c.speed);
    openShipped(c.level);
    gm().speedSlider->setValue(c.speed);
    frames(1);
    ASSERT_FLOAT_EQ(gm().SpeedSliderValue, c.speed);
    dragTo(screenOf(canAt(c.can)) + c.off);
    const std::vector<tt::Vec3> path = ball->aimPath;
    ASSERT_GE(path.size(), 3u);
    ASSERT_TRUE(ball->aimHits) << "ends on a surface";
    EXPECT_LT(glm::distance(path[0], ball->transform().position()), 1e-6f) << "starts at the ball";
    tt::GameObject* target = previewTarget(path);
    ASSERT_NE(target, nullptr);

    const std::vector<tt::Vec3> flight = releaseAndFollow();
    ASSERT_TRUE(firstTouched) << "the real ball touched nothing; " << flight.size() << " steps followed, path of "
                              << path.size() << " ending at " << path.back().x << " " << path.back().y << " "
                              << path.back().z << " on " << target->name;
    // path[k] is the centre after k steps; the last point is the centre at contact, in the
    // step after the last whole one. The real ball flies freely until the step that touches.
    const size_t whole = path.size() - 2;
    ASSERT_GE(flight.size(), whole);
    for (size_t k = 1; k <= whole && k < flight.size(); ++k)
      ASSERT_LT(glm::distance(path[k], flight[k - 1]), 0.01f) << "step " << k;
    // Bullet finds the overlap at the start of the step after the one that made it.
    EXPECT_GE(flight.size(), whole + 1) << "touches no sooner than the path ends";
    EXPECT_LE(flight.size(), whole + 2) << "and is told of it by the next step";
    EXPECT_EQ(firstTouched.get(), target) << "first touched " << firstTouched->name << ", the path ends on "
                                          << target->name;
  }
}

TEST_F(AimPreviewTest, ThePathEndsOnTheSurfaceFacingTheBall) {
  openShipped("levels/level_01.json");
  gm().speedSlider->setValue(2);
  dragTo(screenOf(canAt(0)));
  const std::vector<tt::Vec3> path = ball->aimPath;
  ASSERT_TRUE(ball->aimHits);
  const tt::Vec3 centre = path.back(), in = path.back() - path[path.size() - 2];
  EXPECT_NEAR(glm::distance(centre, ball->aimHitPoint), 0.17f, 0.01f) << "the ball's surface meets it";
  EXPECT_LT(glm::dot(ball->aimHitNormal, in), 0) << "the normal faces the coming ball";
  // What is drawn is what is predicted: the guide on the ball follows the path to its ring.
  const auto* guide = ball->gameObject().getComponent<tt::PathGuide>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->points, path);
  EXPECT_TRUE(guide->ring);
  EXPECT_EQ(guide->ringCenter, ball->aimHitPoint);
  // A faster setting while held: the next drag frame refreshes the path.
  gm().speedSlider->setValue(4);
  frames(1);
  EXPECT_NE(ball->aimPath, path) << "moves with the speed setting";
  EXPECT_EQ(guide->points, ball->aimPath);
}

TEST_F(AimPreviewTest, NoPathOnTheBallWithTheSettingOffOrOnceLetGo) {
  struct Case {
    const char* what;
    bool onBall;
    int setting;  // aimPreview in the settings file; -1: not there
    int pref;     // the integer preference an older build kept it in; -1: not set
    bool shown;
  } cases[] = {
      {"dragged off the ball", false, -1, -1, true},
      {"held on the ball", true, -1, -1, false},
      {"setting off", false, 0, -1, false},
      {"setting on", false, 1, -1, true},
      {"an older build's preference off, no setting yet", false, -1, 0, false},
      {"the setting over an older preference", false, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pref >= 0) tt::Prefs::setInt(PrefKey::aimPreview, c.pref);
    else tt::Prefs::deleteKey(PrefKey::aimPreview);
    std::filesystem::remove(tt::Settings::filePath());
    tt::Settings::reload();
    if (c.setting >= 0) tt::Settings::set(SettingKey::aimPreview, c.setting);
    openShipped("levels/level_01.json");
    ballThrow* b = readyBall();
    ASSERT_NE(b, nullptr);
    const tt::Vec2 onIt = screenOf(b->transform().position());
    dragTo(c.onBall ? onIt + tt::Vec2(3, 4) : screenOf(canAt(0)));
    EXPECT_EQ(!ball->aimPath.empty(), c.shown);
    const auto* guide = ball->gameObject().getComponent<tt::PathGuide>();
    EXPECT_EQ(guide && !guide->empty(), c.shown);
    // Let go: the path goes; a release on the ball keeps it ready, any other throws it.
    backend.input.pointerHeld = false;
    frames(1);
    EXPECT_TRUE(ball->aimPath.empty());
    EXPECT_TRUE(!guide || guide->empty());
    EXPECT_EQ(ball->canThrow, c.onBall);
  }
}

}  // namespace
}  // namespace match_test
