// The desktop's Play Games: a local profile that signs in (or cancels, or fails, as
// services.json says) with its result delivered from a thread of its own; score reports written
// to <data>/leaderboards.db on a worker thread; and our own leaderboard screen listing both
// boards. A database that cannot be opened makes the leaderboards unavailable for the run:
// sign-in then fails, so nothing is reported and the menu says so.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "services/due_list.h"
#include "services/gp_resorse.h"
#include "services/local_backends.h"
#include "services/local_ui.h"
#include "services/score_store.h"
#include "services/services.h"

#include <array>
#include <cstdio>

namespace svc {
namespace {

using playgames::SignInStatus;

// Sizes the arrays in Column and limits the query in fill(). Ten rows just fit: the last is
// centred at -100 - 48 * 9 = -532 and ends at -554 in a column 600 high; an eleventh would end at
// -602.
constexpr int kRows = 10;

const tt::Color kInk{0.13f, 0.15f, 0.2f, 1};
const tt::Color kMuted{0.42f, 0.45f, 0.52f, 1};
const tt::Color kGold{0.93f, 0.64f, 0.1f, 1};

class LocalPlayGames : public playgames::PlayGames, public Timed {
 public:
  // A database that fails to open does not stop construction. The store stays closed, and
  // Authenticate reads that through isOpen().
  LocalPlayGames(tt::Engine& engine, const LocalSettings::PlayGames& s, const std::string& dataDir,
                 std::shared_ptr<ui::Cover> cover)
      : engine_(engine),
        due_([&engine] { return engine.clock.realtimeSinceStartup; }),
        s_(s),
        cover_(std::move(cover)) {
    std::string error;
    if (!store_.open(dataDir + "/leaderboards.db", error))
      tt::log::warn("tintoss: %s; the leaderboards are unavailable this run\n", error.c_str());
  }

  // The explicit clear is needed because members go in reverse order: store_ would be destroyed
  // before due_, while a waiting report still holds `this` and writes to store_.
  ~LocalPlayGames() override {
    // A sign-in or report still waiting ends here, undelivered. A card still up is left as it
    // is: the engine and its input and audio are going away too.
    due_.clear();
  }

  void DebugLogEnabled(bool on) override { debug_ = on; }
  void Activate() override { active_ = true; }

  // The outcome is settled at the call and only its delivery waits. A closed store outranks the
  // setting, so "cancel" then still gives InternalError; text other than "cancel" or "fail" counts
  // as success. The interactivity argument is ignored.
  void Authenticate(playgames::SignInInteractivity,
                    std::function<void(SignInStatus)> onResult) override {
    SignInStatus status = SignInStatus::Success;
    if (!store_.isOpen()) status = SignInStatus::InternalError;
    else if (s_.signIn == "cancel") status = SignInStatus::Canceled;
    else if (s_.signIn == "fail") status = SignInStatus::Failed;
    if (debug_ && status != SignInStatus::Success)
      tt::log::warn("tintoss: play games: sign-in did not succeed (%s)\n",
                   status == SignInStatus::Canceled ? "cancelled" : "failed");
    // The real plugin answers from one of its own threads; so does this one.
    auto worker = std::make_shared<AwaitedWorker>([status, cb = std::move(onResult)](bool cancelled) {
      if (!cancelled) cb(status);
    });
    due_.after(s_.delay, [worker] { worker->go(); });
  }

  void ReportScore(int64_t score, const std::string& leaderboard,
                   std::function<void(bool)> done) override {
    // Name and time are copied now, so the score carries the moment it was reported, not the
    // moment the worker writes it.
    const std::string player = s_.player, when = utcNow();
    auto worker = std::make_shared<AwaitedWorker>(
        [this, score, leaderboard, player, when, done = std::move(done)](bool cancelled) {
          if (cancelled) return;
          // The && order keeps the store untouched until Activate has been called; such a report
          // ends with done(false). A cancelled one returns above without calling done at all.
          done(active_ && store_.add(leaderboard, player, score, when));
        });
    due_.after(0, [worker] { worker->go(); });
  }

  // Both boards are queried again on each call, even with the screen already up. The early return
  // then keeps raise() from being counted twice, since close() lowers only once.
  void ShowLeaderboardUI() override {
    if (!screen_) build();
    fill(0, GPResorse::leaderboard_high_score);
    fill(1, GPResorse::leaderboard_survive_mode);
    if (open_) return;
    screen_->setActive(true);
    open_ = true;
    cover_->raise();
  }

  // Due work runs first, then the back key is looked at. A score stored while the screen is open
  // does not appear until ShowLeaderboardUI is called again.
  void advance(double now) override {
    due_.advance(now);
    if (open_ && cover_->backPressed()) close();
  }

 private:
  struct Column {
    std::array<tt::Ref<tt::Text>, kRows> rank, name, score;
    tt::Ref<tt::Text> empty;
  };

