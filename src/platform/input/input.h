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
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/raw_input.h"

#include <functional>

namespace tt {

struct Ray;  // platform/render/camera.h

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
  // This frame's release was no letting go: the window lost focus mid-press, or the system
  // took the touch (RawInput::pointerCancelled). A throw is called off.
  bool pressCancelled() const { return cur_.focusLost || cur_.pointerCancelled; }

  // Set by the UI (platform/ui/ui_system.cpp). press returns true when the UI takes it.
  struct UIHooks {
    std::function<bool(Vec2)> press;
    std::function<void(Vec2)> drag;
    std::function<void(Vec2)> release;
  };
  void setUIHooks(UIHooks hooks) { ui_ = std::move(hooks); }

  // Replaces the pick of the object under a press: given the main camera's ray through the
  // pointer, the object whose pointer callbacks it reaches, or null. Unset, the physics world's
  // ray cast decides (the nearest solid collider's object, up to the camera's far plane).
  using Raycast = std::function<GameObject*(const Ray&)>;
  void setRaycast(Raycast r) { raycast_ = std::move(r); }

  // Sees (and may change) each frame's device state before anything reads it. Something that
  // covers the whole game, like a full-screen ad, takes the keys for itself this way.
  using Filter = std::function<void(RawInput&)>;
  void setFilter(Filter f) { filter_ = std::move(f); }

  // The object that the held press began on, while it is held.
  GameObject* pointerTarget() const { return target_.get(); }

 private:
  static bool has(const std::vector<Key>& ks, Key k);
  GameObject* objectUnder(Vec2 screen) const;
  void send(void (Component::*callback)());

  Engine& engine_;
  RawInput prev_, cur_;
  Vec2 position_{0, 0};
  Vec2 pressAt_{0, 0};  // where this frame's press touched down
  bool down_ = false, up_ = false;
  UIHooks ui_;
  Raycast raycast_;
  Filter filter_;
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
  // The press that ends this frame was not let go (see InputSystem::pressCancelled).
  static bool pressCancelled();
};

}  // namespace tt
