/*
 * Turns the build list into an ordered table of scenes and replaces the running scene in two
 * steps. A request by index, name or path only fills pending_, so a later request made before the
 * swap replaces the earlier one. applyPending then reads the file into dormant objects, unloads
 * the old scene and makes the new roots live, in that order. Index and name requests resolve
 * through build_, so the list must be loaded before them; a path request works without it and then
 * carries index -1.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace tt {

bool SceneManager::loadBuildList(const std::string& buildJson, DataError& err) {
  // err names the build list from the start, even on success, so the return value tells whether
  // the load worked.
  err = DataError{buildJson, 0, "", "", "", ""};
  std::string text;
  if (!readTextFile(buildJson, text)) {
    err.message = "cannot open the build list";
    return false;
  }
  JsonValue doc;
  JsonError je;
  if (!parseJson(text, doc, je)) {
    err.line = je.line;
    err.message = "syntax error: " + je.message;
    return false;
  }
  const JsonValue* scenes = doc.isObject() ? doc.get("scenes") : nullptr;
  if (!scenes || !scenes->isArray()) {
    err.line = doc.line;
    err.message = "expected { \"scenes\": [ ... ] }";
    return false;
  }
  const fs::path dir = fs::path(buildJson).parent_path();
  // Entries gather here and build_ is replaced only after the last one passes, so a bad list
  // leaves the earlier table whole.
  std::vector<SceneEntry> list;
  for (auto& e : scenes->array) {
    SceneEntry entry;
    std::string file;
    if (e.isString()) {
      file = e.string;
      entry.name = fs::path(file).stem().string();
    } else if (e.isObject() && e.get("file") && e.get("file")->isString()) {
      file = e.get("file")->string;
      auto* n = e.get("name");
      if (n && !n->isString()) {
        err.line = n->line;
        err.message = "a scene's \"name\" must be a string";
        return false;
      }
      entry.name = n ? n->string : fs::path(file).stem().string();
    } else {
      err.line = e.line;
      err.message = "a build list entry is a file name or { \"name\": ..., \"file\": ... }";
      return false;
    }
    entry.path = (dir / file).string();
    // Normalized so that buildIndexOfFile can compare it part by part: "./levels/a.json" becomes
    // "levels/a.json".
    entry.file = fs::path(file).lexically_normal().generic_string();
    std::error_code ec;
    if (!fs::exists(entry.path, ec)) {
      err.line = e.line;
      err.message = "scene file \"" + file + "\" does not exist";
      return false;
    }
    // Names must be unique because buildIndexOf returns the first match, which would leave a
    // second scene of that name out of reach by name.
    for (auto& other : list)
      if (other.name == entry.name) {
        err.line = e.line;
        err.message = "two scenes are named \"" + entry.name + "\"";
        return false;
      }
    list.push_back(std::move(entry));
  }
  build_ = std::move(list);
  return true;
}

int SceneManager::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    tt::log::error("tintoss: scene %d is not in the build list (%d scenes); staying in \"%s\"\n",
                 buildIndex, sceneCountInBuildSettings(), active_.name.c_str());
    return false;
  }
  pending_ = ActiveScene{buildIndex, build_[static_cast<size_t>(buildIndex)].name,
                         build_[static_cast<size_t>(buildIndex)].path, {}};
  return true;
}

bool SceneManager::loadScene(const std::string& name) {
  const int idx = buildIndexOf(name);
  if (idx < 0) {
    tt::log::error("tintoss: no scene named \"%s\" in the build list; staying in \"%s\"\n",
                 name.c_str(), active_.name.c_str());
    return false;
  }
  return loadScene(idx);
}

int SceneManager::buildIndexOfFile(const std::string& path) const {
  std::error_code ec;
  for (size_t i = 0; i < build_.size(); ++i)
    if (fs::equivalent(build_[i].path, path, ec)) return static_cast<int>(i);
  // Not the listed file itself: the entry whose place in its scenes folder the file's path ends
  // with, whole folder and file names compared, the longest such place winning
  // (".../levels/level_03.json" is "levels/level_03.json", not a "level_03.json" at the top).
  const fs::path p = fs::absolute(fs::path(path), ec).lexically_normal();
  const std::vector<fs::path> parts(p.begin(), p.end());
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < build_.size(); ++i) {
    const fs::path f(build_[i].file);
    const std::vector<fs::path> tail(f.begin(), f.end());
    // The size test keeps the subtraction below inside parts. An equally long match does not
    // replace the best, so the earlier entry wins; "levels/level_03.json" (2 parts) beats
    // "level_03.json" (1 part) in either order.
    if (tail.empty() || tail.size() > parts.size() || tail.size() <= bestLength) continue;
    if (std::equal(tail.begin(), tail.end(), parts.end() - static_cast<std::ptrdiff_t>(tail.size()))) {
      best = static_cast<int>(i);
      bestLength = tail.size();
    }
  }
  return best;
}

void SceneManager::loadSceneFile(const std::string& path) {
  ActiveScene s{-1, fs::path(path).stem().string(), path, {}};
  if (const int i = buildIndexOfFile(path); i >= 0) {
    s.buildIndex = i;
    s.name = build_[static_cast<size_t>(i)].name;
  }
  pending_ = s;
}

bool SceneManager::applyPending(DataError& err) {
  if (!pending_) return true;
  ActiveScene next = *pending_;
  // Cleared before the read, so a file that fails is tried once and not again on the next call.
  pending_.reset();
  LoadedScene loaded;
  if (!tt::loadSceneFile(engine_, next.path, loaded, err)) return false;
  // The new objects already exist beside the old ones, so their roots and templates are handed to
  // unloadScene as the ones to spare.
  std::vector<GameObject*> spare = loaded.roots;
  spare.insert(spare.end(), loaded.templates.begin(), loaded.templates.end());
  engine_.unloadScene(spare);
  active_ = next;
  active_.files = std::move(loaded.files);
  // The active scene and its load time are set before makeLive, so code that runs as a root wakes
  // sees the new values. Templates stay dormant.
  engine_.clock.sceneLoadTime = engine_.clock.time;
  for (GameObject* r : loaded.roots) engine_.makeLive(*r);
  return true;
}

}  // namespace tt
