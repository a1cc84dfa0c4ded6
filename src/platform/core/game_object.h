#pragma once
// A scene object: name, tag, active flag, transform, children and components.
// Objects are created and destroyed through the Engine (engine.h), never with new/delete.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace tt {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  bool compareTag(const std::string& t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable of the components whose activity changes, at once.
  void setActive(bool on);

  // A template lives beside the scene, is never updated or found, and is only copied.
  bool isTemplate() const { return template_; }
  // Survives scene loads (only a root object can; the call applies to this object's root).
  void dontDestroyOnLoad();
  bool keptAcrossLoads() const;

  // Components. addComponent runs Awake/OnEnable at once when the object is live and active.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* attach(std::unique_ptr<Component> c);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
  }
  // Depth first, this object included; inactive objects only when includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  Component* getComponentByTypeName(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The path from the root, "Canvas/WinPanel/Next", as scripts and dumps name objects.
  std::string path() const;

 private:
  friend class Engine;
  friend class Component;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children())
      ch->gameObject().collectInChildren<T>(out, includeInactive);
  }
  void propagateActivity(bool wasActive);

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool template_ = false;
  bool keep_ = false;
  bool live_ = false;  // Awake has been run (false while a scene or copy is being assembled)
};

}  // namespace tt
