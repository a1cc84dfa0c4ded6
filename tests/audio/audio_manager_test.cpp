// AudioManager through the loopback device: what each operation plays, the sound switch and the
// global pause, the chain's game-time guard, the name registry and the instance rule.
#include "audio/audio_manager.h"
#include "audio/register_audio.h"
#include "audio/sound_rules.h"
#include "audio_fixture.h"
#include "persistence/save_data.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/wav_file.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_rules.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// A folder of short clips named for the game's sounds under the temporary directory, which
// the game reads its sounds from while the test runs; `dir` holds the test's scene files too.
class SoundsFolder {
 public:
  SoundsFolder(const std::string& tag, std::initializer_list<const char*> names)
      : dir(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "sounds");
    tt::WavData wav;
    wav.samples = std::vector<int16_t>(1000, 8192);
    for (const char* name : names) {
      std::string error;
      EXPECT_TRUE(tt::writeWav((dir / "sounds" / (std::string(name) + ".wav")).string(), wav, error)) << error;
    }
    tt::setSoundsFolder((dir / "sounds").string());
  }
  ~SoundsFolder() {
    tt::setSoundsFolder("");
    std::filesystem::remove_all(dir);
  }
  const std::filesystem::path dir;
};

// What the sound rule says of the scene in `file`, a line each.
std::vector<std::string> soundFindings(const std::string& file) {
  tt::Engine engine;
  tt::LoadedScene scene;
  tt::DataError err;
  if (!tt::loadSceneFile(engine, file, scene, err)) {
    ADD_FAILURE() << err.str();
    return {};
  }
  tt::SceneCheck check(engine, scene, file, 0, 1);
  checkSoundRules(check);
  std::vector<std::string> lines;
  for (const tt::SceneFinding& f : check.findings) lines.push_back(check.describe(f));
  return lines;
}

using audio_test::markedClip;
using audio_test::sampleOf;
using audio_test::sineClip;

constexpr size_t kFrameSamples = 735;

struct Manager : audio_test::AudioFixture {
  audio_test::TempDataFolder folder;  // the save manager reads no player's file
  SaveData* save = engine.createObject("Save")->addComponent<SaveData>();
  tt::AudioClipRef button = sineClip("button", 1000, 2000);
  tt::AudioClipRef canHit = sineClip("canHit", 2000, 1300);
  tt::AudioClipRef ballHit = sineClip("ballHit", 1500, 120);
  // Two seconds: a spike where each copy starts, then a low level.
  tt::AudioClipRef chain = markedClip("chain", 88200, 0.01f, 0.9f);
  AudioManager* manager = nullptr;

  Manager() { manager = makeManager("Audio"); }
  // What a menu's sound toggle changes before it calls UpdateAudio.
  void setSwitch(bool on) { SaveData::instance->data.isSoundOn = on; }

  AudioManager* makeManager(const std::string& name) {
    tt::GameObject* o = engine.createDormant(name);
    auto* fx = o->addComponent<tt::AudioSource>();
    auto* m = o->addComponent<AudioManager>();
    m->SoundFiles = {button, canHit, ballHit};
    m->soundFx = fx;
    m->chainMusic = chain;
    engine.makeLive(*o);
    return m;
  }
  tt::AudioSource& fx() { return *manager->soundFx; }
};

TEST_F(Manager, PlayAndPlayHalfPlayTheNamedClipAtFullAndHalfVolume) {
  frame();  // the first frame applies the switch
  struct Case {
    const char* what;
    std::function<void()> call;
    tt::AudioClipRef clip;
    float volume;
  };
  const Case cases[] = {
      {"Play canHit", [&] { manager->Play("canHit", true); }, canHit, 1.0f},
      {"PlayHalf ballHit", [&] { manager->PlayHalf("ballHit"); }, ballHit, 0.5f},
      {"PlayButtonSound", [&] { manager->PlayButtonSound(); }, button, 1.0f},
  };
  for (const Case& c : cases) {
    audio.clearCaptured();
    c.call();
    frame();
    frame();
    frame();
    for (size_t i = 0; i < out().size(); ++i)
      ASSERT_NEAR(out()[i], c.volume * sampleOf(c.clip, i), 1e-5) << c.what << " at sample " << i;
  }
  EXPECT_EQ(fx().pitch, 1.0f) << "PitchChange never touches soundFx";
}

