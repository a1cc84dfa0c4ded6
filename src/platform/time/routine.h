#pragma once
// Routines: C++20 coroutines that wait in game time, in real time or for the next frame.
//
//   tt::Routine WaitAndGIve() {
//     co_await tt::WaitForSecondsRealtime(1);
//     ...
//   }
//   tt::startRoutine(*this, WaitAndGIve());
//
// A routine runs up to its first wait inside startRoutine. It belongs to a component and stops
// (its frame is destroyed, nothing after the wait runs) when that component's object is
// destroyed or deactivated, or when the scene unloads.
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

#include "platform/time/coroutine.h"  // <coroutine>, or the TS version where that is missing
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tt {

enum class WaitKind { None, NextFrame, GameTime, RealTime };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  std::coroutine_handle<promise_type> release() {
    auto h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  std::coroutine_handle<promise_type> h_;
};

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits `s` seconds of game time (stands still while the time scale is 0).
inline WaitAwaiter WaitForSeconds(double s) { return {WaitKind::GameTime, s}; }
// Waits `s` seconds of real time (unaffected by pause and time scale).
inline WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::RealTime, s}; }
// Resumes in the next frame's routine pass.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }

// A running routine, to stop it early. Empty once it has finished or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const { return state_ && !*state_; }
  explicit operator bool() const { return running(); }

 private:
  friend class Scheduler;
  std::shared_ptr<bool> state_;  // true once finished or stopped
};

// Runs routines and delayed calls. A subsystem of the engine; the frame loop calls run() once
// per frame after Update.
class Scheduler : public Subsystem {
 public:
  explicit Scheduler(Engine& e) : engine_(e) {}
  ~Scheduler() override;

  RoutineHandle start(Component& owner, Routine r);
  void stop(RoutineHandle& h);
  void stopAll(Component& owner);

  // Calls fn after `delay` seconds of game time unless `owner` is gone by then.
  void invoke(Component& owner, std::function<void()> fn, double delay);
  void cancelInvokes(Component& owner);
  bool isInvoking(const Component& owner) const;

  void run();
  void onSceneUnloaded() override;
  size_t routineCount() const { return routines_.size(); }

 private:
  struct Entry {
    Ref<Component> owner;
    std::coroutine_handle<Routine::promise_type> h;
    std::shared_ptr<bool> done;
    uint64_t startedFrame;
  };
  struct Call {
    Ref<Component> owner;
    std::function<void()> fn;
    double due;
  };
  bool ownerGone(const Ref<Component>& o) const;
  bool due(const Entry& e) const;
  void finish(Entry& e);

  Engine& engine_;
  std::vector<Entry> routines_;
  std::vector<Call> calls_;
};

// Shorthands for game code.
inline RoutineHandle startRoutine(Component& owner, Routine r) {
  return owner.gameObject().engine().subsystem<Scheduler>().start(owner, std::move(r));
}
inline void stopRoutine(Component& owner, RoutineHandle& h) {
  owner.gameObject().engine().subsystem<Scheduler>().stop(h);
}
inline void invoke(Component& owner, std::function<void()> fn, double delay) {
  owner.gameObject().engine().subsystem<Scheduler>().invoke(owner, std::move(fn), delay);
}

}  // namespace tt
