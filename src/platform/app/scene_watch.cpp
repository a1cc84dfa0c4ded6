/*
 * Detects edits by comparing each file's remembered time, size and existence with a fresh look at
 * the disk. watch() rebuilds that list after a load, changed() polls it, and every look replaces
 * the stamps, so one edit is reported once. showSceneError() keeps its text on a single overlay
 * object that later errors reuse.
 */
#include "platform/app/scene_watch.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#ifdef TT_HAVE_UI
#include "platform/ui/gui.h"
#endif

#include <algorithm>

namespace fs = std::filesystem;

namespace tt {

SceneWatch::Stamp SceneWatch::stamp(const std::string& path) {
  Stamp s;
  s.path = path;
  std::error_code ec;
  s.time = fs::last_write_time(path, ec);
  s.exists = !ec;
  if (s.exists) s.size = fs::file_size(path, ec);
  return s;
}

void SceneWatch::watch(const std::vector<std::string>& files) {
  stamps_.clear();
  // The scene file comes first and is watched even when `files` is empty; a name already listed is
  // skipped, so it is stamped once.
  std::vector<std::string> all{scene_};
  for (const std::string& f : files)
    if (std::find(all.begin(), all.end(), f) == all.end()) all.push_back(f);
  for (const std::string& f : all) stamps_.push_back(stamp(f));
}

bool SceneWatch::changed() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < kInterval) return false;
  lastLook_ = now;
  return changedNow();
}

bool SceneWatch::changedNow() {
  bool any = false;
  for (Stamp& s : stamps_) {
    const Stamp n = stamp(s.path);
    if (n.exists != s.exists || n.time != s.time || n.size != s.size) any = true;
    // Refreshed for every file, without stopping at the first difference; otherwise a second file
    // saved at the same time would cause another reload on the next look.
    s = n;
  }
  return any;
}

namespace {

#ifdef TT_HAVE_UI
class SceneErrorOverlay : public Component {
 public:
  std::string text;
  void OnGUI() override {
    if (text.empty()) return;
    const Vec2 screen = Engine::current().screenSize;
    const float w = std::min(screen.x - 40.0f, 1100.0f);
    const Rect box{(screen.x - w) / 2, 20, w, 96};
    GUI::box(box, "The scene did not load; the last good one runs until the file is saved again");
    GUIStyle style;
    style.fontSize = 18;
    style.textColor = Color{1.0f, 0.82f, 0.45f, 1};
    GUI::label(Rect{box.x + 16, box.y + 34, box.width - 32, box.height - 40}, text, style);
  }
};
#endif

}  // namespace

void showSceneError(Engine& engine, const std::string& text) {
#ifdef TT_HAVE_UI
  SceneErrorOverlay* overlay = nullptr;
  engine.forEach<SceneErrorOverlay>([&](SceneErrorOverlay& o) { overlay = &o; });
  if (!overlay) {
    // With no overlay yet there is nothing to clear, so a run without errors creates no object.
    if (text.empty()) return;
    GameObject* g = engine.createObject("Scene Error");
    g->dontDestroyOnLoad();
    overlay = g->addComponent<SceneErrorOverlay>();
  }
  overlay->text = text;
#else
  (void)engine;
  (void)text;
#endif
}

}  // namespace tt
