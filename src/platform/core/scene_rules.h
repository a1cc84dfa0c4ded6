#pragma once
// Rules a scene's data must keep beyond what the loader checks, run by `tintoss check-scenes`
// on each scene of the build list once it is loaded (dormant: no callback has run, references
// are resolved). The platform adds its own (widget bindings); the game adds the rules of its
// levels:
//
//   tt::SceneRules::global().add("level", [](tt::SceneCheck& c) {
//     for (tt::GameObject* g : c.objects()) ...
//     c.report(component, "GameManager.Stars", "needs three stars, has 2");
//   });
//
// Rules that are about one component are its static validate (registry.h), given the
// component itself and a ComponentReport; the rules here are those about several. Rules work
// through the registry (type and field names), so they need no game header; the names a rule
// reads are given when it is added and resolved then, so a misspelt one stops the game at
// registration instead of switching a check off.
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

#include <functional>
#include <string>
#include <vector>

namespace tt {

// One thing wrong: the object or component it is on, the field ("GameManager.ballCount",
// "" for the object itself) and what is wrong with it.
struct SceneFinding {
  const Object* where = nullptr;
  std::string field;
  std::string message;
};

class SceneCheck {
 public:
  SceneCheck(Engine& engine, const LoadedScene& scene, std::string file, int buildIndex, int sceneCount)
      : engine(engine), scene(scene), file(std::move(file)), buildIndex(buildIndex), sceneCount(sceneCount) {}

  Engine& engine;
  const LoadedScene& scene;
  const std::string file;  // the scene file being checked
  const int buildIndex;    // its place in the build list
  const int sceneCount;    // length of the build list
  std::vector<SceneFinding> findings;

  void report(const Object* where, std::string field, std::string message) {
    findings.push_back({where, std::move(field), std::move(message)});
  }

  // The scene's objects, templates left out, every tree depth first in file order.
  std::vector<GameObject*> objects() const;
  // The scene's template trees, depth first.
  std::vector<GameObject*> templates() const;
  // Components of a registered type name among objects() (or templates()).
  std::vector<Component*> components(const std::string& typeName, bool inTemplates = false) const;

  // "file:line: object "path": field "X": message", pointing at the line that wrote the field
  // (else the component's or the object's entry, in the prefab that holds it).
  std::string describe(const SceneFinding& f) const;
};

// What a component's validate reports: on a field of its own by name ("Stars" is reported as
// "GameManager.Stars"), on itself, or on another object it found wrong.
class ComponentReport {
 public:
  ComponentReport(SceneCheck& check, const Component& self) : scene(check), self_(self) {}
  SceneCheck& scene;  // the scene being checked: its objects, its place in the build list

  // A field the type does not have is a std::logic_error naming it.
  void field(std::string_view name, std::string message);
  void field(std::string_view name, size_t index, std::string message);
  void self(std::string message);
  void on(const Object* where, std::string message);

 private:
  const std::string& typeName() const;
  const Component& self_;
};

// Runs the validate of every component that has one: the scene's objects, then its templates.
void validateComponents(SceneCheck& check);

using SceneRule = std::function<void(SceneCheck&)>;

class SceneRules {
 public:
  static SceneRules& global();
  // Adding a name again replaces its rule (the register functions may run twice). `reads`
  // are the "Type.field" names the rule looks up: each must be registered by now, or the add
  // is a std::logic_error naming it.
  void add(const std::string& name, SceneRule rule, std::initializer_list<std::string_view> reads = {});
  // Every component's validate, then the rules in the order they were added.
  void runAll(SceneCheck& check) const;

 private:
  std::vector<std::pair<std::string, SceneRule>> rules_;
};

// Reading registered fields by name, for rules and scripts. A field that a registered type
// does not have is a std::logic_error naming it (a misspelt name would read as nothing and
// switch a check off); a component of no registered type reads as nothing.
const FieldDesc* fieldOf(const Component& c, std::string_view name);
size_t listSize(Component& c, std::string_view name);
bool fieldValue(Component& c, std::string_view name, size_t index, FieldValue& out);
int64_t intField(Component& c, std::string_view name, int64_t fallback = 0);
bool boolField(Component& c, std::string_view name, bool fallback = false);
Object* refField(Component& c, std::string_view name, size_t index = 0);

}  // namespace tt
