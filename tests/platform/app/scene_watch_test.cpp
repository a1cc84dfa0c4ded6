/*
 * Writes small scene files to a temporary folder and checks which changes SceneWatch reports. The
 * watcher is built on one scene path, told the list of files to follow, and then polled with
 * changedNow after each step.
 */
#include "platform/app/scene_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tt {
namespace {

TEST(SceneWatchTest, SeesWritesToTheSceneAndItsIncludesOnly) {
  const fs::path dir = fs::temp_directory_path() / ("tt_watch_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // watcher is asked.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  write("level.json", "{}");
  write("common.json", "{}");
  write("other.json", "{}");
  SceneWatch w((dir / "level.json").string());
  w.watch({(dir / "level.json").string(), (dir / "common.json").string()});
  EXPECT_FALSE(w.changedNow()) << "nothing written yet";

  struct Case {
    const char* what;
    std::function<void()> act;
    bool seen;
  };
  const Case cases[] = {
      {"an unrelated file", [&] { write("other.json", "{ }"); }, false},
      {"the scene file", [&] { write("level.json", "{ \"objects\": [] }"); }, true},
      {"an included file", [&] { write("common.json", "{\n}"); }, true},
      {"an included file removed", [&] { fs::remove(dir / "common.json"); }, true},
      {"it coming back", [&] { write("common.json", "{}"); }, true},
  };
  // Order matters: the cases share one watcher and folder, and the file that comes back must first
  // have been removed.
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(w.changedNow(), c.seen) << c.what;
    // Asking again proves that the first call used up the change, which also leaves the watcher
    // quiet for the next case.
    EXPECT_FALSE(w.changedNow()) << c.what << ": seen once only";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tt
