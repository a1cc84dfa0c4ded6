/*
 * Turns each frame's device snapshot into edges, navigation repeats and pointer callbacks.
 * beginFrame has to run before dispatchPointer: it keeps the last snapshot for comparison, lets
 * the filter and then the pointer source change the new one, and works out the press and release
 * flags. dispatchPointer acts on those flags, offers a press to the UI and otherwise to the object
 * under it, and remembers who took it until the release. The static Input functions read the same
 * state through the current engine's InputSystem.
 */
#include "platform/input/input.h"

#include "platform/core/game_object.h"
#include "platform/input/register.h"
#ifdef TT_HAVE_PHYSICS
#include "platform/physics/physics_world.h"
#endif

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tt {

bool InputSystem::has(const std::vector<Key>& ks, Key k) {
  return std::find(ks.begin(), ks.end(), k) != ks.end();
}

void InputSystem::beginFrame(const RawInput& raw) {
  // prev_ holds the snapshot after filter and source, so the key edges follow what the game saw: a
  // held key that the filter starts to hide gives keyWentUp.
  prev_ = cur_;
  cur_ = raw;
  updateNavigation(raw);
  if (filter_) filter_(cur_);
  // Cleared between filter and source, so a true value after this point comes from the source.
  cur_.pointerFromKeys = false;
  if (source_) source_(cur_);
  // With no pointer in the snapshot the old position stays, so a lifted finger is released where
  // it was last seen.
  if (cur_.pointerPresent || cur_.pointerHeld || cur_.pointerTapped) position_ = cur_.pointer;
  // A tap (down and up since the last frame) counts as a press and a release in this frame.
  // A release and a new press both since the last frame are lost: the button looks held.
  const bool was = prev_.pointerHeld;
  down_ = !was && (cur_.pointerHeld || cur_.pointerTapped);
  // A tap from rest (was false, held false, tapped true) sets both flags; with was true the same
  // input sets up_ alone.
  up_ = (was && !cur_.pointerHeld) || (!was && !cur_.pointerHeld && cur_.pointerTapped);
  pressAt_ = down_ && cur_.pressPointKnown ? cur_.pressPoint : position_;
}

void InputSystem::updateNavigation(const RawInput& d) {
  // Held now (keys, or the stick along its stronger axis past half way), or pressed and let go
  // since the last frame (a tap fires once and holds nothing).
  const Vec2 s = d.padStick;
  // A tie counts as across: a stick at (0.6, 0.6) gives Right and not Up.
  const bool across = std::abs(s.x) >= std::abs(s.y);
  const float kStick = 0.5f;
  const bool shift = has(d.keysHeld, Key::Shift);
  struct Source {
    std::initializer_list<Key> keys;
    bool stick;
    bool shifted;  // Tab only: with Shift or without
  };
  // The rows stand in the order of NavAction, since the index serves as the action here and in
  // navigated().
  const Source sources[7] = {
      {{Key::Up, Key::PadUp}, !across && s.y > kStick, false},
      {{Key::Down, Key::PadDown}, !across && s.y < -kStick, false},
      {{Key::Left, Key::PadLeft}, across && s.x < -kStick, false},
      {{Key::Right, Key::PadRight}, across && s.x > kStick, false},
      {{Key::Tab}, false, false},
      {{Key::Tab}, false, true},
      {{Key::Enter, Key::Space, Key::PadA}, false, false},
  };
  const double t = engine_.clock.realtimeSinceStartup;
  for (int i = 0; i < 7; ++i) {
    const Source& src = sources[i];
    const bool tabLike = i == static_cast<int>(NavAction::Next) || i == static_cast<int>(NavAction::Previous);
    // Letting go of Shift while Tab stays held ends Previous and fires Next at once, as a new
    // press.
    const bool fits = !tabLike || shift == src.shifted;
    bool down = src.stick, tapped = false;
    for (Key k : src.keys) {
      down = down || (fits && has(d.keysHeld, k));
      tapped = tapped || (fits && has(d.keysTapped, k));
    }
    NavState& n = nav_[i];
    n.fired = false;
    if ((down || tapped) && !n.held) {
      n.fired = true;
      // Held from t = 10.0, a direction fires at 10.0, at about 10.4 and then about every 0.1 s.
      n.next = t + kNavRepeatDelay;
    } else if (down && t + 1e-9 >= n.next && i != static_cast<int>(NavAction::Press)) {
      // A held direction or Tab walks on; a held Enter presses once.
      n.fired = true;
      // Counted from now and not from the missed time, so a long frame gives one repeat, not a
      // burst.
      n.next = t + kNavRepeatEvery;
    }
    n.held = down;
  }
  // The stick counts by its length, so (0.4, 0.4), about 0.57, is use of the pad although neither
  // axis is far enough to navigate.
  keysUsed_ = !d.keysTapped.empty() || (glm::length(d.padStick) > kStick && !(glm::length(prevDevice_.padStick) > kStick));
  for (Key k : d.keysHeld) keysUsed_ = keysUsed_ || !has(prevDevice_.keysHeld, k);
  pointerUsed_ = (d.pointerHeld && !prevDevice_.pointerHeld) || d.pointerTapped ||
                 (d.pointerPresent && prevDevice_.pointerPresent && d.pointer != prevDevice_.pointer);
  // Kept apart from prev_, which the filter and source may have changed.
  prevDevice_ = d;
}

bool InputSystem::anyNavigation() const {
  for (const NavState& n : nav_)
    if (n.fired) return true;
  return false;
}

bool InputSystem::key(Key k) const { return has(cur_.keysHeld, k) || has(cur_.keysTapped, k); }

bool InputSystem::keyWentDown(Key k) const {
  return !has(prev_.keysHeld, k) && (has(cur_.keysHeld, k) || has(cur_.keysTapped, k));
}

bool InputSystem::keyWentUp(Key k) const {
  const bool was = has(prev_.keysHeld, k), now = has(cur_.keysHeld, k);
  return (was && !now) || (!was && !now && has(cur_.keysTapped, k));
}

PointerEvent InputSystem::eventAt(Vec2 screen) const {
  PointerEvent e;
  e.screen = screen;
  if (screenRay_)
    if (std::optional<ScreenRay> r = screenRay_(screen)) {
      e.ray = r->ray;
      e.reach = r->reach;
    }
  return e;
}

GameObject* InputSystem::objectUnder(const PointerEvent& e) const {
  if (!e.ray) return nullptr;
  // A raycast set from outside replaces the physics pick entirely, even when it returns null.
  if (raycast_) return raycast_(*e.ray);
#ifdef TT_HAVE_PHYSICS
  if (auto* world = engine_.findSubsystem<PhysicsWorld>()) {
    RaycastHit hit;
    if (world->raycast(*e.ray, e.reach, hit)) return hit.gameObject;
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
  if (ui_.navigate) ui_.navigate();
  const Vec2 p = position_;
  if (down_) {
    pressing_ = true;
    uiPress_ = ui_.press && ui_.press(pressAt_);
    if (!uiPress_) {
      event_ = eventAt(pressAt_);
      target_ = objectUnder(event_);
      send(&Component::OnMouseDown);
    } else {
      target_ = nullptr;
    }
  } else if (pressing_ && cur_.pointerHeld) {
    if (uiPress_) {
      if (ui_.drag) ui_.drag(p);
    } else if (target_) {
      event_ = eventAt(p);
      send(&Component::OnMouseDrag);
    }
  }
  // Not an else of the press branch: a tap has to deliver its press and its release in one call.
  if (up_ && pressing_) {
    if (uiPress_) {
      if (ui_.release) ui_.release(p);
    } else if (target_) {
      event_ = eventAt(p);
      send(&Component::OnMouseUp);
    }
    pressing_ = false;
    uiPress_ = false;
    // Let go only after OnMouseUp, so pointerTarget() still names the object during that callback.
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
const PointerEvent& Input::pointerEvent() { return sys().pointerEvent(); }
bool Input::pressCancelled() { return sys().pressCancelled(); }

void registerInputComponents(Registry&) {}

}  // namespace tt
