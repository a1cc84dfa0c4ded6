/*
 * Reads the switch afresh on each call and stores nothing itself.
 */
#include "audio/sound_switch.h"

#include "persistence/save_data.h"

bool storedSoundSwitch() { return SaveData::instance ? SaveData::instance->data.isSoundOn : PlayerData{}.isSoundOn; }
