// The timed game's controller: the countdown and its end, when cans are released and how, and
// what the time-over decides about the best.
#include "persistence/pref_keys.h"
#include "services/gp_resorse.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "timed_fixture.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using timed_test::Timed;
using timed_test::TimedScene;

// A path that cannot be opened reads as an empty string, so a case that starts with no save file
// still has something to compare before and after the game.
std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Timed, CountdownRunsFromTheLimitToZeroAndThePanelComesAfterTheLastWholeSecond) {
  build(60);
  frame();
  EXPECT_EQ(timeText->text, "60") << "first frame";
  EXPECT_EQ(hitWall->text, "0") << "the live counter shows 0 from the first frame";

  // What each frame shows, by the game time of the frame.
  std::map<double, std::string> shown;
  // Below zero means the panel has not been seen yet; the test on it keeps only the first frame
  // that shows the panel.
  double panelAt = -1;
  while (now() < 62) {
    frame();
    if (panel->activeSelf() && panelAt < 0) panelAt = now();
    // Sampled only while the countdown runs, so the last key in the map is the last frame before
    // time-out.
    if (manager->Flag) shown[now()] = timeText->text;
  }
  struct Span {
    double from, to;  // game time, s: [from, to)
    const char* text;
  };
  // The text is the limit less the whole seconds gone, in two digits: at 55.5 s it is 60 - 55 =
  // 05. From 60 s it reads 00 for one more second before the panel comes.
  const Span spans[] = {{0, 1, "60"}, {1, 2, "59"}, {50, 51, "10"}, {55, 56, "05"},
                        {59, 60, "01"}, {60, 61, "00"}};
  for (const Span& span : spans)
    for (auto it = shown.lower_bound(span.from); it != shown.end() && it->first < span.to; ++it)
      EXPECT_EQ(it->second, span.text) << "at " << it->first << " s";
  // 60.875, the last 1/8 s frame before 61. Comparing doubles exactly works here because sums of
  // 1/8 have no rounding.
  EXPECT_EQ(shown.rbegin()->first, 61 - 0.125) << "the countdown runs through the 61st second's start";
  EXPECT_EQ(panelAt, 61) << "the panel comes on the first frame at or after 61 s";
  EXPECT_EQ(manager->second, 61);
  EXPECT_FALSE(manager->Flag);
  EXPECT_EQ(timeText->text, "00") << "the countdown stands at 00 after time-out";
}

TEST_F(Timed, CansComeOnePerIntervalFromTheFirstFrameAndStopWhenZeroShows) {
  build(60, 1.5f);
  frame();
  // The first frame's start-up sees the clock of the scene's load, before the frame's step.
  const double start = manager->releaseTime - 1.5;
  struct Release {
    double at;
    std::string countdown;
  };
  std::vector<Release> releases;
  int before = 0;
  while (now() < 64) {
    frame();
    const int n = released();
    ASSERT_LE(n - before, 1) << "more than one can in the frame at " << now();
    if (n > before) releases.push_back({now(), timeText->text});
    before = n;
  }
  ASSERT_FALSE(releases.empty());
  // Due strictly after start + 1.5: the first frame past it.
  EXPECT_EQ(releases.front().at, start + 1.5 + 0.125);
  for (size_t i = 1; i < releases.size(); ++i) {
    const double gap = releases[i].at - releases[i - 1].at;
    // Due strictly after 1.5 s on the steps' clock, seen on the frames of 1/8 s.
    EXPECT_GE(gap, 1.5) << "release " << i;
    EXPECT_LE(gap, 1.5 + 0.125) << "release " << i << " waited more than a frame past due";
  }
  for (const Release& r : releases) {
    EXPECT_LT(r.at, 60) << "a can released while " << r.countdown << " shows";
    EXPECT_NE(r.countdown, "00");
  }
  EXPECT_GT(releases.back().at, 60 - 1.5 - 0.125) << "releases go on until the last second";
}

TEST_F(Timed, ALongFrameReleasesOneCanNotOneForEveryIntervalItCovers) {
  build(60, 0.5f);
  while (released() < 1) frame();
  backend.setFrameStep(4.0);  // eight intervals in one frame
  frame();
  EXPECT_LE(released(), 2);
  // Then a full interval after the step that released the last, on the steps' clock.
  backend.setFrameStep(0.02);
  std::vector<double> at;
  while (released() < 4) {
    const int before = released();
    frame();
    ASSERT_LE(released() - before, 1);
    if (released() > before) at.push_back(now());
  }
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.52, 1e-6) << "release " << i;
}