TEST_F(Manager, TwoRequestsInConsecutiveFramesBothPlayLayered) {
  frame();
  audio.clearCaptured();
  manager->Play("canHit", true);
  frame();
  manager->Play("canHit", true);
  frame();
  frame();
  frame();
  for (size_t i = 0; i < out().size(); ++i) {
    const float both = sampleOf(canHit, i) + (i >= kFrameSamples ? sampleOf(canHit, i - kFrameSamples) : 0.0f);
    ASSERT_NEAR(out()[i], both, 1e-5) << "at sample " << i;
  }
}

TEST_F(Manager, WithSoundOffNothingStartsAndThePauseIsOn) {
  setSwitch(false);
  frame();
  EXPECT_TRUE(tt::AudioListener::pause());
  engine.clock.time = 10;
  manager->Play("canHit", true);
  manager->PlayHalf("ballHit");
  manager->PlayButtonSound();
  manager->Chain();
  EXPECT_EQ(fx().playingCount(), 0);
  frame();
  EXPECT_TRUE(silent());
}

TEST_F(Manager, BeforeItsFirstFrameTheManagerPlaysNothing) {
  manager->Play("canHit", true);
  EXPECT_EQ(fx().playingCount(), 0);
}

TEST_F(Manager, TheMenuToggleClickIsLostSwitchingOnAndSilencedSwitchingOff) {
  frame();
  // Switching off: the click starts while sound is on, then the pause silences it.
  setSwitch(false);
  manager->PlayButtonSound();
  EXPECT_EQ(fx().playingCount(), 1);
  manager->UpdateAudio();
  audio.clearCaptured();
  frame();
  EXPECT_TRUE(silent());
  fx().stop();
  // Switching on: the click is asked for while the manager still has sound off.
  setSwitch(true);
  manager->PlayButtonSound();
  manager->UpdateAudio();
  EXPECT_FALSE(tt::AudioListener::pause());
  EXPECT_EQ(fx().playingCount(), 0);
  audio.clearCaptured();
  frame();
  EXPECT_TRUE(silent());
}

// The player's settings are kept for the run; each test that changes them puts them back.
struct VolumesBack {
  ~VolumesBack() {
    if (AudioManager::Instance) {
      AudioManager::Instance->setMusicVolume(1);
      AudioManager::Instance->setEffectsVolume(1);
    }
  }
};

double rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST_F(Manager, TheMusicHasItsOwnVolumeAndTheSoundSwitchSilencesItWithTheEffects) {
  VolumesBack restore;
  manager->backgroundMusic = sineClip("music", 4 * 44100, 440, 0.5f);
  frame();  // the first frame starts the loop
  ASSERT_TRUE(manager->music);
  EXPECT_TRUE(manager->music->loop);
  // A frame for OpenAL to glide to a new gain, then a fifth of a second of what it plays.
  auto heard = [&] {
    frame();
    audio.clearCaptured();
    for (int i = 0; i < 12; ++i) frame();
    return rmsOf(out());
  };
  const double full = heard();
  EXPECT_NEAR(full, AudioManager::kMusicLevel * 0.5 / std::sqrt(2.0), 0.01) << "under the effects' level";
  struct Case {
    const char* what;
    float music;
    bool soundOn;
    double share;  // of the music at full volume
  } cases[] = {
      {"music at half", 0.5f, true, 0.5},
      {"music off", 0.0f, true, 0.0},
      {"music back at 0.8", 0.8f, true, 0.8},
      {"the switch off", 0.8f, false, 0.0},
      {"music raised with the switch off", 1.0f, false, 0.0},
      {"the switch on again: the setting holds", 0.6f, true, 0.6},
      {"out of range", 3.0f, true, 1.0},
      {"not a number", std::nanf(""), true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->setMusicVolume(c.music);
    setSwitch(c.soundOn);
    manager->UpdateAudio();
    EXPECT_NEAR(heard(), c.share * full, 0.01 * full + 1e-6);
  }
  // The effects follow theirs alone: music off, effects at a half, canHit comes out at half.
  setSwitch(true);
  manager->UpdateAudio();
  manager->setMusicVolume(0);
  manager->setEffectsVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioManager::effectsVolume(), 0.5f);
  audio.clearCaptured();
  manager->Play("canHit", true);
  frame();
  frame();
  for (size_t i = 0; i < out().size(); ++i) ASSERT_NEAR(out()[i], 0.5f * sampleOf(canHit, i), 1e-4) << "at sample " << i;
  // A later scene's manager starts at the settings already made.
  manager->setMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(manager->music->volume, 0.25f * AudioManager::kMusicLevel);
  EXPECT_FLOAT_EQ(fx().volume, 0.5f);
}

