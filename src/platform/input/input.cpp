#include "platform/input/input.h"

#include "platform/core/game_object.h"
#include "platform/input/register.h"
#include "platform/render/camera.h"
#ifdef TT_HAVE_PHYSICS
#include "platform/physics/physics_world.h"
#endif

#include <algorithm>

namespace tt {

bool InputSystem::has(const std::vector<Key>& ks, Key k) {
  return std::find(ks.begin(), ks.end(), k) != ks.end();
}

void InputSystem::beginFrame(const RawInput& raw) {
  prev_ = cur_;
  cur_ = raw;
  if (filter_) filter_(cur_);
  if (cur_.pointerPresent || cur_.pointerHeld || cur_.pointerTapped) position_ = cur_.pointer;
  // A tap (down and up since the last frame) counts as a press and a release in this frame.
  // A release and a new press both since the last frame are lost: the button looks held.
  const bool was = prev_.pointerHeld;
  down_ = !was && (cur_.pointerHeld || cur_.pointerTapped);
  up_ = (was && !cur_.pointerHeld) || (!was && !cur_.pointerHeld && cur_.pointerTapped);
  pressAt_ = down_ && cur_.pressPointKnown ? cur_.pressPoint : position_;
}

bool InputSystem::key(Key k) const { return has(cur_.keysHeld, k) || has(cur_.keysTapped, k); }

bool InputSystem::keyWentDown(Key k) const {
  return !has(prev_.keysHeld, k) && (has(cur_.keysHeld, k) || has(cur_.keysTapped, k));
}

bool InputSystem::keyWentUp(Key k) const {
  const bool was = has(prev_.keysHeld, k), now = has(cur_.keysHeld, k);
  return (was && !now) || (!was && !now && has(cur_.keysTapped, k));
}

GameObject* InputSystem::objectUnder(Vec2 screen) const {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const Ray ray = cam->screenPointToRay(screen);
  if (raycast_) return raycast_(ray);
#ifdef TT_HAVE_PHYSICS
  if (auto* world = engine_.findSubsystem<PhysicsWorld>()) {
    RaycastHit hit;
    if (world->raycast(ray, cam->farClipPlane, hit)) return hit.gameObject;
  }
#endif
  return nullptr;
}

void InputSystem::send(void (Component::*callback)()) {
  GameObject* o = target_.get();
  if (!o) return;
  // A callback may add or destroy components of the object; call those there now, by handle.
  std::vector<Ref<Component>> comps;
  for (auto& c : o->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (c && !c->destroyRequested() && !o->destroyRequested() && c->isActiveAndEnabled())
      (c->*callback)();
  }
}

void InputSystem::dispatchPointer() {
  const Vec2 p = position_;
  if (down_) {
    pressing_ = true;
    uiPress_ = ui_.press && ui_.press(pressAt_);
    target_ = uiPress_ ? nullptr : objectUnder(pressAt_);
    if (!uiPress_) send(&Component::OnMouseDown);
  } else if (pressing_ && cur_.pointerHeld) {
    if (uiPress_) {
      if (ui_.drag) ui_.drag(p);
    } else {
      send(&Component::OnMouseDrag);
    }
  }
  if (up_ && pressing_) {
    if (uiPress_) {
      if (ui_.release) ui_.release(p);
    } else {
      send(&Component::OnMouseUp);
    }
    pressing_ = false;
    uiPress_ = false;
    target_.reset();
  }
}

namespace {
InputSystem& sys() { return Engine::current().subsystem<InputSystem>(); }
}  // namespace

Vec3 Input::mousePosition() {
  const Vec2 p = sys().pointerPosition();
  return {p.x, p.y, 0};
}
bool Input::getMouseButton(int button) { return button == 0 && sys().pointerHeld(); }
bool Input::getMouseButtonDown(int button) { return button == 0 && sys().pointerWentDown(); }
bool Input::getMouseButtonUp(int button) { return button == 0 && sys().pointerWentUp(); }
bool Input::getKey(Key k) { return sys().key(k); }
bool Input::getKeyDown(Key k) { return sys().keyWentDown(k); }
bool Input::getKeyUp(Key k) { return sys().keyWentUp(k); }
bool Input::focusLost() { return sys().focusLost(); }
bool Input::pressCancelled() { return sys().pressCancelled(); }

void registerInputComponents(Registry&) {}

}  // namespace tt
