#pragma once
// An event that components subscribe to, so the part that raises it need not know who listens.
// Each subscription names its receiver: it ends when the receiver is destroyed (the same Life
// record a Ref reads), so a handler never runs on a dead object and nobody has to unsubscribe
// in a destructor. Raising calls the handlers in subscription order on a copy of the list: a
// handler may subscribe or unsubscribe meanwhile. As with a Ref, a receiver counts as gone once
// it has actually been destroyed (at the end of the frame in which destruction was asked for).
#include "platform/core/ref.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tt {

template <class... A>
class Event {
 public:
  using Handler = std::function<void(A...)>;

  Event() = default;
  // A copy (a component copied from a template) starts with no subscribers: they subscribed to
  // the original.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  void subscribe(const Object& receiver, Handler fn) {
    entries_.push_back(Entry{receiver.life(), std::move(fn)});
  }
  // Ends every subscription of `receiver`.
  void unsubscribe(const Object& receiver) {
    std::erase_if(entries_, [&](const Entry& e) { return e.life == receiver.life(); });
  }

  void raise(A... args) {
    std::erase_if(entries_, [](const Entry& e) { return !e.life->object; });
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now)
      if (e.life->object && e.fn) e.fn(args...);
  }

  // Live subscriptions (those of destroyed receivers no longer count).
  size_t size() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.life->object != nullptr;
    return n;
  }

 private:
  struct Entry {
    std::shared_ptr<Life> life;
    Handler fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace tt
