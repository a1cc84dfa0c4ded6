/*
 * Walks a loaded, dormant scene and gathers what is wrong with it as findings on a SceneCheck.
 * runAll calls the validate of each component whose type has one, through a ComponentReport that
 * puts the type name before the field, and then the named rules; both append to the same findings.
 * describe turns one finding into a line of text by asking the loaded scene where the data was
 * written. The readers at the end fetch field values by name through the registry, so rules need
 * no component headers.
 */
#include "platform/core/scene_rules.h"

#include <filesystem>
#include <stdexcept>

namespace tt {

namespace {

// Adds a parent before its children, so the list keeps tree order; inactive objects are not
// filtered out.
void collect(GameObject& g, std::vector<GameObject*>& out) {
  out.push_back(&g);
  for (Transform* ch : g.transform().children()) collect(ch->gameObject(), out);
}

}  // namespace

std::vector<GameObject*> SceneCheck::objects() const {
  std::vector<GameObject*> out;
  for (GameObject* r : scene.roots) collect(*r, out);
  return out;
}

std::vector<GameObject*> SceneCheck::templates() const {
  std::vector<GameObject*> out;
  for (GameObject* r : scene.templates) collect(*r, out);
  return out;
}

std::vector<Component*> SceneCheck::components(const std::string& typeName, bool inTemplates) const {
  std::vector<Component*> out;
  for (GameObject* g : inTemplates ? templates() : objects())
    for (auto& c : g->components())
      if (c->type() && c->type()->name == typeName) out.push_back(c.get());
  return out;
}

std::string SceneCheck::describe(const SceneFinding& f) const {
  // "Type.field[i]" is looked up as "field[i]" on the component.
  const size_t dot = f.field.find('.');
  // A field without a dot, such as the empty one of a finding on a whole object, is looked up
  // unchanged.
  const std::string member = dot == std::string::npos ? f.field : f.field.substr(dot + 1);
  const SourcePlace p = scene.placeOf(f.where, member);
  DataError e;
  // An included file as one path ("scenes/prefabs/room.json", not "scenes/levels/../prefabs/..."),
  // so a mistake in a file that many scenes include reads the same from each of them.
  e.file = p.file.empty() ? file : std::filesystem::path(p.file).lexically_normal().string();
  e.line = p.line;
  if (auto* g = dynamic_cast<const GameObject*>(f.where)) e.object = g->path();
  else if (auto* c = dynamic_cast<const Component*>(f.where)) e.object = c->gameObject().path();
  e.field = f.field;
  e.message = f.message;
  e.via = p.via;
  return e.str();
}

SceneRules& SceneRules::global() {
  static SceneRules r;
  return r;
}

const std::string& ComponentReport::typeName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return self_.type() ? self_.type()->name : none;
}

void ComponentReport::field(std::string_view name, std::string message) {
  // Checked before the report, so a misspelt name throws and adds no finding.
  if (self_.type()) self_.type()->require(name, typeName() + ".validate");
  scene.report(&self_, typeName() + "." + std::string(name), std::move(message));
}

void ComponentReport::field(std::string_view name, size_t index, std::string message) {
  if (self_.type()) self_.type()->require(name, typeName() + ".validate");
  // Index 2 of "Stars" on a GameManager gives "GameManager.Stars[2]"; describe cuts it after the
  // dot to find that element's line.
  scene.report(&self_, typeName() + "." + std::string(name) + "[" + std::to_string(index) + "]", std::move(message));
}

void ComponentReport::self(std::string message) { scene.report(&self_, "", std::move(message)); }

void ComponentReport::on(const Object* where, std::string message) { scene.report(where, "", std::move(message)); }

void validateComponents(SceneCheck& check) {
  for (bool inTemplates : {false, true})
    for (GameObject* g : inTemplates ? check.templates() : check.objects())
      for (auto& c : g->components())
        if (c->type() && c->type()->validate) {
          ComponentReport r(check, *c);
          c->type()->validate(*c, r);
        }
}

void SceneRules::add(const std::string& name, SceneRule rule, std::initializer_list<std::string_view> reads) {
  // Every name is resolved before rules_ is touched, so a throw leaves the rules as they were.
  for (std::string_view f : reads) Registry::global().require(f, "scene rule \"" + name + "\"");
  for (auto& [n, r] : rules_)
    if (n == name) {
      // Replaced in place, so the rule keeps its turn: adding "a", "b" and "a" again still runs
      // "a" first.
      r = std::move(rule);
      return;
    }
  rules_.emplace_back(name, std::move(rule));
}

void SceneRules::runAll(SceneCheck& check) const {
  validateComponents(check);
  for (auto& [n, r] : rules_) r(check);
}

const FieldDesc* fieldOf(const Component& c, std::string_view name) {
  return c.type() ? &c.type()->require(name, "a scene rule") : nullptr;
}

size_t listSize(Component& c, std::string_view name) {
  const FieldDesc* f = fieldOf(c, name);
  return f ? f->size(c) : 0;
}

bool fieldValue(Component& c, std::string_view name, size_t index, FieldValue& out) {
  const FieldDesc* f = fieldOf(c, name);
  // An empty list has size 0, so even index 0 fails here, and out keeps its old value.
  if (!f || index >= f->size(c)) return false;
  out = f->get(c, index);
  return true;
}

int64_t intField(Component& c, std::string_view name, int64_t fallback) {
  FieldValue v;
  if (!fieldValue(c, name, 0, v)) return fallback;
  // Nothing is converted: a field holding another type, such as a bool, gives the fallback, as
  // does an empty list.
  auto* i = std::get_if<int64_t>(&v);
  return i ? *i : fallback;
}

bool boolField(Component& c, std::string_view name, bool fallback) {
  FieldValue v;
  if (!fieldValue(c, name, 0, v)) return fallback;
  auto* b = std::get_if<bool>(&v);
  return b ? *b : fallback;
}

// Null may mean an unset reference, an index past the end or a field that holds no reference; a
// rule that must tell them apart can use listSize or fieldValue.
Object* refField(Component& c, std::string_view name, size_t index) {
  FieldValue v;
  if (!fieldValue(c, name, index, v)) return nullptr;
  auto* o = std::get_if<Object*>(&v);
  return o ? *o : nullptr;
}

}  // namespace tt
