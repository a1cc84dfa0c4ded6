#pragma once
// A throw by keyboard or gamepad: the same press on the ball, drag and release a finger makes
// (ballThrow's OnMouseDown, OnMouseDrag, OnMouseUp, with its aim preview), made by driving the
// pointer from the keys before anything reads it (InputSystem::setPointerSource). While a
// level is in play these keys are the throw's, not the menus' focus:
//
//   arrows, D-pad, left stick   start aiming (the pointer presses on the ball), then move the
//                               aim point; Shift moves it slowly, the stick by how far it leans
//   Space, Enter, pad A         start aiming; while aiming, throw (let go at the aim point)
//   W, +, pad RB or RT          the speed setting a step up (held: on and on)
//   S, -, pad LB or LT          ... a step down
//
// The aim point starts where the last throw of the level was let go (relative to the ball),
// else above the ball. A screen element over the ball (a full-screen card) keeps the keys for
// the focus, as it would keep a finger's press. The aim ends without a throw, let go on the ball as a change of mind,
// when the level stops being in play (pause, a panel, the window left) or the player's own
// pointer presses; a real press then goes on as usual.
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/raw_input.h"

class ballThrow;

class KeyAim : public tt::Subsystem {
 public:
  // Installs itself as the engine's pointer source; GameManager makes it for every level.
  explicit KeyAim(tt::Engine& engine);

  // Aim point speed, in screen heights a second: keys, the stick fully over, with Shift.
  static constexpr float kKeySpeed = 0.45f, kStickSpeed = 0.6f, kSlowFactor = 0.25f;
  // Where a first aim starts: this far above the ball, in screen heights.
  static constexpr float kFirstAim = 0.22f;

  bool aiming() const { return aiming_; }
  tt::Vec2 aimPoint() const { return aim_; }

  // One frame's device state, after the filter (what the game sees).
  void apply(tt::RawInput& raw);

 private:
  ballThrow* readyBall() const;
  // Where the main camera shows a world point, when it is on the screen.
  bool onScreen(tt::Vec3 world, tt::Vec2& screen) const;
  void letGo(tt::RawInput& raw, tt::Vec2 at);
  void speedKeys(int direction, bool held);

  tt::Engine& engine_;
  bool aiming_ = false;
  tt::Ref<ballThrow> ball_;
  tt::Vec2 aim_{0, 0};
  bool hasOffset_ = false;
  tt::Vec2 offset_{0, 0};  // the last release's aim from the ball, in screen heights
  int scene_ = -1;         // the scene the remembered aim belongs to
  struct Repeat {
    bool held = false;
    double next = 0;
  } up_, down_;
};
