/*
 * SettingsMenu turns widget events into stored settings, and SettingsKeeper carries the stored
 * sound settings to whichever AudioManager is current. Both go through applyAudioSettings, which
 * reads the stored values afresh, so a change must be stored before it is called. Widgets are
 * filled by Refresh without notification, which keeps showing a value from being taken as the
 * player changing it. The effects slider stands for two stored things, the volume and the save
 * record's sound switch, and most of the ordering here serves that pair.
 */
#include "menus/settings_menu.h"

#include "audio/audio_manager.h"
#include "audio/sound_switch.h"
#include "match/ball_throw.h"
#include "match/game_manager.h"
#include "menus/fps.h"
#include "menus/main_menu.h"
#include "persistence/save_data.h"
#include "persistence/setting_keys.h"
#include "platform/app/window_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/storage/settings_file.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <cmath>

using tt::Settings;

namespace {

void click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
}

// The save record's sound switch, and the sound toggle of the screen behind (the menu's, the
// level's: on means muted) shown as it now is.
void setSoundSwitch(tt::Engine& engine, bool on) {
  // A slider being dragged calls this for each new value; only crossing between zero and above
  // gets past this line to write the save record.
  if (storedSoundSwitch() == on) return;
  if (SaveData::instance) SaveData::instance->SaveSound(on);
  engine.forEach<MainMenu>([on](MainMenu& m) {
    m.boolSound = on;
    if (m.soundToggle) m.soundToggle->setIsOnWithoutNotify(!on);
  });
  engine.forEach<GameManager>([on](GameManager& g) {
    g.boolSound = on;
    if (g.soundToggle) g.soundToggle->setIsOnWithoutNotify(!on);
  });
}

std::string percent(int v) { return std::to_string(v) + "%"; }

// A switch that keeps one setting; `apply` carries it out where more than the file is needed.
void bindToggle(const tt::Ref<tt::Toggle>& t, const tt::Setting& s, void (*apply)(bool)) {
  if (!t) return;
  // The setting is captured by reference, so it must outlive the toggle. A setting made as a local
  // or a temporary must not be passed here.
  t->onValueChanged.addListener([&s, apply](bool on) {
    click();
    Settings::set(s, on ? 1 : 0);
    if (apply) apply(on);
  });
}

}  // namespace

void applyAudioSettings() {
  const bool on = storedSoundSwitch();
  int effects = Settings::get(SettingKey::effectsVolume);
  // Sound that is on at volume 0 would still be silent, so the volume is raised and stored, even
  // when no AudioManager exists to receive it.
  if (on && effects == 0) {
    effects = SettingKey::kEffectsVolumeOnUnmute;
    Settings::set(SettingKey::effectsVolume, effects);
  }
  AudioManager* am = AudioManager::Instance.get();
  if (!am) return;
  am->UpdateAudio();  // the switch: every sound paused while it is off
  am->setEffectsVolume(static_cast<float>(effects) / 100.0f);
  am->setMusicVolume(static_cast<float>(Settings::get(SettingKey::musicVolume)) / 100.0f);
}

void SettingsMenu::Awake() {
  // The listeners hold a Ref and test it before each call, rather than keeping a bare this
  // pointer.
  tt::Ref<SettingsMenu> self(this);
  if (effectsSlider) effectsSlider->onValueChanged.addListener([self](float v) {
    if (self) self->effectsChanged(v);
  });
  if (musicSlider) musicSlider->onValueChanged.addListener([self](float v) {
    if (self) self->musicChanged(v);
  });
  bindToggle(vibrationToggle, SettingKey::vibration, nullptr);
  bindToggle(fpsToggle, SettingKey::fps, nullptr);
  bindToggle(aimPreviewToggle, SettingKey::aimPreview, nullptr);
  // The window remembers these itself (it also hears F11 and Alt+Enter).
  if (fullscreenToggle) fullscreenToggle->onValueChanged.addListener([](bool on) {
    click();
    if (tt::WindowControls* w = tt::windowControls()) w->setFullscreen(on);
  });
  if (vsyncToggle) vsyncToggle->onValueChanged.addListener([](bool on) {
    click();
    if (tt::WindowControls* w = tt::windowControls()) w->setVsync(on);
  });
  Refresh();
}

void SettingsMenu::Update() {
  if (!panel || !panel->activeInHierarchy()) return;
  // F11 while the screen is up: the switch follows the window.
  if (fullscreenToggle)
    if (tt::WindowControls* w = tt::windowControls(); w && w->fullscreen() != fullscreenToggle->isOn())
      fullscreenToggle->setIsOnWithoutNotify(w->fullscreen());
  if (tt::Input::getKeyUp(tt::Key::Escape)) Close();
}

