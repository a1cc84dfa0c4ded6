#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the virtual callbacks in
// the order of the frame (see platform/app/frame_loop.h); each is empty by default.
#include "platform/core/ref.h"

#include <string>

namespace tt {

class GameObject;
class Transform;
class Engine;
struct Collision;  // platform/physics/collision.h
class Collider;    // platform/physics/collider.h
struct ComponentType;
template <class T>
class TypeBuilder;      // registry.h: what a type's static reflect fills
class ComponentReport;  // scene_rules.h: what a type's static validate reports to

class Component : public Object {
 public:
  Component() = default;
  // A copy (made when a template is copied) belongs to no object until it is attached.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(const std::string& t) const;

  // The enabled switch of this behaviour; OnEnable/OnDisable follow it while the object is active.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  const ComponentType* type() const { return type_; }

  // Which per-frame callbacks a type overrides, found when it registers, so the frame loop
  // skips the empty ones (a scene of 1,000 cans has 4,000 components).
  enum Hook : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kGUI = 8, kAllHooks = 15 };
  unsigned hooks() const { return hooks_; }
  bool started() const { return started_; }

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}      // once, when the object is created (or first activated)
  virtual void OnEnable() {}   // each time it becomes active and enabled
  virtual void OnDisable() {}
  virtual void Start() {}      // once, before its first Update
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}      // immediate GUI, after the UI pass
  virtual void OnDestroy() {}

  // Physics events, delivered after the step that produced them, never from inside Bullet.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  // Pointer: every frame while a touch that began on this object's collider is held, and once
  // when it is released.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  unsigned hooks_ = kAllHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
};

}  // namespace tt
