#pragma once
// Sign-in to Play Games and the two leaderboards, on the persistent ads object
// (AdsManager.LeaderBoard).
//
// Creation: debug logging on, Play Games activated. First frame: one sign-in attempt (prompt at
// most once); its result arrives, possibly on another thread, into `connected`, which the main
// thread reads with connectedNow(). A best made while signed out is never posted later. A report
// that fails writes "Error" to the debug log (stderr).
#include "platform/core/component.h"

#include <atomic>

class LeaderBoardScript : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<LeaderBoardScript>& b);  // its fields for scene files and scripts
  LeaderBoardScript() = default;
  LeaderBoardScript(const LeaderBoardScript& o) : tt::Component(o) {}

  // True once the sign-in of this run succeeded. Written by the sign-in result (release), read
  // on the main thread (acquire).
  std::atomic<bool> connected{false};
  bool connectedNow() const { return connected.load(std::memory_order_acquire); }

  void Awake() override;
  void Start() override;

  void ReportHighScore(int score);
  void ReportTimeScore(int score);
  // False (and nothing opens) while signed out.
  bool ShowLeaderBoard();

 private:
  void report(int score, const char* leaderboard);
};
