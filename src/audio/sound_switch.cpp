#include "audio/sound_switch.h"

std::function<bool()>& soundSwitchReader() {
  static std::function<bool()> reader;
  return reader;
}

bool storedSoundSwitch() { return soundSwitchReader() ? soundSwitchReader()() : true; }
