#pragma once
// Where the audio manager reads the sound switch: the save record's isSoundOn
// (SaveData.instance.data.isSoundOn). The save manager is not linked into audio yet, so its
// reader is installed here; with none installed sound is on, the default record's value.
#include <functional>

std::function<bool()>& soundSwitchReader();

bool storedSoundSwitch();
