#pragma once
// Every key the game keeps in the integer preference store (platform/storage/prefs.h). Use these
// names, never the strings, so a misspelt key is a compile error instead of a silent new key.
// A key read without a stated default reads 0 when absent.
#include <string_view>

namespace PrefKey {

// Mirrors of the save record, written by every successful read of the save file.
inline constexpr std::string_view highScore = "highScore";    // PlayerData::highScoreRat
inline constexpr std::string_view highScore2 = "highScore2";  // PlayerData::TimeModeHighScores
// PlayerData::sceneNumber; the main menu takes 0 or absent as "start with the tutorial".
inline constexpr std::string_view saveScene = "saveScene";
inline constexpr std::string_view soundOnOff = "soundOnOff";  // PlayerData::isSoundOn, 1 or 0; default 1

// Owned by the level loop, not part of the record.
// The running score carried from level to level; present only while a run of levels goes on.
inline constexpr std::string_view scoreCount = "scoreCount";
// 1 when the last result was a new best (read by the new-record banner).
inline constexpr std::string_view isHighScore = "isHighScore";
// Non-zero turns off the rewarded ad fetched at the fifth ball and the extra-ball offer; nothing
// in the game sets it, default 0.
inline constexpr std::string_view adused = "adused";

// Where older builds kept the aim preview's switch (1 shown, 0 hidden; default 1). Read only while
// the settings file has no "aimPreview" (persistence/setting_keys.h), which now holds it.
inline constexpr std::string_view aimPreview = "aimPreview";

// The mechanics whose hint card has been shown (bit k: MechanicHint::mechanics()[k]); absent in
// a save from before the cards, which then shows each card once more.
inline constexpr std::string_view hintsSeen = "hintsSeen";

}  // namespace PrefKey
