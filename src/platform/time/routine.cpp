/*
 * Drives coroutines and delayed calls from the frame loop. A co_await records its wait in the
 * coroutine's promise, and run later checks that record against the engine clock to decide whether
 * to resume. The scheduler owns each frame it has taken from a Routine and destroys it by hand.
 * Ended entries are only emptied at first and erased after the loops, so indices stay valid while
 * game code runs.
 */
#include "platform/time/routine.h"

#include <algorithm>

namespace tt {

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  const Clock& c = Engine::current().clock;
  auto& p = h.promise();
  p.wait = kind;
  // Turns the length into a deadline: waiting 2.5 seconds at time 10 stores 12.5.
  if (kind == WaitKind::GameTime) p.until = c.time + seconds;
  else if (kind == WaitKind::RealTime) p.until = c.realtimeSinceStartup + seconds;
}

Scheduler::~Scheduler() {
  for (auto& e : routines_)
    if (e.h) e.h.destroy();
}

bool Scheduler::ownerGone(const Ref<Component>& o) const {
  Component* c = o.get();
  return !c || c->destroyRequested() || c->gameObject().destroyRequested() ||
         !c->gameObject().activeInHierarchy();
}

// Leaves the entry in the list for a later sweep. The done flag is shared with the caller's
// RoutineHandle, which therefore sees the end even after the entry is erased.
void Scheduler::finish(Entry& e) {
  if (e.h) e.h.destroy();
  e.h = nullptr;
  *e.done = true;
}

RoutineHandle Scheduler::start(Component& owner, Routine r) {
  RoutineHandle handle;
  auto h = r.release();
  if (!h) return handle;
  handle.state_ = std::make_shared<bool>(false);
  // The coroutine starts suspended, so none of its body has run when it is destroyed here.
  if (owner.destroyRequested() || !owner.gameObject().activeInHierarchy()) {
    h.destroy();
    *handle.state_ = true;
    return handle;
  }
  // Runs to its first wait now, as the caller expects.
  h.resume();
  // The final suspend keeps a finished frame alive, so done() can be asked and the frame must be
  // destroyed here.
  if (h.done()) {
    h.destroy();
    *handle.state_ = true;
    return handle;
  }
  // Recording the frame makes a NextFrame wait begun in frame 7 due in frame 8, even if run comes
  // later in frame 7.
  routines_.push_back({Ref<Component>(&owner), h, handle.state_, engine_.clock.frameCount});
  return handle;
}

void Scheduler::stop(RoutineHandle& h) {
  if (!h.state_ || *h.state_) return;
  for (auto& e : routines_)
    if (e.done == h.state_) finish(e);
}

void Scheduler::stopAll(Component& owner) {
  for (auto& e : routines_)
    if (e.h && e.owner.get() == &owner) finish(e);
}

void Scheduler::invoke(Component& owner, std::function<void()> fn, double delay) {
  calls_.push_back({Ref<Component>(&owner), std::move(fn), engine_.clock.time + std::max(0.0, delay)});
}

void Scheduler::cancelInvokes(Component& owner) {
  // Emptied rather than erased, because a call made by run may cancel others while run is looping
  // over the list.
  for (auto& c : calls_)
    if (c.owner.get() == &owner) c.fn = nullptr;
}

bool Scheduler::isInvoking(const Component& owner) const {
  for (auto& c : calls_)
    if (c.fn && c.owner.get() == &owner) return true;
  return false;
}

bool Scheduler::due(const Entry& e) const {
  const auto& p = e.h.promise();
  switch (p.wait) {
    case WaitKind::None: return true;
    // Not in the frame it was started or last resumed in.
    case WaitKind::NextFrame: return engine_.clock.frameCount > e.startedFrame;
    // The small tolerance keeps rounding in summed frame times from delaying the wait by a frame.
    case WaitKind::GameTime: return engine_.clock.time >= p.until - 1e-9;
    case WaitKind::RealTime: return engine_.clock.realtimeSinceStartup >= p.until - 1e-9;
  }
  return true;
}

void Scheduler::run() {
  // Resuming may start new routines (appended) or stop others; index loop over this frame's set.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].h) continue;
    if (ownerGone(routines_[i].owner)) {
      finish(routines_[i]);
      continue;
    }
    if (!due(routines_[i])) continue;
    // Copied out because the resumed code may start routines, and the growing vector can move its
    // entries.
    auto h = routines_[i].h;
    routines_[i].startedFrame = engine_.clock.frameCount;
    h.resume();
    if (h.done()) finish(routines_[i]);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.h; }),
                  routines_.end());

  // Calls added during this pass wait for the next run, even with a delay of 0.
  const size_t m = calls_.size();
  for (size_t i = 0; i < m; ++i) {
    if (!calls_[i].fn) continue;
    if (ownerGone(calls_[i].owner)) {
      calls_[i].fn = nullptr;
      continue;
    }
    if (engine_.clock.time + 1e-9 < calls_[i].due) continue;
    // Moved out first, since fn may add calls and reallocate the vector that held it.
    auto fn = std::move(calls_[i].fn);
    calls_[i].fn = nullptr;
    fn();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.fn; }),
               calls_.end());
}

// Ends only routines; delayed calls whose owner is gone are dropped by run.
void Scheduler::onSceneUnloaded() {
  for (auto& e : routines_)
    if (e.h && ownerGone(e.owner)) finish(e);
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.h; }),
                  routines_.end());
}

}  // namespace tt