TEST_F(Manager, MuteFlipsThePauseButNotTheSwitch) {
  frame();
  manager->Mute();
  EXPECT_TRUE(tt::AudioListener::pause());
  audio.clearCaptured();
  manager->Play("canHit", true);  // the switch is still on: it starts, unheard
  EXPECT_EQ(fx().playingCount(), 2) << "the click and canHit";
  frame();
  EXPECT_TRUE(silent());

  manager->Mute();
  EXPECT_FALSE(tt::AudioListener::pause());
  manager->Mute();
  manager->UpdateAudio();  // the stored switch wins again
  EXPECT_FALSE(tt::AudioListener::pause());

  setSwitch(false);
  manager->UpdateAudio();
  manager->Mute();  // unpauses although the switch is off; the switch keeps effects off
  EXPECT_FALSE(tt::AudioListener::pause());
  const int before = fx().playingCount();
  manager->Play("canHit", true);
  EXPECT_EQ(fx().playingCount(), before);
}

// Frames of a quarter second: game times 10, 10.25, ... are exact in binary.
struct ChainClock : Manager {
  static constexpr double kStep = 0.25;
  static constexpr size_t kStepSamples = 11025;
  std::vector<double> starts;  // game times at which a copy of the chain clip started

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      const double now = engine.clock.time;
      const size_t before = out().size();
      manager->Chain();
      frame(kStep);
      if (out()[before] > 0.2f) starts.push_back(now);
    }
  }
};

TEST_F(ChainClock, RepeatsEndToEndStartingOnlyAfterTheLastCopyEnds) {
  frame(kStep);
  engine.clock.time = 10;
  run(12);  // 10 .. 12.75
  EXPECT_EQ(starts, (std::vector<double>{10.0, 12.25})) << "12.0 is not after 12";
  // Never layered over itself: between the spikes the level is one copy's 0.3 * 0.01.
  EXPECT_NEAR(out()[out().size() - 100], 0.003f, 2e-4);
}

TEST_F(ChainClock, DoesNotStartAgainWhileGameTimeStandsStill) {
  frame(kStep);
  engine.clock.time = 10;
  run(4);  // 10 .. 10.75
  engine.clock.timeScale = 0;
  run(40);  // ten seconds of real time at game time 11
  EXPECT_EQ(starts, (std::vector<double>{10.0}));
  engine.clock.timeScale = 1;
  run(6);  // 11 .. 12.25
  EXPECT_EQ(starts, (std::vector<double>{10.0, 12.25}));
}

TEST_F(Manager, TheRegistryStopsAtADuplicateNameAndUnknownNamesPlayNothing) {
  engine.destroyImmediate(&manager->gameObject());  // so the new one becomes the instance and stays
  tt::GameObject* o = engine.createDormant("Other");
  auto* fx = o->addComponent<tt::AudioSource>();
  auto* m = o->addComponent<AudioManager>();
  const tt::AudioClipRef woo = sineClip("woo", 1000, 300);
  m->SoundFiles = {button, canHit, sineClip("button", 1000, 500), woo};
  m->soundFx = fx;
  engine.makeLive(*o);
  frame();
  struct Case {
    const char* name;
    bool plays;
  };
  for (Case c : {Case{"button", true}, Case{"canHit", true}, Case{"woo", false}, Case{"Button", false},
                 Case{"nothing", false}}) {
    m->Play(c.name, false);
    EXPECT_EQ(fx->playingCount(), c.plays ? 1 : 0) << c.name;
    fx->stop();
  }
  m->Play("button", false);
  audio.clearCaptured();
  frame();
  EXPECT_NEAR(out()[10], sampleOf(button, 10), 1e-5) << "the first clip of the name is the one registered";
}

TEST_F(Manager, ASecondManagerRemovesItsObjectUntilTheFirstIsGone) {
  EXPECT_EQ(AudioManager::Instance.get(), manager);
  AudioManager* second = makeManager("Second");
  tt::GameObject* secondObject = &second->gameObject();
  EXPECT_EQ(AudioManager::Instance.get(), manager);
  EXPECT_TRUE(secondObject->destroyRequested());
  frame();

  engine.destroyImmediate(&manager->gameObject());
  EXPECT_FALSE(AudioManager::Instance);
  AudioManager* third = makeManager("Third");
  EXPECT_EQ(AudioManager::Instance.get(), third);
}

