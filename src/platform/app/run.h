#pragma once
// Starting the game from its command line, and the scene checker.
#include "platform/app/backend.h"
#include "platform/app/options.h"
#include "platform/core/engine.h"

#include <functional>
#include <memory>
#include <string>

namespace tt {

// The folder holding build.json: --scenes, else <binary dir>/scenes, else the source tree's.
std::string findScenesDir(const std::string& option);

// Runs the game until quit or --frames; returns the process exit code (2: bad input).
// `makeWindowed` builds the desktop backend (null: headless only). `setup` runs once the engine
// exists and before the first scene loads (services, data folder...).
int runGame(const Options& options,
            const std::function<std::unique_ptr<Backend>(const Options&)>& makeWindowed,
            const std::function<void(Engine&, const Options&)>& setup = nullptr);

// `tintoss check-scenes [--scenes DIR]`: reads every scene of the build list and runs the scene
// rules (scene_rules.h) on it; each finding is one line naming the file and the place; 2 if any.
int checkScenes(const std::string& scenesDir);

}  // namespace tt
