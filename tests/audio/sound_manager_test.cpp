// SoundManager through the loopback device: the random pitch that stays, the random choice,
// clips added at run time, and no sound switch of its own.
#include "audio/sound_manager.h"
#include "audio_fixture.h"
#include "platform/audio/audio_listener.h"

#include <map>

namespace {

using audio_test::markedClip;
using audio_test::sineClip;

constexpr size_t kFrameSamples = 735;

struct Sounds : audio_test::AudioFixture {
  // Each clip a different constant level, so the level of a frame's first sample says which played.
  tt::AudioClipRef a = markedClip("a", 500, 0.1f, 0.1f);
  tt::AudioClipRef b = markedClip("b", 500, 0.2f, 0.2f);
  tt::AudioClipRef c = markedClip("c", 500, 0.3f, 0.3f);
  SoundManager* manager = nullptr;
  tt::AudioSource* src = nullptr;

  Sounds() {
    tt::GameObject* o = engine.createDormant("Sounds");
    src = o->addComponent<tt::AudioSource>();
    manager = o->addComponent<SoundManager>();
    manager->SoundFiles = {a, b};
    engine.makeLive(*o);
  }
  // The level of what started in the last frame: 0.1 for a, 0.2 for b, 0.3 for c, 0 for none.
  float lastStart() const { return out()[out().size() - kFrameSamples]; }
};

TEST_F(Sounds, ARandomPitchStaysForTheNextCallWithoutPitchChange) {
  const tt::AudioClipRef longClip = sineClip("long", 8820, 440);  // 0.2 s
  manager->IntialiseClips({longClip});
  manager->PlaySound("long", true);
  const float pitch = src->pitch;
  EXPECT_GE(pitch, 0.8f);
  EXPECT_LE(pitch, 1.2f);
  for (int i = 0; i < 30; ++i) frame();
  src->stop();
  audio.clearCaptured();

  manager->PlaySound("long", false);
  EXPECT_EQ(src->pitch, pitch);
  for (int i = 0; i < 30; ++i) frame();
  size_t last = 0;
  for (size_t i = 0; i < out().size(); ++i)
    if (out()[i] != 0.0f) last = i + 1;
  EXPECT_NEAR(static_cast<double>(last), 8820.0 / pitch, 20) << "played at that pitch";

  // Over many calls the pitch covers its range and never leaves it.
  float lo = 2, hi = 0;
  for (int i = 0; i < 400; ++i) {
    manager->PlayRandomSound({"a"}, true);
    lo = std::min(lo, src->pitch);
    hi = std::max(hi, src->pitch);
    src->stop();
  }
  EXPECT_GE(lo, 0.8f);
  EXPECT_LT(lo, 0.82f);
  EXPECT_LE(hi, 1.2f);
  EXPECT_GT(hi, 1.18f);
}

TEST_F(Sounds, PlayRandomSoundPicksEachNameAboutEquallyOften) {
  manager->IntialiseClips({c});
  std::map<int, int> picks;  // level in tenths -> count
  for (int i = 0; i < 300; ++i) {
    manager->PlayRandomSound({"a", "b", "c"}, false);
    frame();
    ++picks[static_cast<int>(std::lround(lastStart() * 10))];
  }
  EXPECT_EQ(picks.size(), 3u) << "only a, b and c, one at a time";
  for (auto [level, n] : picks) EXPECT_GT(n, 70) << "level " << level;
}

TEST_F(Sounds, IntialiseClipsAppendsANewArrayOnceAndRegistersItsNames) {
  const tt::AudioClipRef d = markedClip("d", 500, 0.4f, 0.4f);
  struct Case {
    const char* what;
    std::vector<tt::AudioClipRef> clips;
    size_t count;  // SoundFiles afterwards
  };
  const Case cases[] = {
      {"empty", {}, 2},
      {"first already there", {b, c}, 2},
      {"new", {c, d}, 4},
      {"the same again", {c, d}, 4},
  };
  for (const Case& k : cases) {
    manager->IntialiseClips(k.clips);
    EXPECT_EQ(manager->SoundFiles.size(), k.count) << k.what;
  }
  for (auto [name, level] : {std::pair{"a", 0.1f}, {"b", 0.2f}, {"c", 0.3f}, {"d", 0.4f}}) {
    manager->PlaySound(name, false);
    frame();
    EXPECT_NEAR(lastStart(), level, 1e-4) << name;
  }
}

TEST_F(Sounds, AddedClipsStopRegisteringAtADuplicateName) {
  const tt::AudioClipRef otherA = markedClip("a", 500, 0.5f, 0.5f);
  manager->IntialiseClips({c, otherA, markedClip("d", 500, 0.4f, 0.4f)});
  EXPECT_EQ(manager->SoundFiles.size(), 5u);
  for (auto [name, level] : {std::pair{"a", 0.1f}, {"c", 0.3f}, {"d", 0.0f}}) {
    manager->PlaySound(name, false);
    frame();
    EXPECT_NEAR(lastStart(), level, 1e-4) << name;
  }
}

TEST_F(Sounds, PlaysWhateverTheSoundSwitchSaysAndOnlyThePauseSilencesIt) {
  manager->PlaySound("a", false);
  EXPECT_EQ(src->playingCount(), 1);
  frame();
  EXPECT_NEAR(lastStart(), 0.1f, 1e-4);
  tt::AudioListener::setPause(true);
  manager->PlaySound("b", false);
  EXPECT_EQ(src->playingCount(), 1);
  frame();
  EXPECT_TRUE(silent() == false && lastStart() == 0.0f);
}

}  // namespace