TEST(AudioManagerScene, ClipsAndSourceComeFromTheSceneFile) {
  audio_test::resetAudioSettings();
  const SoundsFolder sounds("tintoss_audio_scene", {"canHit"});
  const std::filesystem::path& dir = sounds.dir;
  std::ofstream(dir / "scene.json") << R"({ "objects": [ { "name": "Audio", "components": [
      { "type": "AudioSource", "id": "fx", "playOnAwake": false },
      { "type": "AudioManager", "SoundFiles": ["canHit"], "soundFx": "@fx", "chainMusic": "canHit" } ] } ] })";

  tt::registerAudioComponents(tt::Registry::global());
  registerGameAudioComponents(tt::Registry::global());
  tt::Engine engine;
  auto& audio = engine.subsystem<tt::AudioSystem>();
  audio.setCapture(true);
  tt::LoadedScene scene;
  tt::DataError err;
  ASSERT_TRUE(tt::loadSceneFile(engine, (dir / "scene.json").string(), scene, err)) << err.str();
  for (tt::GameObject* root : scene.roots) engine.makeLive(*root);
  engine.runStarts();
  AudioManager::Instance->Play("canHit", false);
  audio.update(1.0 / 60);
  ASSERT_FALSE(audio.captured().empty());
  EXPECT_NEAR(audio.captured()[0], 0.25f, 1e-6);
  EXPECT_EQ(AudioManager::Instance->chainMusic, AudioManager::Instance->SoundFiles[0]) << "one clip, shared";

}

// A sound name with no clip file behind it loads as a silent clip, so the scene still plays; the
// scene check is where a designer hears of it, at the file, line, object and entry.
TEST(AudioManagerScene, TheSceneCheckNamesEveryClipThatWouldPlayNothing) {
  audio_test::resetAudioSettings();
  const SoundsFolder sounds("tintoss_sound_rules", {"canHit", "button", "chain"});
  const std::filesystem::path& dir = sounds.dir;
  const std::string file = (dir / "scene.json").string();
  std::ofstream(file) << R"({ "objects": [
    { "name": "Audio", "components": [
      { "type": "AudioSource", "id": "fx" },
      { "type": "AudioManager", "soundFx": "@fx",
        "SoundFiles": ["canHit",
                       "canhit",
                       "button",
                       "canHit",
                       "ballHit"],
        "chainMusic": "chian" } ] },
    { "name": "Fine", "components": [
      { "type": "AudioSource", "id": "fx2" },
      { "type": "AudioManager", "soundFx": "@fx2", "SoundFiles": ["canHit", "button"], "chainMusic": "chain" } ] },
    { "name": "Sounds", "components": [
      { "type": "AudioSource" },
      { "type": "SoundManager", "SoundFiles": ["buton"] } ] } ] })";

  tt::registerAudioComponents(tt::Registry::global());
  registerGameAudioComponents(tt::Registry::global());
  const std::vector<std::string> lines = soundFindings(file);
  const std::vector<std::string> expected = {
      file + ":6: object \"Audio\": field \"AudioManager.SoundFiles[1]\": no sound file \"canhit.wav\": it would play nothing",
      file + ":8: object \"Audio\": field \"AudioManager.SoundFiles[3]\": a second clip named \"canHit\": it and the clips after it would play nothing",
      file + ":9: object \"Audio\": field \"AudioManager.SoundFiles[4]\": no sound file \"ballHit.wav\": it would play nothing",
      file + ":10: object \"Audio\": field \"AudioManager.chainMusic\": no sound file \"chian.wav\": it would play nothing",
      file + ":16: object \"Sounds\": field \"SoundManager.SoundFiles[0]\": no sound file \"buton.wav\": it would play nothing",
  };
  EXPECT_EQ(lines, expected);
}

// The game's components that ask the audio manager for sounds, stood in for under their names
// with the sounds their reflect names (one type each: a component's type is known by its class).
struct Asks {
  const char* type;
  std::initializer_list<const char*> sounds;
};
template <int N>
struct Asker : tt::Component {};
template <int... N>
void registerAskers(const Asks (&asks)[sizeof...(N)], std::integer_sequence<int, N...>) {
  (tt::Registry::global().add<Asker<N>>(asks[N].type).sounds(asks[N].sounds), ...);
}

