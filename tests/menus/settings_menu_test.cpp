// The settings screen's parts that the scripted run (settings_kept_test.sh) cannot see: the sound
// settings as they reach a scene's audio manager, and the window's switches.
#include "menu_fixture.h"

#include "audio/audio_manager.h"
#include "menus/settings_menu.h"
#include "persistence/setting_keys.h"
#include "platform/app/window_settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/settings_file.h"
#include "platform/ui/toggle.h"

namespace menus_test {
namespace {

class SettingsMenuTest : public MenuFixture {
 protected:
  SettingsMenuTest() {
    tt::setSettingsFolder(config.path());
    tt::Settings::reload();
  }
  ~SettingsMenuTest() override {
    tt::setWindowControls(nullptr);
    tt::setSettingsFolder("");
    tt::Settings::reload();
  }
  // A scene's audio manager with its effects source, as every scene that plays sound has.
  AudioManager& audioManager() {
    tt::GameObject* g = engine.createObject("Audio");
    auto* fx = g->addComponent<tt::AudioSource>();
    auto* am = g->addComponent<AudioManager>();
    am->soundFx = fx;
    return *am;
  }
  TempFolder config;
};

TEST_F(SettingsMenuTest, EachScenesSoundFollowsTheSwitchAndTheEffectsVolume) {
  struct Case {
    const char* what;
    bool soundOn;
    int stored;        // effectsVolume in the file
    float volume;      // what the effects source plays at
    int storedAfter;
    bool paused;
  } cases[] = {
      {"on", true, 40, 0.4f, 40, false},
      {"on with the volume at 0: a volume to hear", true, 0, 0.8f, SettingKey::kEffectsVolumeOnUnmute, false},
      {"off: the volume is kept for later", false, 40, 0.4f, 40, true},
  };
  SaveData& save = saveManager();
  engine.createObject("Settings")->addComponent<SettingsKeeper>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    save.data.isSoundOn = c.soundOn;
    tt::Settings::set(SettingKey::effectsVolume, c.stored);
    // A new scene's manager, as after a load: the keeper applies the settings to it at once.
    if (AudioManager::Instance) engine.destroyImmediate(&AudioManager::Instance->gameObject());
    AudioManager& am = audioManager();
    frame();
    EXPECT_FLOAT_EQ(am.soundFx->volume, c.volume);
    EXPECT_EQ(tt::Settings::get(SettingKey::effectsVolume), c.storedAfter);
    EXPECT_EQ(tt::AudioListener::pause(), c.paused);
  }
  // A change while the scene runs (a menu's sound toggle) is applied in the next frame.
  save.data.isSoundOn = true;
  frame();
  EXPECT_FALSE(tt::AudioListener::pause());
}

struct FakeWindow : tt::WindowControls {
  bool full = false, sync = true;
  bool fullscreen() const override { return full; }
  void setFullscreen(bool on) override { full = on; }
  bool vsync() const override { return sync; }
  void setVsync(bool on) override { sync = on; }
};

TEST_F(SettingsMenuTest, TheWindowSwitchesTurnTheWindowAndTakeNoPressesWithoutOne) {
  tt::GameObject& panel = uiObject("Panel");
  auto makeToggle = [&](const char* name) {
    auto* t = uiObject(name, &panel).addComponent<tt::Toggle>();
    t->setIsOnWithoutNotify(false);
    return t;
  };
  tt::Toggle* full = makeToggle("Fullscreen");
  tt::Toggle* sync = makeToggle("Vsync");
  auto make = [&] {
    tt::GameObject* g = engine.createDormant("Settings Menu");
    auto* m = g->addComponent<SettingsMenu>();
    m->panel = &panel;
    m->fullscreenToggle = full;
    m->vsyncToggle = sync;
    engine.makeLive(*g);
    return m;
  };

  // Headless, or in a browser: nothing to turn.
  SettingsMenu* menu = make();
  EXPECT_FALSE(full->interactable);
  EXPECT_FALSE(sync->interactable);

  FakeWindow window;
  window.sync = true;
  tt::setWindowControls(&window);
  menu->Open();
  EXPECT_TRUE(full->interactable);
  EXPECT_FALSE(full->isOn());
  EXPECT_TRUE(sync->isOn()) << "the switches show the window as it is";
  EXPECT_TRUE(full->tap());
  EXPECT_TRUE(window.full);
  EXPECT_TRUE(sync->tap());
  EXPECT_FALSE(window.sync);
  // F11 while the screen is up: the switch follows the window.
  window.full = false;
  frame();
  EXPECT_FALSE(full->isOn());
}

}  // namespace
}  // namespace menus_test
