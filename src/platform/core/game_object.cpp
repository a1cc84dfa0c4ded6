/*
 * Works out whether objects are active and kept by climbing their transform parents, and turns
 * changes of the active flag into hook calls. Nothing inherited is cached, so a new parent counts
 * at once. Enabling and newly attached components are passed on to the engine, while disabling is
 * carried out here.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

#include <cassert>

namespace tt {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().active_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  // Must be read before the flag changes: under an inactive parent it is false both before and
  // after, so no hook runs.
  const bool was = activeInHierarchy();
  active_ = on;
  if (live_) propagateActivity(was);
}

// Called after this object's own flag changed; `wasActive` is its hierarchy activity before.
void GameObject::propagateActivity(bool wasActive) {
  const bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now)
    engine_->enableTree(*this);
  else {
    // Children first would be Unity's order for OnDisable; ours goes parents first like enable,
    // which no game code depends on.
    std::vector<GameObject*> tree;
    engine_->collectSubtree(*this, tree);
    for (GameObject* o : tree) {
      // This object's own flag has just been cleared, so it is exempt from the skip.
      if (!o->active_ && o != this) continue;
      for (auto& c : o->components_)
        if (c->enabledCalled_) {
          // Cleared before the call, so a nested setActive inside OnDisable cannot run the hook
          // twice.
          c->enabledCalled_ = false;
          c->OnDisable();
        }
    }
  }
}

// The flag goes on the root, where keptAcrossLoads reads it; a child moved to another root follows
// that root's flag.
void GameObject::dontDestroyOnLoad() { transform_.root().gameObject().keep_ = true; }

bool GameObject::keptAcrossLoads() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().keep_;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  assert(c && !c->owner_ && "a component belongs to one object");
  Component* raw = c.get();
  raw->owner_ = this;
  if (!raw->type_) raw->type_ = Registry::global().of(typeid(*raw));
  if (raw->type_) raw->hooks_ = raw->type_->hooks;
  // Stored before the engine is told, so an Awake run from there already finds the component
  // through getComponent.
  components_.push_back(std::move(c));
  engine_->componentAttached(*raw);
  return raw;
}

Component* GameObject::getComponentByTypeName(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->type_ && c->type_->name == typeName && !c->destroyRequested()) return c.get();
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

}  // namespace tt
