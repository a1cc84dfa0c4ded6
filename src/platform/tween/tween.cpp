/*
 * Runs opacity and scale tweens from creation to their last step. fade and scale capture the
 * target's present value, add gives the State an id, and handles look that id up on each call, so
 * a handle that outlives its tween does nothing. advance moves the live tweens by the game or the
 * real step and writes the eased value to the target. Stopping a tween just sets its dead flag;
 * compact frees the dead states, and never while advance is walking the list.
 */
#include "platform/tween/tween.h"

#include "platform/core/game_object.h"
#include "platform/tween/register.h"
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tt {

namespace {

using State = TweenSystem::State;

bool targetAlive(const State& s) {
  return s.kind == State::Kind::Fade ? s.graphic.get() != nullptr : s.transformOf.get() != nullptr;
}

// Puts the value at progress p (0..1, before easing) on the target.
void applyAt(State& s, float p) {
  const float e = ease(s.easing, p);
  if (s.kind == State::Kind::Fade) {
    if (Graphic* g = s.graphic.get()) g->setOpacity(s.start.x + (s.end.x - s.start.x) * e);
  } else if (GameObject* o = s.transformOf.get()) {
    o->transform().setLocalScale(s.start + (s.end - s.start) * e);
  }
}

}  // namespace

// ---- handle ----

TweenHandle& TweenHandle::from(float v) {
  if (State* s = system_ ? system_->find(id_) : nullptr) {
    s->start = s->kind == State::Kind::Fade ? Vec3(v, 0, 0) : Vec3(v);
    // Progress 0 eases to 0, so this shows the start value; elapsed is untouched, and a running
    // tween carries on from its present progress.
    applyAt(*s, 0);
  }
  return *this;
}

TweenHandle& TweenHandle::from(const Vec3& v) {
  if (State* s = system_ ? system_->find(id_) : nullptr) {
    assert(s->kind == State::Kind::Scale && "an opacity tween starts from one number");
    s->start = v;
    applyAt(*s, 0);
  }
  return *this;
}

TweenHandle& TweenHandle::setEase(Ease e) {
  if (State* s = system_ ? system_->find(id_) : nullptr) s->easing = e;
  return *this;
}

TweenHandle& TweenHandle::setLoopPingPong() {
  if (State* s = system_ ? system_->find(id_) : nullptr) s->pingPong = true;
  return *this;
}

TweenHandle& TweenHandle::setRealtime(bool realtime) {
  if (State* s = system_ ? system_->find(id_) : nullptr) s->realtime = realtime;
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
  if (State* s = system_ ? system_->find(id_) : nullptr) s->complete = std::move(fn);
  return *this;
}

bool TweenHandle::alive() const { return system_ && system_->find(id_); }

void TweenHandle::cancel() {
  if (State* s = system_ ? system_->find(id_) : nullptr) s->dead = true;
}

// ---- system ----

TweenSystem::State* TweenSystem::find(uint64_t id) {
  // A dead state can linger until compact runs, so a match counts as missing once its flag is set.
  for (auto& s : tweens_)
    if (s->id == id) return s->dead ? nullptr : s.get();
  return nullptr;
}

TweenHandle TweenSystem::add(std::unique_ptr<State> s) {
  s->id = nextId_++;
  s->madeInFrame = engine_.clock.frameCount;
  const uint64_t id = s->id;
  tweens_.push_back(std::move(s));
  return TweenHandle(this, id);
}

TweenHandle TweenSystem::fade(Graphic& target, float to, double duration) {
  assert(std::isfinite(duration) && duration >= 0 && "a tween lasts a finite time");
  auto s = std::make_unique<State>();
  s->kind = State::Kind::Fade;
  s->graphic = &target;
  s->start = Vec3(target.opacity(), 0, 0);
  s->end = Vec3(to, 0, 0);
  s->duration = duration;
  return add(std::move(s));
}

TweenHandle TweenSystem::scale(Transform& target, const Vec3& to, double duration) {
  assert(std::isfinite(duration) && duration >= 0 && "a tween lasts a finite time");
  auto s = std::make_unique<State>();
  s->kind = State::Kind::Scale;
  s->transformOf = &target.gameObject();
  s->start = target.localScale();
  s->end = to;
  s->duration = duration;
  return add(std::move(s));
}

void TweenSystem::advance(double gameDt, double realDt) {
  advancing_ = true;
  const uint64_t frame = engine_.clock.frameCount;
  // lastAdvanceFrame_ starts at the largest uint64_t, so an advance in frame 0 still counts as the
  // first.
  const bool firstThisFrame = frame != lastAdvanceFrame_;
  lastAdvanceFrame_ = frame;
  // Tweens made by callbacks below start with the next advance; the count is taken first.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Callbacks may grow tweens_, which moves the pointers but not the State objects, so this
    // reference holds.
    State& s = *tweens_[i];
    // A tween made in frame 10 sits out that frame's first advance; a second advance under the
    // same count does move it.
    if (s.dead || (firstThisFrame && s.madeInFrame == frame)) continue;
    if (!targetAlive(s)) {
      s.dead = true;
      continue;
    }
    s.elapsed += s.realtime ? realDt : gameDt;
    if (s.pingPong) {
      if (s.duration <= 0) {
        applyAt(s, 1);
        continue;
      }
      // With a duration of 2 and 7 s elapsed, fmod gives 3 and phase is 1.5, so progress is 0.5 on
      // the way back.
      const double phase = std::fmod(s.elapsed, 2 * s.duration) / s.duration;  // 0..2
      applyAt(s, static_cast<float>(phase <= 1 ? phase : 2 - phase));
    } else if (s.elapsed >= s.duration) {
      // A step may overshoot: 0.9 s plus 0.3 s of a 1 s tween is 1.2, and progress is still
      // exactly 1.
      applyAt(s, 1);
      // Set before the callback runs, so inside it this tween's handle already reads as not alive.
      s.dead = true;
      // The callback may make tweens (tweens_ grows) or kill them all; `s` is not touched after.
      std::function<void()> done = std::move(s.complete);
      if (done) done();
    } else {
      applyAt(s, static_cast<float>(s.elapsed / s.duration));
    }
  }
  advancing_ = false;
  compact();
}

void TweenSystem::killAll() {
  for (auto& s : tweens_) s->dead = true;
  // During an advance, erasing would shift the entries its index loop is walking; advance compacts
  // at its end instead.
  if (!advancing_) compact();
}

void TweenSystem::killGroup(const Object* group) {
  assert(group && "a group is the panel object the tweens belong to");
  for (auto& s : tweens_)
    if (s->group == group) s->dead = true;
  if (!advancing_) compact();
}

size_t TweenSystem::running() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const auto& s) { return !s->dead; }));
}

void TweenSystem::compact() {
  std::erase_if(tweens_, [](const std::unique_ptr<State>& s) { return s->dead; });
}

// ---- façade ----

TweenHandle Tween::fade(Graphic& target, float to, double duration) {
  return Engine::current().subsystem<TweenSystem>().fade(target, to, duration);
}

TweenHandle Tween::scale(Transform& target, const Vec3& to, double duration) {
  return Engine::current().subsystem<TweenSystem>().scale(target, to, duration);
}

void Tween::killAll() {
  // Unlike the two calls above, this accepts an engine without a TweenSystem: then there is
  // nothing to stop.
  if (auto* t = Engine::current().findSubsystem<TweenSystem>()) t->killAll();
}

void registerTweenComponents(Registry&) {}

}  // namespace tt
