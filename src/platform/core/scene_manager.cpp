#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/json.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace tt {

bool SceneManager::loadBuildList(const std::string& buildJson, DataError& err) {
  err = DataError{buildJson, 0, "", "", ""};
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
    std::error_code ec;
    if (!fs::exists(entry.path, ec)) {
      err.line = e.line;
      err.message = "scene file \"" + file + "\" does not exist";
      return false;
    }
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
    std::fprintf(stderr, "tintoss: scene %d is not in the build list (%d scenes); staying in \"%s\"\n",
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
    std::fprintf(stderr, "tintoss: no scene named \"%s\" in the build list; staying in \"%s\"\n",
                 name.c_str(), active_.name.c_str());
    return false;
  }
  return loadScene(idx);
}

void SceneManager::loadSceneFile(const std::string& path) {
  ActiveScene s{-1, fs::path(path).stem().string(), path, {}};
  std::error_code ec;
  for (size_t i = 0; i < build_.size(); ++i)
    if (fs::equivalent(build_[i].path, path, ec)) {
      s.buildIndex = static_cast<int>(i);
      s.name = build_[i].name;
    }
  pending_ = s;
}

bool SceneManager::applyPending(DataError& err) {
  if (!pending_) return true;
  ActiveScene next = *pending_;
  pending_.reset();
  LoadedScene loaded;
  if (!tt::loadSceneFile(engine_, next.path, loaded, err)) return false;
  std::vector<GameObject*> spare = loaded.roots;
  spare.insert(spare.end(), loaded.templates.begin(), loaded.templates.end());
  engine_.unloadScene(spare);
  active_ = next;
  active_.files = std::move(loaded.files);
  engine_.clock.sceneLoadTime = engine_.clock.time;
  for (GameObject* r : loaded.roots) engine_.makeLive(*r);
  return true;
}

}  // namespace tt
