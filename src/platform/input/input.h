#pragma once
// Pointer and keys as two snapshots per frame (this frame's and the last), with the edges
// between them, and the routing of a press: to the UI first, else to the 3D object under it.
//
// Pointer callbacks, as dispatchPointer delivers them for a press that began on a collider
// (the ball throw depends on this order):
//   press frame         OnMouseDown only
//   each later frame    OnMouseDrag, while the pointer is held (moving or not, on the object or off)
//   release frame       OnMouseUp once, wherever the pointer is; no OnMouseDrag that frame
// A press and release between two frames gives OnMouseDown then OnMouseUp in one frame.
// A press is tested (UI first, then the object under it) where it touched down, when the
// device reports that point; a fast start is then a drag of the ball, not a press on nothing.
// A press the UI takes never reaches the 3D scene, even when it is later dragged off the UI.
// During each callback pointerEvent() holds the screen point and the main camera's ray through it.
//
// Input knows no camera: whoever owns the cameras (the frame loop) gives it the ray through a
// screen point with setScreenRay.
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/raw_input.h"

#include <functional>
#include <optional>

namespace tt {

// The pointer as a callback sees it: where it is, and the line into the scene under it.
struct PointerEvent {
  Vec2 screen{0, 0};           // pixels from the bottom-left
  std::optional<Ray> ray;      // none without a camera
  float reach = 0;             // metres along the ray a pick looks (the camera's far plane)
};

// What moves the keyboard and gamepad focus between widgets (platform/ui/focus_navigator.h):
// the arrows, the D-pad and the left stick move it; Tab and Shift+Tab step through the reading
// order; Enter, Space and the pad's A press.
enum class NavAction { Up, Down, Left, Right, Next, Previous, Press };

class InputSystem : public Subsystem {
 public:
  explicit InputSystem(Engine& engine) : engine_(engine) {}

  // The frame's device state; the previous one becomes the reference for the edges.
  void beginFrame(const RawInput& raw);
  // Delivers this frame's press, drag or release (see above).
  void dispatchPointer();

  // Pixels from the bottom-left; the last known position when no pointer is present.
  Vec2 pointerPosition() const { return position_; }
  bool pointerHeld() const { return cur_.pointerHeld || cur_.pointerTapped; }
  bool pointerWentDown() const { return down_; }
  bool pointerWentUp() const { return up_; }
  // A key held now, or pressed and released since the last frame.
  bool key(Key k) const;
  bool keyWentDown(Key k) const;
  bool keyWentUp(Key k) const;
  // The window lost focus, or was minimised or hidden, since the last frame (RawInput::focusLost).
  bool focusLost() const { return cur_.focusLost; }
  // The gamepads' left stick (RawInput::padStick), as the game sees it.
  Vec2 padStick() const { return cur_.padStick; }
  // The pointer this frame was pressed or moved by keys or a pad (RawInput::pointerFromKeys).
  bool pointerFromKeys() const { return cur_.pointerFromKeys; }

  // A navigation action this frame: it went down, or it is held and repeats (the first repeat
  // after kNavRepeatDelay, then every kNavRepeatEvery seconds of real time). Read from the
  // devices before the filter: a card that keeps the keys from the game still has its own
  // buttons reached by them (the widgets it covers are out of reach anyway).
  bool navigated(NavAction a) const { return nav_[static_cast<int>(a)].fired; }
  bool anyNavigation() const;
  // The player's own pointer (not one driven by keys) went down or moved this frame.
  bool pointerUsed() const { return pointerUsed_; }
  // A key or pad button went down, or the stick was pushed, this frame (before the filter).
  bool keysUsed() const { return keysUsed_; }
  static constexpr double kNavRepeatDelay = 0.4, kNavRepeatEvery = 0.1;
  // This frame's release was no letting go: the window lost focus mid-press, or the system
  // took the touch (RawInput::pointerCancelled). A throw is called off.
  bool pressCancelled() const { return cur_.focusLost || cur_.pointerCancelled; }

