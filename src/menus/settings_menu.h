#pragma once
// The settings screen, a panel of the main menu and of every level's pause panel: the effects
// and music volumes (sliders, percent), and switches for vibration, full screen, vsync, the
// frame-rate box and the aim preview. Each change is kept at once in the settings file
// (persistence/setting_keys.h, platform/app/window_settings.h) and takes effect at once.
//
// The effects volume and the sound switch of the save record agree: the slider shows 0 while
// the switch is off; moving it to 0 turns the switch off, moving it up from 0 turns it on.
// Full screen and vsync need a window (windowControls()); without one their switches take no
// presses.
//
// applyAudioSettings() and SettingsKeeper carry the settings into every scene.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tt {
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace tt

class SettingsMenu : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<SettingsMenu>& b);  // its fields for scene files and scripts
  tt::Ref<tt::GameObject> panel;         // the settings screen; hidden until Open
  tt::Ref<tt::GameObject> hideWhileOpen;  // what it stands in for while up (the menu, the pause panel)
  tt::Ref<tt::Slider> effectsSlider;     // 0..100
  tt::Ref<tt::Slider> musicSlider;       // 0..100
  tt::Ref<tt::Text> effectsText;         // "80%"
  tt::Ref<tt::Text> musicText;
  tt::Ref<tt::Toggle> vibrationToggle;   // each toggle: on means the setting is on
  tt::Ref<tt::Toggle> fullscreenToggle;
  tt::Ref<tt::Toggle> vsyncToggle;
  tt::Ref<tt::Toggle> fpsToggle;
  tt::Ref<tt::Toggle> aimPreviewToggle;

  void Awake() override;
  void Update() override;

  void Open();
  void Close();
  // Sets every widget from the settings as they are now, firing nothing.
  void Refresh();

 private:
  void effectsChanged(float v);
  void musicChanged(float v);
};

// Applies the sound settings to the scene's sound: the save record's sound switch (all sound
// paused while it is off) and the effects volume through the scene's AudioManager; with the
// switch on and the effects volume at 0, the volume goes back to a sensible one first.
void applyAudioSettings();

// Made once before the first scene and kept across loads (main.cpp): applies the sound settings
// to each scene's audio manager as it comes and again whenever they change (a menu's sound
// switch, the settings screen), and shows the frame-rate box while the setting is on or the run
// was given --fps.
class SettingsKeeper : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<SettingsKeeper>& b);  // its fields for scene files and scripts
  bool fpsForced = false;  // --fps: the box shows for this run whatever the setting

  void Awake() override;
  void Update() override;

 private:
  const void* audioManager_ = nullptr;  // the manager last applied to (compared, never used)
  int applied_[3] = {-1, -1, -1};       // switch, effects, music as last applied
  tt::Ref<tt::GameObject> fpsBox_;
};
