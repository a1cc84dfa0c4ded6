#pragma once
// Google Play Games Services as the game uses it: sign-in, score reports and the leaderboard
// screen. Shaped like the Play Games plugin it stands for. The sign-in result and the report
// results may arrive on ANOTHER thread; whatever they write must be safe to read from the main
// thread (LeaderBoardScript keeps one atomic flag). The main menu opens the leaderboard screen
// through ShowLeaderboardUI itself.
//
// Backends: local_play_games.cpp (a local profile, scores in <data>/leaderboards.db and our own
// leaderboard screen), off (sign-in fails) and the tests' scripted fake.
#include <cstdint>
#include <functional>
#include <string>

namespace svc::playgames {

enum class SignInInteractivity { NoPrompt, CanPromptAlways, CanPromptOnce };

enum class SignInStatus {
  Success,
  UiSignInRequired,
  DeveloperError,
  NetworkError,
  InternalError,
  Canceled,
  AlreadyInProgress,
  Failed,
  NotAuthenticated,
};

class PlayGames {
 public:
  virtual ~PlayGames() = default;

  // The plugin writes its diagnostic messages (stderr on the desktop).
  virtual void DebugLogEnabled(bool on) = 0;
  // Play Games becomes the active social service, so reports and the screen go to it.
  virtual void Activate() = 0;
  // Tries a silent sign-in first; with CanPromptOnce shows the prompt only if the player has not
  // cancelled it on an earlier attempt. Calls onResult once, possibly on another thread.
  virtual void Authenticate(SignInInteractivity interactivity,
                            std::function<void(SignInStatus)> onResult) = 0;
  // Submits score to the leaderboard with that identifier; done(true) on success, done(false)
  // on failure, possibly on another thread.
  virtual void ReportScore(int64_t score, const std::string& leaderboard,
                           std::function<void(bool)> done) = 0;
  // Opens the service's screen listing the game's leaderboards.
  virtual void ShowLeaderboardUI() = 0;
};

}  // namespace svc::playgames
