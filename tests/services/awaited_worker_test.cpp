// AwaitedWorker as built for the desktop (a thread of its own) and for the browser
// (TINTOSS_SINGLE_THREADED: on the caller's thread): the job runs at go() and only then, once,
// and one never let go is ended as cancelled.
#include "services/due_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(AwaitedWorker, RunsItsJobAtGoOnceAndCancelledWhenNeverLetGo) {
  std::vector<std::string> log;
  {
    svc::AwaitedWorker w([&](bool cancelled) { log.push_back(cancelled ? "cancelled" : "ran"); });
    EXPECT_TRUE(log.empty());  // not before go()
    w.go();
    EXPECT_EQ(log, std::vector<std::string>{"ran"});  // finished when go() returns
  }
  EXPECT_EQ(log, std::vector<std::string>{"ran"});  // not again on destruction
  {
    svc::AwaitedWorker w([&](bool cancelled) { log.push_back(cancelled ? "cancelled" : "ran"); });
  }
  EXPECT_EQ(log, (std::vector<std::string>{"ran", "cancelled"}));
}

TEST(AwaitedWorker, AJobMayAskTheDueListForMoreWork) {
  svc::DueList due(nullptr);
  std::vector<int> order;
  std::optional<svc::AwaitedWorker> w;
  w.emplace([&](bool) {
    order.push_back(1);
    due.after(0, [&] { order.push_back(2); });
  });
  due.after(0, [&] { w->go(); });
  due.advance(0);
  due.advance(0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
