#pragma once
// The objects that live for the whole run (scenes/prefabs/persistent.json: the save manager and
// the ads object). The main menu's scene includes them; a scene opened directly with --scene
// gets them made first by this, so any scene starts with working services. Should that scene
// include them as well, its copies remove themselves as every such object does.
#include "platform/core/engine.h"

#include <string>

namespace tt {
class SceneCheck;
}

// Reads <scenesDir>/prefabs/persistent.json and brings its objects to life. False with `error`
// (the file and the place) when it cannot be read; nothing is made then.
bool createPersistentObjects(tt::Engine& engine, const std::string& scenesDir, std::string& error);

// What `tintoss check-scenes` checks of them: the first scene of the build list (where a normal
// start gets them) holds a SaveData and an AdsManager, and every AdsManager's object carries the
// LeaderBoardScript and FirebaseAnalyticsManager it holds for everyone else.
void checkPersistentObjects(tt::SceneCheck& check);
// Adds checkPersistentObjects to the rules check-scenes runs.
void registerPersistentObjectRules();