TEST_F(Timed, TheReleaseRangeSpansTheCameraViewAtTheFarDepth) {
  build();
  // A value that differs from the expected 8, so the check below can pass only if the controller
  // sets the field itself.
  manager->randomMinZ = 1;  // replaced on the first frame
  frame();
  // Camera at the origin looking along +z: the view's half width at depth d.
  const double d = 14;
  // Half the vertical angle is 30 degrees and the depth is the fixture's randomMaxZ: 14 * 0.5774 =
  // 8.08 half height, times 1280/720 gives 14.37 half width. Cans keep half a unit inside each
  // edge, so the range is about -13.87 to 13.87.
  const double halfWidth = d * std::tan(30 * M_PI / 180) * 1280.0 / 720.0;
  EXPECT_NEAR(manager->randomMaxX, halfWidth - 0.5, 1e-3);
  EXPECT_NEAR(manager->randomMinX, -(halfWidth - 0.5), 1e-3);
  EXPECT_EQ(manager->randomMinZ, 8);
}

// With a fixed seed a release is exactly these draws, in this order: x, z, template, turn,
// velocity x, velocity y, torque.
TEST_F(Timed, EachReleaseFollowsTheSevenDrawsInOrder) {
  engine.random.seed(42);
  tt::Random reference(42);
  build(60, 0.25f);
  // A can is released in a fixed step, before its physics: with one step a frame and no gravity
  // it is seen one step after its release, moved by its velocity alone.
  backend.setFrameStep(0.02);
  engine.subsystem<tt::PhysicsWorld>().setGravity({0, 0, 0});
  frame();
  bool sawBorrowedTurn = false;
  for (int i = 0; i < 8; ++i) {
    tt::GameObject* previous = manager->canObj.get();
    while (manager->canObj.get() == previous) frame();
    const float x = reference.range(manager->randomMinX, manager->randomMaxX);
    const float z = reference.range(manager->randomMinZ, manager->randomMaxZ);
    const int k = reference.range(0, 3);
    const int r = reference.range(0, 3);
    const float vx = reference.range(manager->adforchMinX, manager->adforchMaxX);
    const float vy = reference.range(manager->adforchMinY, manager->adforchMaxY);
    const float ty = reference.range(manager->adforchMinY, manager->adforchMaxY);

    tt::GameObject* can = manager->canObj.get();
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(manager->randomPos, tt::Vec3(x, manager->positionY, z)) << "release " << i;
    auto* rb = can->getComponent<tt::Rigidbody>();
    EXPECT_LT(glm::distance(can->transform().position(), manager->randomPos + rb->velocity() * 0.02f), 1e-5f)
        << "release " << i;
    EXPECT_EQ(can->name, templates[k]->name) << "release " << i;
    const tt::Quat turn = can->transform().rotation(), expected = templates[r]->transform().rotation();
    const float turnedSince = glm::length(rb->angularVelocity()) * 0.02f;  // its one step of spin
    EXPECT_LE(glm::angle(glm::inverse(expected) * turn), turnedSince + 1e-3f)
        << "release " << i << " turned as template " << r;
    sawBorrowedTurn |= k != r;
    EXPECT_LT(glm::distance(rb->velocity(), tt::Vec3(vx, vy, 0)), 1e-5f) << "release " << i;
    const tt::Vec3 spin = rb->angularVelocity();  // after the one step of its torque

    // A twin given the same torque by hand spins the same after the next step.
    tt::GameObject* twin = engine.instantiate(*templates[k], {50, 0, 50}, can->transform().rotation());
    twin->getComponent<tt::Rigidbody>()->AddTorque({0, ty, 0});
    frame();
    EXPECT_GT(std::abs(spin.y), 0) << "release " << i;
    EXPECT_NEAR(glm::length(spin - twin->getComponent<tt::Rigidbody>()->angularVelocity()), 0, 1e-4)
        << "release " << i;
    engine.destroy(twin);
  }
  EXPECT_TRUE(sawBorrowedTurn) << "the seed should show a can turned as another template";
}

