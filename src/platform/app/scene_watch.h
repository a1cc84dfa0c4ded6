#pragma once
// `--watch`: a designer edits a level beside the running game. The watcher notices when the
// scene file or a file it includes was written, and the run reloads the scene; a file that does
// not load leaves the last good scene running with the error shown over it until the next save.
#include "platform/core/scene_file.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tt {

class Engine;

class SceneWatch {
 public:
  // Files are looked at no more often than this (a stat of each; nothing is read).
  static constexpr std::chrono::milliseconds kInterval{250};

  explicit SceneWatch(std::string sceneFile) : scene_(std::move(sceneFile)) { watch({}); }

  // From now on watch the scene file and `files` (what the last load read).
  void watch(const std::vector<std::string>& files);
  // True once after any watched file changed (written, replaced, removed or come back).
  bool changed();
  bool changedNow();  // the same, without waiting for the interval (tests)
  const std::string& scene() const { return scene_; }

 private:
  struct Stamp {
    std::string path;
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    bool exists = false;
  };
  static Stamp stamp(const std::string& path);

  std::string scene_;
  std::vector<Stamp> stamps_;
  std::chrono::steady_clock::time_point lastLook_{};
};

// Shows `text` over the scene in the immediate GUI, on a kept-alive object of its own;
// empty text shows nothing.
void showSceneError(Engine& engine, const std::string& text);

}  // namespace tt
