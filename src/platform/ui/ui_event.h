#pragma once
// A widget's event: handlers that code adds (a list of std::function, called in the order
// added). Scene files bind calls of their own through the widget's target/method lists; see
// actions.h.
#include <functional>
#include <utility>
#include <vector>

namespace tt {

template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void addListener(Handler h) { handlers.push_back(std::move(h)); }
  void removeAllListeners() { handlers.clear(); }

  // Handlers run from a copy of the list: one may add or clear handlers (or destroy the
  // widget, which is deferred to the end of the frame) without upsetting the others.
  void invoke(Args... args) const {
    const std::vector<Handler> copy = handlers;
    for (const Handler& h : copy)
      if (h) h(args...);
  }

  std::vector<Handler> handlers;
};

}  // namespace tt
