#pragma once
// Work a local backend finishes at a set time of the real-time clock, and worker threads that
// the main thread lets run at such a time and then waits for. Together they make every
// completion land on one frame: with a fixed --dt the same frame in every run.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace svc {

class DueList {
 public:
  // `clock`: the real-time clock of the frames, read when work is asked for (from the main
  // thread, or from a worker while the main thread waits for it).
  explicit DueList(std::function<double()> clock) : clock_(std::move(clock)) {}

  // Any thread. fn runs on the main thread in the first advance() at or after `due` that began
  // after this call (so never in the frame that asked, even with no delay).
  void at(double due, std::function<void()> fn);
  // `delay` seconds from now.
  void after(double delay, std::function<void()> fn);
  // Main thread, once a frame: runs what is due, earliest first, then in the order asked.
  void advance(double now);
  double now() const;
  bool empty() const;
  // Drops what has not run (a waiting worker is then ended as cancelled).
  void clear();

 private:
  struct Entry {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  mutable std::mutex m_;
  std::function<double()> clock_;
  std::vector<Entry> entries_;
  double now_ = 0;
  uint64_t seq_ = 0;
};

// A thread that starts at once but waits for go() before running its job, and that the caller
// then joins: the job runs on its own thread while the main thread stands still. Destroyed
// without go(), it runs the job with cancelled = true (so a task is ended, never left pending).
// Built with TINTOSS_SINGLE_THREADED (the browser build, which has no threads) the job runs on
// the caller's thread inside go() or the destructor: the same moment, the same order.
class AwaitedWorker {
 public:
  explicit AwaitedWorker(std::function<void(bool cancelled)> job);
  ~AwaitedWorker();
  AwaitedWorker(const AwaitedWorker&) = delete;
  AwaitedWorker& operator=(const AwaitedWorker&) = delete;

  // Lets the job run and waits until it has finished.
  void go();

 private:
  void release(bool cancelled);
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
  bool cancelled_ = false;
#ifdef TINTOSS_SINGLE_THREADED
  std::function<void(bool cancelled)> job_;
#else
  std::thread thread_;
#endif
};

}  // namespace svc
