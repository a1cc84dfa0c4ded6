#pragma once
// The two delivery mechanisms the SDKs share.
//
// SdkEvent: a multicast event on an SDK object (a banner's "loaded"), as the real SDKs expose
// them: handlers are added with +=, never removed, and all run, in the order they were added,
// each time the event is raised. Raised only on the main thread, from MainThreadQueue::drain.
//
// MainThreadQueue: what an SDK posts from any thread to be run on the main thread. Drained once
// a frame (services/services.h), in arrival order; work posted while draining waits for the
// next frame, so a handler that starts a new load never sees it finish in the same frame.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace svc {

template <class... A>
class SdkEvent {
 public:
  using Handler = std::function<void(A...)>;
  SdkEvent& operator+=(Handler h) {
    handlers_.push_back(std::move(h));
    return *this;
  }
  void raise(A... args) const {
    // A copy: a handler may subscribe again to the event it is running from.
    const std::vector<Handler> now = handlers_;
    for (const Handler& h : now) h(args...);
  }
  size_t subscribers() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

class MainThreadQueue {
 public:
  void post(std::function<void()> fn) {
    std::lock_guard lock(m_);
    items_.push_back(std::move(fn));
  }
  // Runs what was posted before the call, in order. Main thread only.
  void drain() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(m_);
      now.swap(items_);
    }
    for (auto& fn : now) fn();
  }
  size_t pending() const {
    std::lock_guard lock(m_);
    return items_.size();
  }

 private:
  mutable std::mutex m_;
  std::vector<std::function<void()>> items_;
};

}  // namespace svc