void SettingsMenu::Refresh() {
  // With a stored volume of 80 and the switch off, the slider and its text show 0 while the 80
  // stays in the file.
  const int effects = storedSoundSwitch() ? Settings::get(SettingKey::effectsVolume) : 0;
  const int music = Settings::get(SettingKey::musicVolume);
  if (effectsSlider) effectsSlider->setValueWithoutNotify(static_cast<float>(effects));
  if (musicSlider) musicSlider->setValueWithoutNotify(static_cast<float>(music));
  if (effectsText) effectsText->text = percent(effects);
  if (musicText) musicText->text = percent(music);
  if (vibrationToggle) vibrationToggle->setIsOnWithoutNotify(Settings::getBool(SettingKey::vibration));
  if (fpsToggle) fpsToggle->setIsOnWithoutNotify(Settings::getBool(SettingKey::fps));
  // Read as the throw reads it: an older build's preference counts until the setting is written.
  if (aimPreviewToggle) aimPreviewToggle->setIsOnWithoutNotify(ballThrow::aimPreviewOn());
  tt::WindowControls* w = tt::windowControls();
  // With no window both values come out false, and the toggles are shown off and locked.
  for (auto [t, on] : {std::pair{fullscreenToggle, w && w->fullscreen()}, std::pair{vsyncToggle, w && w->vsync()}}) {
    if (!t) continue;
    t->setIsOnWithoutNotify(on);
    t->interactable = w != nullptr;
  }
}

void SettingsMenu::Open() {
  click();
  // The sound switch, the window or a preference may have changed since the last look, so the
  // widgets are brought up to date before the panel appears.
  Refresh();
  if (hideWhileOpen) hideWhileOpen->setActive(false);
  if (panel) panel->setActive(true);
}

void SettingsMenu::Close() {
  click();
  if (panel) panel->setActive(false);
  if (hideWhileOpen) hideWhileOpen->setActive(true);
}

void SettingsMenu::effectsChanged(float v) {
  // Rounding decides the switch as well: 0.4 becomes 0 and turns the sound off, 0.6 becomes 1 and
  // turns it on.
  const int value = static_cast<int>(std::lround(v));
  // The volume is kept while the switch goes off, so turning the sound back on brings it back.
  if (value > 0) Settings::set(SettingKey::effectsVolume, value);
  // Comes after the volume is stored and before applyAudioSettings. Going from 0 to 30 with the
  // switch off stores 30, turns the switch on, and then applies 0.3; applying earlier would still
  // find the switch off.
  setSoundSwitch(gameObject().engine(), value > 0);
  if (effectsText) effectsText->text = percent(value);
  applyAudioSettings();
  // Played last so that the click is heard at the new volume; at 0 there is none.
  if (value > 0) click();
}

void SettingsMenu::musicChanged(float v) {
  const int value = static_cast<int>(std::lround(v));
  // Unlike the effects volume, 0 is stored as it is and does not touch the sound switch.
  Settings::set(SettingKey::musicVolume, value);
  if (musicText) musicText->text = percent(value);
  applyAudioSettings();
}

void SettingsKeeper::Awake() { gameObject().dontDestroyOnLoad(); }

void SettingsKeeper::Update() {
  // Polled each frame, so whoever changes a setting need not tell the keeper. The applied values
  // start at -1, which the switch's 0 or 1 cannot match, so the first Update applies the settings.
  const int now[3] = {storedSoundSwitch() ? 1 : 0, Settings::get(SettingKey::effectsVolume),
                      Settings::get(SettingKey::musicVolume)};
  if (AudioManager::Instance.get() != audioManager_ || now[0] != applied_[0] || now[1] != applied_[1] ||
      now[2] != applied_[2]) {
    applyAudioSettings();
    audioManager_ = AudioManager::Instance.get();
    // Read again rather than copied from now, because applyAudioSettings may have raised a volume
    // of 0. Keeping the old 0 would look like another change on the next frame.
    applied_[0] = storedSoundSwitch() ? 1 : 0;
    applied_[1] = Settings::get(SettingKey::effectsVolume);
    applied_[2] = Settings::get(SettingKey::musicVolume);
  }
  const bool wantFps = fpsForced || Settings::getBool(SettingKey::fps);
  // The Ref tells whether a box exists: one is made only while it is empty, and it is emptied
  // again when the box is destroyed, so repeated frames do not add boxes.
  if (wantFps && !fpsBox_) {
    tt::GameObject* box = gameObject().engine().createObject("Fps");
    box->addComponent<Fps>();
    fpsBox_ = box;
  } else if (!wantFps && fpsBox_) {
    gameObject().engine().destroy(fpsBox_.get());
    fpsBox_ = {};
  }
}

void SettingsMenu::reflect(tt::TypeBuilder<SettingsMenu>& b) {
  b.field("panel", &SettingsMenu::panel)
      .field("hideWhileOpen", &SettingsMenu::hideWhileOpen)
      .field("effectsSlider", &SettingsMenu::effectsSlider)
      .field("musicSlider", &SettingsMenu::musicSlider)
      .field("effectsText", &SettingsMenu::effectsText)
      .field("musicText", &SettingsMenu::musicText)
      .field("vibrationToggle", &SettingsMenu::vibrationToggle)
      .field("fullscreenToggle", &SettingsMenu::fullscreenToggle)
      .field("vsyncToggle", &SettingsMenu::vsyncToggle)
      .field("fpsToggle", &SettingsMenu::fpsToggle)
      .field("aimPreviewToggle", &SettingsMenu::aimPreviewToggle);
}

void SettingsKeeper::reflect(tt::TypeBuilder<SettingsKeeper>& b) {
  b.field("fpsForced", &SettingsKeeper::fpsForced);
}
