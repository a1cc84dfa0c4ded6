#pragma once
// What the solver's commands share: a pool of game processes, and what a run's dumps say about
// how the level went.
#include "game_run.h"
#include "search.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace solve {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t);

// At most `jobs` game processes at once, shared by every level being solved.
class RunPool {
 public:
  RunPool(GameBinary game, int jobs) : game_(std::move(game)) {
    for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { work(); });
  }
  ~RunPool() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& w : workers_) w.join();
  }

  std::vector<RunResult> runAll(const std::vector<RunRequest>& requests) {
    std::vector<RunResult> results(requests.size());
    std::mutex doneM;
    std::condition_variable doneCv;
    size_t left = requests.size();
    {
      std::lock_guard<std::mutex> l(m_);
      for (size_t i = 0; i < requests.size(); ++i)
        queue_.push_back([&, i] {
          RunResult r = runGame(game_, requests[i]);
          std::lock_guard<std::mutex> dl(doneM);
          results[i] = std::move(r);
          if (--left == 0) doneCv.notify_all();
        });
    }
    cv_.notify_all();
    std::unique_lock<std::mutex> dl(doneM);
    doneCv.wait(dl, [&] { return left == 0; });
    return results;
  }

  RunResult run(const RunRequest& r) { return runAll({r}).front(); }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job();
    }
  }

  GameBinary game_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

// Bodies of the scene at one moment, by object path (several bodies may share a path).
using Bodies = std::vector<std::pair<std::string, std::array<double, 3>>>;

Bodies bodiesOf(const nlohmann::json& dump);
// How many of the bodies at the start have moved more than a hand's width or are gone.
int movedSince(const Bodies& start, const Bodies& now);
int intField(const nlohmann::json& d, const char* key, int fallback = 0);
// How the run ended, from its last dump (the solver's state fields).
Outcome outcomeOf(const RunResult& r, const Bodies& start);

std::string twoDigits(int n);
std::string solutionPath(const std::string& dir, int level);
std::string readFile(const std::string& path);
// Written whole or not at all (a temporary file renamed over it).
bool writeFile(const std::string& path, const std::string& text);
std::string duration(double s);  // "12.3 s", "4m05s"
std::string seconds(double s);   // "12.3 s"
double median(std::vector<double> v);

// What the level's first frames show: its ball count, its total, and where every body stands.
struct Probe {
  bool ok = false;
  std::string error;
  LevelInfo info;
  bool bonusStage = false;
  Bodies start;
};

Probe probeLevel(RunPool& pool, int level);

}  // namespace solve
