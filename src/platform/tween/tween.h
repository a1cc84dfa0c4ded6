#pragma once
// Value tweens: the opacity of a UI graphic (Image or Text) and the local scale of a Transform.
//
//   tt::Tween::fade(image, 0.7f, 1.0).from(0).setRealtime(true).onComplete([] { ... });
//   tt::Tween::scale(button.transform(), Vec3(1.1f, 1.1f, 0), 1.0).setLoopPingPong();
//
// Rules:
// - Without from() a tween starts at the target's value when it is made. from() puts the
//   start value on the target at once, before the next frame is drawn.
// - A tween made during a frame starts moving with the next frame's advance: this frame's
//   step covers time before it existed. So a 1 s tween made in an Update at game time t
//   reaches its end value in the first frame at or after t + 1. (A tween made between two
//   frames moves with the next one. Code that calls advance itself, without the frame loop's
//   frame count moving, sees the first advance after a tween is made skip it.)
// - Game-time tweens advance by the frame's game step and stand still at time scale 0;
//   real-time tweens (setRealtime) advance by the real step and play during a pause.
// - Ease defaults to OutQuad.
// - setLoopPingPong makes it run for ever, forward then backward then forward...; such a
//   tween never completes and its completion callback never runs.
// - A finished tween puts the end value on its target, then runs its completion callback.
// - A tween whose target object has been destroyed stops without its callback.
// - killAll stops and discards every tween, with no callbacks and no end values applied.
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tt {

class Graphic;
class Transform;
class TweenSystem;

// A running tween, by handle: calls on a finished or killed tween do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* s, uint64_t id) : system_(s), id_(id) {}

  // The start value, applied to the target at once. For a scale tween, from(s) is (s, s, s).
  TweenHandle& from(float v);
  TweenHandle& from(const Vec3& v);
  TweenHandle& setEase(Ease e);
  TweenHandle& setLoopPingPong();
  TweenHandle& setRealtime(bool realtime = true);
  TweenHandle& onComplete(std::function<void()> fn);

  bool alive() const;
  // Stops it where it is, without its callback.
  void cancel();
  uint64_t id() const { return id_; }

 private:
  TweenSystem* system_ = nullptr;
  uint64_t id_ = 0;
};

class TweenSystem : public Subsystem {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}

  // Durations in seconds (0 finishes at the next advance).
  TweenHandle fade(Graphic& target, float to, double duration);
  TweenHandle scale(Transform& target, const Vec3& to, double duration);

  // Called once per frame by the frame loop, after the routines.
  void advance(double gameDt, double realDt);
  void killAll();
  // Stops the tweens made with this group (see panel_pop.h), without callbacks.
  void killGroup(const Object* group);
  size_t running() const;

  struct State;
  State* find(uint64_t id);

 private:
  TweenHandle add(std::unique_ptr<State> s);
  void compact();

  Engine& engine_;
  std::vector<std::unique_ptr<State>> tweens_;
  uint64_t nextId_ = 1;
  uint64_t lastAdvanceFrame_ = ~uint64_t{0};
  bool advancing_ = false;
};

struct TweenSystem::State {
  enum class Kind { Fade, Scale };
  uint64_t id = 0;
  Kind kind = Kind::Fade;
  Ref<Graphic> graphic;          // Fade
  Ref<GameObject> transformOf;   // Scale: the object whose transform it scales
  Vec3 start{0}, end{0};         // Fade uses x
  double duration = 0;
  double elapsed = 0;
  Ease easing = Ease::OutQuad;
  bool pingPong = false;
  bool realtime = false;
  uint64_t madeInFrame = 0;      // the clock's frame count when it was made
  bool dead = false;
  const Object* group = nullptr;
  std::function<void()> complete;
};

// The façade game code uses, on the current engine.
class Tween {
 public:
  static TweenHandle fade(Graphic& target, float to, double duration);
  static TweenHandle scale(Transform& target, const Vec3& to, double duration);
  // Stops and discards every running tween (scene changes do this first).
  static void killAll();
};

}  // namespace tt