  // Set by the UI (platform/ui/ui_system.cpp). press returns true when the UI takes it.
  struct UIHooks {
    std::function<bool(Vec2)> press;
    std::function<void(Vec2)> drag;
    std::function<void(Vec2)> release;
    // Called first in each dispatchPointer, for the keyboard and gamepad focus.
    std::function<void()> navigate;
  };
  void setUIHooks(UIHooks hooks) { ui_ = std::move(hooks); }

  // The main camera's ray through a screen point and how far a pick looks along it, or nothing
  // when there is no camera (then nothing in 3D is pressed).
  struct ScreenRay {
    Ray ray;
    float reach = 0;
  };
  using ScreenRayFn = std::function<std::optional<ScreenRay>(Vec2)>;
  void setScreenRay(ScreenRayFn f) { screenRay_ = std::move(f); }

  // Replaces the pick of the object under a press: given the main camera's ray through the
  // pointer, the object whose pointer callbacks it reaches, or null. Unset, the physics world's
  // ray cast decides (the nearest solid collider's object, up to the camera's far plane).
  using Raycast = std::function<GameObject*(const Ray&)>;
  void setRaycast(Raycast r) { raycast_ = std::move(r); }

  // The pointer of the callback being delivered (OnMouseDown, OnMouseDrag, OnMouseUp): its
  // screen point and ray. Between callbacks it keeps the last one.
  const PointerEvent& pointerEvent() const { return event_; }

  // Sees (and may change) each frame's device state before anything reads it. Something that
  // covers the whole game, like a full-screen ad, takes the keys for itself this way.
  using Filter = std::function<void(RawInput&)>;
  void setFilter(Filter f) { filter_ = std::move(f); }

  // Sees each frame's device state after the filter and may drive the pointer in it (press,
  // move, let go) from keys or a gamepad, setting RawInput::pointerFromKeys while it does: a
  // level's throw by keys goes through the very press, drag and release a finger makes.
  using PointerSource = std::function<void(RawInput&)>;
  void setPointerSource(PointerSource s) { source_ = std::move(s); }

  // The object that the held press began on, while it is held.
  GameObject* pointerTarget() const { return target_.get(); }

 private:
  static bool has(const std::vector<Key>& ks, Key k);
  void updateNavigation(const RawInput& device);
  PointerEvent eventAt(Vec2 screen) const;
  GameObject* objectUnder(const PointerEvent& e) const;
  void send(void (Component::*callback)());

  Engine& engine_;
  RawInput prev_, cur_;
  Vec2 position_{0, 0};
  Vec2 pressAt_{0, 0};  // where this frame's press touched down
  bool down_ = false, up_ = false;
  UIHooks ui_;
  Raycast raycast_;
  ScreenRayFn screenRay_;
  PointerEvent event_;
  Filter filter_;
  PointerSource source_;
  struct NavState {
    bool held = false;
    bool fired = false;
    double next = 0;  // real time of the next repeat
  };
  NavState nav_[7];
  bool pointerUsed_ = false;
  bool keysUsed_ = false;
  RawInput prevDevice_;
  bool pressing_ = false;  // a press is in progress (from its down edge to its up edge)
  bool uiPress_ = false;   // ... and the UI took it
  Ref<GameObject> target_;
};

// The game's view of the devices (mouse button 0 is the left button or the first touch).
class Input {
 public:
  // Pixels from the bottom-left; z is 0.
  static Vec3 mousePosition();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  static bool getKey(Key k);
  static bool getKeyDown(Key k);
  static bool getKeyUp(Key k);
  // The player left the game this frame: the window lost focus, or was minimised or hidden.
  static bool focusLost();
  // The pointer of the callback now running (InputSystem::pointerEvent).
  static const PointerEvent& pointerEvent();
  // The press that ends this frame was not let go (see InputSystem::pressCancelled).
  static bool pressCancelled();
};

}  // namespace tt
