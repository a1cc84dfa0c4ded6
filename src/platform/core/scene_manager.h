#pragma once
// The build list (scenes/build.json) and scene loading. A load asked for during a frame is
// applied at the start of the next one (see the frame loop), never in the middle of a frame.
//
// build.json: { "scenes": [ "main_menu.json", { "name": "TimeLimit", "file": "time_limit.json" } ] }
// A plain string entry is named after its file without the extension. Paths are relative to the
// folder of build.json.
#include "platform/core/scene_file.h"

#include <optional>
#include <string>
#include <vector>

namespace tt {

class Engine;

struct SceneEntry {
  std::string name;
  std::string path;
  std::string file;  // as build.json writes it, relative to its folder ("levels/level_03.json")
};

struct ActiveScene {
  int buildIndex = -1;  // -1 for a scene opened by path that is not in the build list
  std::string name;
  std::string path;
  std::vector<std::string> files;  // the scene file and every file it includes, once loaded
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  bool loadBuildList(const std::string& buildJson, DataError& err);
  const std::vector<SceneEntry>& buildList() const { return build_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
  int buildIndexOf(const std::string& name) const;

  // Requests, applied by applyPending() at the next frame boundary. A request for a scene that
  // is not in the build list is reported on stderr and ignored: the current scene goes on.
  bool loadScene(int buildIndex);
  bool loadScene(const std::string& name);
  // By path (a designer opening a file directly). The scene takes the build index and name of
  // the entry it is: the listed file itself, or else a file at the same place under another
  // scenes folder (a working copy's levels/level_03.json opened with an installed game's list).
  void loadSceneFile(const std::string& path);
  // That entry's build index, -1 when the file is none of the list's.
  int buildIndexOfFile(const std::string& path) const;

  bool hasPending() const { return pending_.has_value(); }
  // Reads the requested file; only when that succeeds does the old scene go and the new one
  // come alive. On a bad file the old scene stays and `err` says why.
  bool applyPending(DataError& err);

  const ActiveScene& activeScene() const { return active_; }

 private:
  Engine& engine_;
  std::vector<SceneEntry> build_;
  std::optional<ActiveScene> pending_;
  ActiveScene active_;
};

}  // namespace tt
