#pragma once
// What the outside SDKs hand back for work that finishes later: a task that completes once,
// with a result, a failure or a cancellation, possibly on another thread. A continuation runs
// on the thread that completes the task (at once on the caller's thread when it has already
// ended), which is exactly the hazard the game's code has to respect; SDKs that deliver on the
// main thread say so and go through the MainThreadQueue instead.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace svc {

struct Unit {};

enum class TaskState { Pending, Completed, Faulted, Canceled };

template <class T = Unit>
class Task {
 public:
  using Continuation = std::function<void(Task<T>)>;

  Task() : s_(std::make_shared<State>()) {}

  TaskState state() const {
    std::lock_guard lock(s_->m);
    return s_->state;
  }
  bool isPending() const { return state() == TaskState::Pending; }
  bool isCompleted() const { return state() == TaskState::Completed; }
  bool isFaulted() const { return state() == TaskState::Faulted; }
  bool isCanceled() const { return state() == TaskState::Canceled; }
  // The result of a completed task (a default value otherwise).
  T result() const {
    std::lock_guard lock(s_->m);
    return s_->result;
  }

  void continueWith(Continuation fn) const {
    {
      std::lock_guard lock(s_->m);
      if (s_->state == TaskState::Pending) {
        s_->continuations.push_back(std::move(fn));
        return;
      }
    }
    fn(*this);
  }

  // For the backends that produce the task. The first end wins; later ones are ignored.
  void complete(T value) const { finish(TaskState::Completed, std::move(value)); }
  void fail() const { finish(TaskState::Faulted, T{}); }
  void cancel() const { finish(TaskState::Canceled, T{}); }

 private:
  struct State {
    mutable std::mutex m;
    TaskState state = TaskState::Pending;
    T result{};
    std::vector<Continuation> continuations;
  };

  void finish(TaskState st, T value) const {
    std::vector<Continuation> run;
    {
      std::lock_guard lock(s_->m);
      if (s_->state != TaskState::Pending) return;
      s_->state = st;
      s_->result = std::move(value);
      run.swap(s_->continuations);
    }
    // Outside the lock: a continuation may read the task or chain another one.
    for (auto& fn : run) fn(*this);
  }

  std::shared_ptr<State> s_;
};

}  // namespace svc
