/*
 * Holds callbacks until their time on the frame clock, and parks worker threads until they are
 * released. advance() moves due entries out under the lock and runs them after dropping it, so a
 * job queued by a running job waits for a later advance(). An AwaitedWorker's job runs once,
 * released by go() or else by the destructor.
 */
#include "services/due_list.h"

#include <algorithm>

namespace svc {

void DueList::at(double due, std::function<void()> fn) {
  std::lock_guard lock(m_);
  entries_.push_back(Entry{due, seq_++, std::move(fn)});
}

void DueList::after(double delay, std::function<void()> fn) {
  const double now = clock_ ? clock_() : now_;
  std::lock_guard lock(m_);
  entries_.push_back(Entry{now + delay, seq_++, std::move(fn)});
}

void DueList::advance(double now) {
  // Frame steps of 1/60 s add up to a delay only within rounding.
  constexpr double eps = 1e-9;
  std::vector<Entry> run;
  {
    std::lock_guard lock(m_);
    now_ = now;
    const uint64_t before = seq_;
    auto due = [&](const Entry& e) { return e.seq < before && e.due <= now + eps; };
    for (auto& e : entries_)
      if (due(e)) run.push_back(std::move(e));
    // Moving an entry out leaves its due and seq numbers intact, so due(e) still recognises the
    // ones taken.
    std::erase_if(entries_, [&](const Entry& e) { return !e.fn || due(e); });
  }
  // Entries due at 2.0 (seq 3), 1.0 (seq 7) and 2.0 (seq 5) run as 7, 3, 5.
  std::stable_sort(run.begin(), run.end(), [](const Entry& a, const Entry& b) {
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
  });
  // Outside the lock: a job may join a worker that asks for more work.
  for (auto& e : run) e.fn();
}

double DueList::now() const {
  std::lock_guard lock(m_);
  return now_;
}

void DueList::clear() {
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(m_);
    dropped.swap(entries_);
  }
  // Destroyed here, outside the lock: a worker ended now may ask for more.
}

bool DueList::empty() const {
  std::lock_guard lock(m_);
  return entries_.empty();
}

#ifdef TINTOSS_SINGLE_THREADED
AwaitedWorker::AwaitedWorker(std::function<void(bool)> job) : job_(std::move(job)) {}

AwaitedWorker::~AwaitedWorker() { release(true); }

void AwaitedWorker::go() { release(false); }

void AwaitedWorker::release(bool cancelled) {
  if (released_) return;
  released_ = true;
  cancelled_ = cancelled;
  job_(cancelled);
}
#else
AwaitedWorker::AwaitedWorker(std::function<void(bool)> job) {
  thread_ = std::thread([this, job = std::move(job)] {
    bool cancelled;
    {
      std::unique_lock lock(m_);
      // The predicate also covers a go() that comes before the thread gets here: released_ is
      // already true, so it does not wait.
      cv_.wait(lock, [this] { return released_; });
      cancelled = cancelled_;
    }
    job(cancelled);
  });
}

AwaitedWorker::~AwaitedWorker() { release(true); }

void AwaitedWorker::go() { release(false); }

void AwaitedWorker::release(bool cancelled) {
  {
    std::lock_guard lock(m_);
    // The first release decides: after go(), the destructor's release(true) cannot turn the job
    // into a cancelled one.
    if (!released_) {
      released_ = true;
      cancelled_ = cancelled;
    }
  }
  cv_.notify_one();
  // A release made from inside the job must not join its own thread, which would wait for itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}
#endif

}  // namespace svc