// Time-out: what the panel says, what is stored and what the new-record banner will read.
TEST(TimedGame, TimeOutDecidesTheBestOnlyOnAStrictlyHigherCount) {
  struct Case {
    const char* what;
    int savedBest;  // -1: no save file yet (the first timed game)
    int hits;
    bool newBest;
    const char* bestText;
  };
  const Case cases[] = {
      {"first game, some hits", -1, 3, true, "Best: 3"},
      {"first game, no hit", -1, 0, false, "Best: 0"},
      {"a tie", 5, 5, false, "Best: 5"},
      {"below the best", 5, 2, false, "Best: 5"},
      {"above the best", 5, 7, true, "Best: 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, with an emptied data folder, so no best or preference carries
    // over from the case before.
    TimedScene s;
    if (c.savedBest >= 0) {
      SaveData::instance->data.TimeModeHighScores = c.savedBest;
      SaveData::instance->Save();
    }
    // Set to the opposite of the expected answer, so a time-out that leaves the preference alone
    // fails, also when there is no new best.
    tt::Prefs::setInt(PrefKey::isHighScore, c.newBest ? 0 : 1);  // the last game's answer
    const std::string fileBefore = fileBytes(s.folder.saveFile());
    s.build(1);
    s.frame();
    for (int i = 0; i < c.hits; ++i) s.manager->canHitCount();
    // A limit of 1 brings the panel at 2 s, one second after 00 first shows. This stops one frame
    // short, at 1.875 s, so the next frame alone must do all that follows.
    s.runTo(2 - 0.125);
    ASSERT_FALSE(s.panel->activeSelf());
    EXPECT_EQ(s.soundFx->playingCount(), 0);
    s.frame();
    ASSERT_TRUE(s.panel->activeSelf());

    EXPECT_EQ(s.hitText->text, std::to_string(c.hits));
    EXPECT_EQ(s.bestText->text, c.bestText);
    EXPECT_EQ(tt::Prefs::getInt(PrefKey::isHighScore, -1), c.newBest ? 1 : 0);
    EXPECT_EQ(s.soundFx->playingCount(), 1) << "applause";
    // With 5 saved and 7 hits the preference still reads 5 while the save already holds 7.
    EXPECT_EQ(tt::Prefs::getInt(PrefKey::highScore2, -1), std::max(c.savedBest, 0))
        << "the mirror catches up only at the next start";
    if (c.newBest) {
      ASSERT_EQ(s.leaderboardPosts.size(), 1u);
      EXPECT_EQ(s.leaderboardPosts[0].first, c.hits);
      EXPECT_EQ(s.leaderboardPosts[0].second, GPResorse::leaderboard_survive_mode);
      // Reads the save back from disk, so the check is on what was written and not on the value in
      // memory.
      SaveData::instance->Load();
      EXPECT_EQ(SaveData::instance->data.TimeModeHighScores, c.hits) << "saved at once";
    } else {
      EXPECT_EQ(fileBytes(s.folder.saveFile()), fileBefore) << "nothing written";
      EXPECT_TRUE(s.leaderboardPosts.empty()) << "nothing posted";
    }
  }
}

TEST_F(Timed, ThePanelPopsInOverASecondAndTheGameKeepsRunning) {
  build(1);
  // Two things animate: the panel's own image fades in to 0.7 while its first child grows from
  // nothing to full size.
  tt::GameObject* content = &panel->transform().child(0)->gameObject();
  runTo(2);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->getComponent<tt::Image>()->opacity(), 0);
  EXPECT_EQ(content->transform().localScale(), tt::Vec3(0));
  runTo(3);
  EXPECT_FLOAT_EQ(panel->getComponent<tt::Image>()->opacity(), 0.7f);
  EXPECT_EQ(content->transform().localScale(), tt::Vec3(1));
  EXPECT_EQ(tt::Time::timeScale(), 1) << "time-out does not pause";
}

TEST_F(Timed, AHitAfterTimeOutCountsOnTheWallButNotInTheResult) {
  // A best equal to the one hit made in time gives a tie. If the late hits were counted in the
  // result, 3 would beat 1 and the flag, the save and the posts below would all change.
  SaveData::instance->data.TimeModeHighScores = 1;
  SaveData::instance->Save();
  build(1);
  frame();
  manager->canHitCount();
  runTo(2);
  ASSERT_TRUE(panel->activeSelf());
  // A ball still in flight lands on a can.
  tt::GameObject* can = engine.instantiate(*templates[0], {0, 0, 30}, tt::kIdentity);
  // Kinematic, so the can stays in place under the ball instead of falling away from it.
  can->getComponent<tt::Rigidbody>()->setIsKinematic(true);
  tt::GameObject* ball = engine.createObject("Ball");
  ball->tag = "Player";
  ball->transform().setPosition({0, 1, 30});
  ball->addComponent<tt::SphereCollider>()->setRadius(0.2f);
  ball->addComponent<tt::Rigidbody>();
  runTo(now() + 1);
  manager->canHitCount();
  // One hit before time-out, one from the ball's landing and one from the direct call. Only the
  // landing adds to the ordinary score, since canHitCount alone does not touch it.
  EXPECT_EQ(manager->canHit, 3);
  EXPECT_EQ(hitWall->text, "3");
  EXPECT_EQ(tracker->scoreCount, 1) << "the landing's point on the ordinary score";
  EXPECT_EQ(hitText->text, "1");
  EXPECT_EQ(bestText->text, "Best: 1");
  EXPECT_EQ(tt::Prefs::getInt(PrefKey::isHighScore, -1), 0);
  SaveData::instance->Load();
  EXPECT_EQ(SaveData::instance->data.TimeModeHighScores, 1);
  EXPECT_TRUE(leaderboardPosts.empty());
}

}  // namespace
