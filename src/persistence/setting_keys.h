#pragma once
// The player's own settings (platform/storage/settings_file.h), kept in the settings folder
// ($XDG_CONFIG_HOME/tintoss/settings.txt) apart from the save and the integer preferences. The
// window's two (fullscreen, vsync) are platform/app/window_settings.h's.
#include "platform/storage/settings_file.h"

namespace SettingKey {

// Percent. 0 and the sound switch off agree: the settings screen shows 0 while the switch is
// off, and moving the slider turns the switch on or off (applyAudioSettings).
inline constexpr tt::Setting effectsVolume{"effectsVolume", 100, 0, 100};
inline constexpr tt::Setting musicVolume{"musicVolume", 70, 0, 100};
// 1: a gamepad rumbles and a phone vibrates on a hit and a blast; 0: never.
inline constexpr tt::Setting vibration{"vibration", 1, 0, 1};
// 1: the frame-rate box in the top-left corner (as --fps gives it for one run).
inline constexpr tt::Setting fps{"fps", 0, 0, 1};
// 1 shows the aim preview while the ball is dragged (the dotted path and the ring where the ball
// would first land), 0 hides it. A value kept by older builds as the integer preference
// "aimPreview" counts until this setting is written.
inline constexpr tt::Setting aimPreview{"aimPreview", 1, 0, 1};

// The effects volume a player gets back on turning the sound switch on with the volume at 0.
inline constexpr int kEffectsVolumeOnUnmute = 80;

}  // namespace SettingKey