  // Runs once, on the first show; later shows reuse the objects. The canvas starts inactive, so
  // nothing is visible until ShowLeaderboardUI turns it on. fill() needs the cell references set
  // here.
  void build() {
    tt::GameObject& c = ui::canvas(engine_, "Leaderboards", ui::kCardOrder);
    // Anchors from 0 to 1 with zero size stretch the backdrop over the whole canvas, so it takes
    // the presses that miss the card.
    ui::image(ui::rect(c, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "",
              tt::Color{0.04f, 0.05f, 0.08f, 0.97f});
    tt::GameObject& card = ui::at(c, "Card", {0.5f, 0.5f}, {0, 0}, {1500, 900});
    ui::image(card, "panel", tt::Color{1, 1, 1, 1});
    ui::image(ui::at(card, "Trophy", {0.5f, 1}, {-250, -72}, {80, 80}), "trophy", kGold);
    ui::text(ui::at(card, "Title", {0.5f, 1}, {40, -72}, {500, 80}), "Leaderboards", 54, kInk,
             tt::TextAnchor::MiddleCenter, true);
    // This order must match the indices in ShowLeaderboardUI: 0 is the high score board, 1 the
    // timed one.
    const char* titles[2] = {"High score", "Time mode"};
    for (int k = 0; k < 2; ++k) {
      // Columns are 640 wide, so they span -680 to -40 and 40 to 680 about the card's centre,
      // inside its half width of 750.
      const float x = k == 0 ? -360.0f : 360.0f;
      tt::GameObject& col = ui::at(card, titles[k], {0.5f, 1}, {x, -470}, {640, 600});
      ui::image(col, "rounded", tt::Color{0.95f, 0.96f, 0.98f, 1});
      ui::text(ui::at(col, "Header", {0.5f, 1}, {0, -40}, {600, 56}), titles[k], 36, kInk,
               tt::TextAnchor::MiddleCenter, true);
      Column& out = cols_[k];
      for (int r = 0; r < kRows; ++r) {
        const float y = -100.0f - 48.0f * static_cast<float>(r);
        out.rank[r] = &ui::text(ui::at(col, "Rank", {0, 1}, {60, y}, {70, 44}), "", 28, kMuted,
                                tt::TextAnchor::MiddleRight, true);
        out.name[r] = &ui::text(ui::at(col, "Name", {0, 1}, {280, y}, {330, 44}), "", 28, kInk,
                                tt::TextAnchor::MiddleLeft);
        out.score[r] = &ui::text(ui::at(col, "Score", {1, 1}, {-110, y}, {170, 44}), "", 28, kInk,
                                 tt::TextAnchor::MiddleRight, true);
      }
      out.empty = &ui::text(ui::at(col, "Empty", {0.5f, 0.5f}, {0, 0}, {600, 60}), "No scores yet", 30, kMuted);
    }
    ui::button(card, "Close", "Close", {0.5f, 0}, {0, 80}, {300, 84}, tt::Color{0.3f, 0.33f, 0.4f, 1},
               [this] { close(); });
    screen_ = &c;
  }

  // Writes all the rows, blanking those past the end so that text from an earlier show cannot
  // linger. With three scores, rows 0 to 2 read "1." to "3." and rows 3 to 9 are empty. The
  // numbering takes the store's order as the ranking.
  void fill(int k, const std::string& board) {
    const auto rows = store_.best(board, kRows);
    Column& col = cols_[k];
    for (int r = 0; r < kRows; ++r) {
      const bool has = r < static_cast<int>(rows.size());
      col.rank[r]->text = has ? std::to_string(r + 1) + "." : "";
      col.name[r]->text = has ? rows[r].player : "";
      col.score[r]->text = has ? std::to_string(rows[r].score) : "";
      col.rank[r]->color = r == 0 ? kGold : kMuted;
    }
    col.empty->text = rows.empty() ? "No scores yet" : "";
  }

  // Reached from both the Close button and the back key. The guard makes a second call do nothing,
  // so each raise() is matched by one lower().
  void close() {
    if (!open_) return;
    open_ = false;
    if (screen_) screen_->setActive(false);
    cover_->lower();
  }

  tt::Engine& engine_;
  DueList due_;
  LocalSettings::PlayGames s_;
  std::shared_ptr<ui::Cover> cover_;
  ScoreStore store_;
  bool debug_ = false;
  bool active_ = false;
  // True from raise() to the matching lower().
  bool open_ = false;
  tt::Ref<tt::GameObject> screen_;
  std::array<Column, 2> cols_;
};

}  // namespace

// The queue goes unused: sign-in and report results are called straight from worker threads, so
// callbacks must not assume the main thread.
std::unique_ptr<playgames::PlayGames> makeLocalPlayGames(tt::Engine& engine, MainThreadQueue&,
                                                         const LocalSettings::PlayGames& settings,
                                                         const std::string& dataDir,
                                                         std::shared_ptr<ui::Cover> cover) {
  return std::make_unique<LocalPlayGames>(engine, settings, dataDir, std::move(cover));
}

}  // namespace svc
