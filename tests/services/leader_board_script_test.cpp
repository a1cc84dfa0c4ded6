// LeaderBoardScript and FacebookManager against their scripted SDKs.
#include "platform/time/time.h"
#include "services/gp_resorse.h"
#include "services_fixture.h"

namespace {

using svc::playgames::SignInInteractivity;
using svc::playgames::SignInStatus;

class LeaderBoardTest : public ServicesFixture {
 protected:
  // Each test starts with the sign-in asked for but not answered; the result comes when the test
  // calls signInEnds.
  void SetUp() override {
    makeAdsObject();
    frames();
  }
  LeaderBoardScript& board() { return *ads().LeaderBoard; }
};

TEST_F(LeaderBoardTest, CreationActivatesAndTheFirstFrameSignsInPromptingOnce) {
  EXPECT_TRUE(fakes.playGames->debugLogging);
  EXPECT_EQ(fakes.playGames->activations, 1);
  // Comparing the whole list also fails on a second sign-in request.
  EXPECT_EQ(fakes.playGames->signIns, std::vector<SignInInteractivity>{SignInInteractivity::CanPromptOnce});
}

TEST_F(LeaderBoardTest, ABestMadeWhileSignedOutIsNeverPosted) {
  // The score is dropped and not kept for later: after the sign-in below, reports holds only 150
  // and 9.
  board().ReportHighScore(120);  // the result is not in yet
  fakes.playGames->signInEnds(SignInStatus::Success);
  // No frame is needed in between, since the result is handled on the delivering thread and
  // signInEnds has joined it.
  EXPECT_TRUE(board().connectedNow());
  board().ReportHighScore(150);
  board().ReportTimeScore(9);
  ASSERT_EQ(fakes.playGames->reports.size(), 2u);
  EXPECT_EQ(fakes.playGames->reports[0].score, 150);
  EXPECT_EQ(fakes.playGames->reports[0].board, GPResorse::leaderboard_high_score);
  EXPECT_EQ(fakes.playGames->reports[1].score, 9);
  EXPECT_EQ(fakes.playGames->reports[1].board, GPResorse::leaderboard_survive_mode);
}

TEST_F(LeaderBoardTest, AFailedReportWritesErrorAndASuccessfulOneNothing) {
  fakes.playGames->signInEnds(SignInStatus::Success);
  board().ReportHighScore(1);
  board().ReportHighScore(2);
  testing::internal::CaptureStderr();
  // The callbacks are called here directly, in place of the SDK, so the output is written before
  // the capture ends. Exactly one line must come from the two reports.
  fakes.playGames->reports[0].done(true);
  fakes.playGames->reports[1].done(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error\n");
}

// The table is indexed by the enumerator's number, 0 to 8, so its order has to follow the enum.
// The result becomes part of the test's name, where GoogleTest accepts no spaces or punctuation.
std::string statusName(const ::testing::TestParamInfo<SignInStatus>& info) {
  static const char* names[] = {"Success",       "UiSignInRequired", "DeveloperError",
                                "NetworkError",  "InternalError",    "Canceled",
                                "AlreadyInProgress", "Failed",       "NotAuthenticated"};
  return names[static_cast<int>(info.param)];
}

class SignInTest : public LeaderBoardTest, public ::testing::WithParamInterface<SignInStatus> {};

TEST_P(SignInTest, OnlySuccessCountsAsSignedIn) {
  fakes.playGames->signInEnds(GetParam());
  const bool in = GetParam() == SignInStatus::Success;
  EXPECT_EQ(board().connectedNow(), in);
  // ShowLeaderBoard tells the caller whether the screen was opened; when signed out it returns
  // false and the SDK is not asked.
  EXPECT_EQ(board().ShowLeaderBoard(), in);
  EXPECT_EQ(fakes.playGames->screens, in ? 1 : 0);
  board().ReportHighScore(10);
  EXPECT_EQ(fakes.playGames->reports.size(), in ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, SignInTest,
                         ::testing::Values(SignInStatus::Success, SignInStatus::Canceled,
                                           SignInStatus::Failed, SignInStatus::NetworkError),
                         statusName);

class FacebookTest : public ServicesFixture {
 protected:
  // The object is live when the component is added, so the SDK is called during addComponent and
  // the tests can check inits without a frame.
  void makeFacebook() { engine.createObject("Facebook")->addComponent<FacebookManager>(); }
};

TEST_F(FacebookTest, InitialisationThenActivation) {
  makeFacebook();
  EXPECT_EQ(fakes.facebook->inits, 1);
  EXPECT_EQ(fakes.facebook->activations, 0);
  fakes.facebook->initEnds(true);
  frames();
  EXPECT_EQ(fakes.facebook->activations, 1);
  makeFacebook();  // initialised now: a later object only records another activation
  EXPECT_EQ(fakes.facebook->inits, 1);
  EXPECT_EQ(fakes.facebook->activations, 2);
}

TEST_F(FacebookTest, AFailedInitialisationSaysSoAndActivatesNothing) {
  makeFacebook();
  // Ending it before the capture starts loses nothing: the callback is only queued here, and the
  // message is written when frames() drains it.
  fakes.facebook->initEnds(false);
  testing::internal::CaptureStderr();
  frames();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to Initialize the Facebook SDK\n");
  EXPECT_EQ(fakes.facebook->activations, 0);
}

TEST_F(FacebookTest, TheHideCallbackHoldsTheGameAndGivesItBackEvenOverThePausePanel) {
  makeFacebook();
  // The argument says whether the game is shown, so false means that something covers it.
  fakes.facebook->covers(false);
  frames();
  EXPECT_EQ(tt::Time::timeScale(), 0);
  fakes.facebook->covers(true);  // the game's own pause had left it at 0 too
  frames();
  EXPECT_EQ(tt::Time::timeScale(), 1);
}

}  // namespace