// A scene is silent, wholly or in part, when its audio manager lacks a name that something in
// the scene asks for, has no source to play on, or is not there at all. Each scene below is
// broken one way; the check names the manager's field (or the first component that asks) and
// the sound that would not play.
TEST(AudioManagerScene, TheSceneCheckNamesEverySoundTheSceneAsksForAndCouldNotPlay) {
  audio_test::resetAudioSettings();
  const SoundsFolder sounds("tintoss_sound_needs",
                           {"button", "canHit", "ballHit", "blast", "button1Convert", "clapping", "woo", "chain"});
  const std::filesystem::path& dir = sounds.dir;
  tt::registerAudioComponents(tt::Registry::global());
  registerGameAudioComponents(tt::Registry::global());
  const Asks askers[] = {{"MainMenu", {"button"}},
                         {"LevelSelect", {"button"}},
                         {"GameManager", {"button"}},
                         {"ballThrow", {"canHit", "ballHit"}},
                         {"magicBallPart", {"canHit", "ballHit"}},
                         {"canBomb", {"blast"}},
                         {"switchScript", {"button1Convert"}},
                         {"playerHealth", {"clapping", "woo"}},
                         {"TimeLevelManager", {"clapping"}},
                         {"cageScript", {}}};
  registerAskers(askers, std::make_integer_sequence<int, 10>{});

  const std::string all = R"("SoundFiles": ["ballHit", "blast", "button", "button1Convert", "canHit", "chain", "clapping", "woo"])";
  // A level's askers: the controller, the tracker, a ball, a bomb, a switch and a cage.
  const std::string level = R"({ "name": "Loop", "components": [ { "type": "GameManager" }, { "type": "playerHealth" } ] },
    { "name": "Ball", "components": [ { "type": "ballThrow" } ] },
    { "name": "Bomb", "components": [ { "type": "canBomb" } ] },
    { "name": "Switch", "components": [ { "type": "switchScript" } ] },
    { "name": "Cage", "components": [ { "type": "cageScript" } ] })";
  struct Case {
    const char* what;
    std::string objects;
    std::vector<std::string> expected;  // after "FILE:"
  } cases[] = {
      {"a level with everything it asks for",
       R"({ "name": "Audio", "components": [ { "type": "AudioSource", "id": "fx" },
          { "type": "AudioManager", "soundFx": "@fx", "chainMusic": "chain", )" + all + " } ] },\n    " + level,
       {}},
      {"the menu needs only the click",
       R"({ "name": "Audio", "components": [ { "type": "AudioSource", "id": "fx" },
          { "type": "AudioManager", "soundFx": "@fx", "SoundFiles": ["button"] } ] },
    { "name": "Menu", "components": [ { "type": "MainMenu" }, { "type": "LevelSelect" } ] })",
       {}},
      {"a level without its audio manager",
       level,
       {" the scene has no AudioManager, and its GameManager on \"Loop\" asks for sounds: none of them would play"}},
      {"no source, no chain clip, and names left out or cut off by a repeat",
       R"({ "name": "Audio", "components": [ { "type": "AudioSource", "id": "fx" },
          { "type": "AudioManager",
            "SoundFiles": ["ballHit", "button", "canHit", "button", "woo"] } ] },
    { "name": "Timer", "components": [ { "type": "TimeLevelManager" } ] },
    )" + level,
       {"3: object \"Audio\": field \"AudioManager.SoundFiles[3]\": a second clip named \"button\": it and the clips after it would play nothing",
        "2: object \"Audio\": field \"AudioManager.soundFx\": not set: no effect would play",
        "3: object \"Audio\": field \"AudioManager.SoundFiles\": no clip named \"blast\", which canBomb plays: it would play nothing",
        "3: object \"Audio\": field \"AudioManager.SoundFiles\": no clip named \"button1Convert\", which switchScript plays: it would play nothing",
        "3: object \"Audio\": field \"AudioManager.SoundFiles\": no clip named \"clapping\", which playerHealth plays: it would play nothing",
        "3: object \"Audio\": field \"AudioManager.SoundFiles\": no clip named \"woo\", which playerHealth plays: it would play nothing",
        "2: object \"Audio\": field \"AudioManager.chainMusic\": not set: the cages (cageScript) would move in silence"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (dir / "scene.json").string();
    std::ofstream(file) << "{ \"objects\": [ " << c.objects << " ] }";
    std::vector<std::string> expected;
    for (const std::string& e : c.expected) expected.push_back(file + ":" + e);
    EXPECT_EQ(soundFindings(file), expected);
  }
}

}  // namespace
