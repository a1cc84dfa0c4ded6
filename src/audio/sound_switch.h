#pragma once
// Where the audio manager reads the sound switch: the save record's isSoundOn
// (SaveData.instance.data.isSoundOn). Without a save manager (a scene started on its own) the
// default record's value, sound on, is used.
bool storedSoundSwitch();
