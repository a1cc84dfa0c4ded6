#include "services/leader_board_script.h"

#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "services/field_traits.h"
#include "services/gp_resorse.h"
#include "services/services.h"

#include <cstdio>

using svc::playgames::SignInInteractivity;
using svc::playgames::SignInStatus;

void LeaderBoardScript::Awake() {
  svc::playgames::PlayGames& pg = Services::current().playGames();
  pg.DebugLogEnabled(true);
  pg.Activate();
}

void LeaderBoardScript::Start() {
  // The result may come on another thread; it writes the flag and nothing else. The backends
  // deliver it while the main thread waits (or not at all after shut-down), so the Ref is safe.
  Services::current().playGames().Authenticate(
      SignInInteractivity::CanPromptOnce, [self = tt::Ref<LeaderBoardScript>(this)](SignInStatus s) {
        if (LeaderBoardScript* l = self.get())
          l->connected.store(s == SignInStatus::Success, std::memory_order_release);
      });
}

void LeaderBoardScript::report(int score, const char* leaderboard) {
  // Signed out: the score is not kept for later.
  if (!connectedNow()) return;
  Services::current().playGames().ReportScore(static_cast<int64_t>(score), leaderboard, [](bool ok) {
    if (!ok) std::fputs("Error\n", stderr);
  });
}

void LeaderBoardScript::ReportHighScore(int score) { report(score, GPResorse::leaderboard_high_score); }
void LeaderBoardScript::ReportTimeScore(int score) { report(score, GPResorse::leaderboard_survive_mode); }

bool LeaderBoardScript::ShowLeaderBoard() {
  if (!connectedNow()) return false;
  Services::current().playGames().ShowLeaderboardUI();
  return true;
}

void LeaderBoardScript::reflect(tt::TypeBuilder<LeaderBoardScript>& b) {
  b.field("connected", &LeaderBoardScript::connected);
}
