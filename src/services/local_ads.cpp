// The desktop's ads: loads that fill after a delay (or fail, as services.json says), a banner
// strip along the bottom of the screen, and full-screen cards for the interstitial (3 s before it
// can be closed) and the rewarded video (5 s to the reward, closable at any time).
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/due_list.h"
#include "services/local_backends.h"
#include "services/local_ui.h"
#include "services/services.h"

#include <algorithm>
#include <cmath>

namespace svc {
namespace {

constexpr double kInterstitialWait = 3;  // seconds before the close control appears
constexpr double kRewardLength = 5;      // seconds of "video" to the reward

const tt::Color kInk{0.13f, 0.15f, 0.2f, 1};
const tt::Color kMuted{0.42f, 0.45f, 0.52f, 1};
const tt::Color kWhite{1, 1, 1, 1};
const tt::Color kAccent{0.95f, 0.55f, 0.12f, 1};
const tt::Color kGreen{0.22f, 0.68f, 0.35f, 1};
const tt::Color kClose{0.3f, 0.33f, 0.4f, 1};

// A load makes a handle, waits loadDelay in due_, then sets a ready flag (or draws the banner) and
// posts the handle's event to q_. A show needs that flag and no other card open, and spends it.
// advance drives both the waiting loads and the open card's countdown, so it has to keep being
// called. No state here is guarded by a lock.
class LocalAds : public ads::AdsSdk, public Timed {
 public:
  // The settings are copied, so the caller's object may end after this call; engine and q are held
  // by reference and must outlive this object.
  LocalAds(tt::Engine& engine, MainThreadQueue& q, const LocalSettings::Ads& s,
           std::shared_ptr<ui::Cover> cover)
      : engine_(engine),
        due_([&engine] { return engine.clock.realtimeSinceStartup; }),
        q_(q),
        s_(s),
        cover_(std::move(cover)) {}

  // Nothing to wait for: requests made at any time are served.
  void Initialize() override {}

  std::shared_ptr<ads::BannerView> LoadBanner(const std::string&, ads::AdSize, ads::AdPosition) override {
    // One banner exists at a time: a repeated call gets the same view back and starts no second
    // load.
    if (banner_) return banner_;
    banner_ = std::make_shared<ads::BannerView>();
    // Held weakly, so a waiting load does not keep a destroyed banner alive. The check inside
    // needs both halves: lock fails when nobody holds the view, and the comparison catches a
    // caller who still holds one that DestroyBanner has dropped.
    std::weak_ptr<ads::BannerView> b = banner_;
    due_.after(s_.loadDelay, [this, b] {
      auto banner = b.lock();
      if (!banner || banner != banner_) return;  // destroyed meanwhile
      if (const char* why = failure()) {
        // Posted rather than raised here, so handlers run from the queue and not in the middle of
        // due_'s pass. The lambda owns the view, which therefore lives until its event is out.
        q_.post([banner, why] { banner->OnAdFailedToLoad.raise(why); });
        return;
      }
      showBanner(true);
      q_.post([banner] { banner->OnAdLoaded.raise(); });
    });
    return banner_;
  }

  void DestroyBanner() override {
    // This also voids a load still waiting, since its callback no longer finds a match.
    banner_.reset();
    showBanner(false);
  }

  std::shared_ptr<ads::InterstitialAd> LoadInterstitial(const std::string&) override {
    interstitial_ = std::make_shared<ads::InterstitialAd>();
    // The flag speaks for the ad in interstitial_, so a new request must clear it; otherwise the
    // new ad could be shown before its own load ended.
    interstitialReady_ = false;
    loadInterstitial(interstitial_);
    return interstitial_;
  }

  void ShowInterstitial() override {
    if (!interstitial_ || !interstitialReady_ || showing_ != Showing::None) return;
    // Cleared before the failToShow test, so a show that fails uses up the load as well; closeCard
    // does not run for it, and another LoadInterstitial is needed to make an ad ready.
    interstitialReady_ = false;  // used
    auto ad = interstitial_;
    if (s_.failToShow) {
      q_.post([ad] { ad->OnAdFailedToShow.raise("The ad could not be shown"); });
      return;
    }
    openCard(Showing::Interstitial);
    // Remembered apart from interstitial_, which a LoadInterstitial made while the card is up
    // would replace; OnAdClosed must go to the ad that was on screen.
    shownAd_ = ad;
    q_.post([ad] { ad->OnAdOpening.raise(); });
  }

  std::shared_ptr<ads::RewardedAd> LoadRewarded(const std::string&) override {
    rewarded_ = std::make_shared<ads::RewardedAd>();
    rewardedReady_ = false;
    std::weak_ptr<ads::RewardedAd> w = rewarded_;
    due_.after(s_.loadDelay, [this, w] {
      auto ad = w.lock();
      if (!ad || ad != rewarded_) return;  // replaced by a newer request
      if (const char* why = failure()) {
        q_.post([ad, why] { ad->OnAdFailedToLoad.raise(why); });
        return;
      }
      rewardedReady_ = true;
      q_.post([ad] { ad->OnAdLoaded.raise(); });
    });
    return rewarded_;
  }

  void ShowRewarded(std::function<void(bool)> onClosed) override {
    if (!rewarded_ || !rewardedReady_ || showing_ != Showing::None || s_.failToShow) return;
    rewarded_.reset();  // discarded after this show, never reloaded
    rewardedReady_ = false;
    onRewardClosed_ = std::move(onClosed);
    openCard(Showing::Rewarded);
  }

  void advance(double now) override {
    now_ = now;
    due_.advance(now);
    const double shown = now - shownAt_;
    if (showing_ == Showing::Interstitial && countdown_ && interstitialClose_) {
      // Whole seconds rounded up: 0.5 s in gives ceil(2.5) = 3, 2 s in gives 1, and 3 s in gives
      // 0, which swaps the text for the button. The 1e-9 absorbs rounding in the subtraction, so
      // 1.9999999999 s counts as 2 and does not read one second too many.
      const int left = static_cast<int>(std::ceil(kInterstitialWait - shown - 1e-9));
      if (left > 0) {
        countdown_->text = "You can close this ad in " + std::to_string(left);
      } else {
        countdown_->text = "";
        interstitialClose_->gameObject().setActive(true);
      }
    } else if (showing_ == Showing::Rewarded && progressFill_ && rewardNote_) {
      // The bar grows by its right anchor: 2 s of 5 gives f = 0.4, two fifths of the track. The
      // clamp keeps it at full width while the card stays open past the end.
      const float f = static_cast<float>(std::clamp(shown / kRewardLength, 0.0, 1.0));
      auto* fill = progressFill_->gameObject().getComponent<tt::RectTransform>();
      fill->anchorMax = tt::Vec2(f, 1);
      const int left = static_cast<int>(std::ceil(kRewardLength - shown - 1e-9));
      rewardNote_->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned: 1 extra ball!";
      rewardNote_->color = left > 0 ? kMuted : kGreen;
    }
  }

 private:
  enum class Showing { None, Interstitial, Rewarded };

  // Asked when a load's delay ends. "No fill" wins if both settings apply, and null means the load
  // succeeds. The results are string literals, so the posted lambdas may keep the bare pointer.
  const char* failure() const {
    if (!s_.fill) return "No fill";
    if (s_.failToLoad) return "Network error";
    return nullptr;
  }

  // Shared by LoadInterstitial and closeCard, which both arrive with interstitialReady_ false; a
  // failed load leaves it so, and nothing here tries again.
  void loadInterstitial(const std::shared_ptr<ads::InterstitialAd>& ad) {
    std::weak_ptr<ads::InterstitialAd> w = ad;
    due_.after(s_.loadDelay, [this, w] {
      auto a = w.lock();
      if (!a || a != interstitial_) return;  // replaced by a newer request
      if (const char* why = failure()) {
        q_.post([a, why] { a->OnAdFailedToLoad.raise(why); });
        return;
      }
      interstitialReady_ = true;
      q_.post([a] { a->OnAdLoaded.raise(); });
    });
  }

  // ---- drawing ----

  void showBanner(bool on) {
    // Hiding a banner that was never drawn must not build its canvas first.
    if (!on && !banner_ui_) return;
    if (!banner_ui_) buildBanner();
    banner_ui_->setActive(on);
  }

  void buildBanner() {
    tt::GameObject& c = ui::canvas(engine_, "Ad Banner", ui::kBannerOrder);
    // The standard 320x50 banner at a phone's density, centred on the bottom edge, leaving the
    // corners (where screens keep their buttons) to the game.
    tt::GameObject& strip = ui::rect(c, "Strip", {0.5f, 0}, {0.5f, 0}, {0, 0}, {860, 116}, {0.5f, 0});
    ui::image(strip, "", tt::Color{0.1f, 0.11f, 0.14f, 1});
    tt::GameObject& ad = ui::at(strip, "Banner", {0.5f, 0.5f}, {0, 0}, {844, 100});
    ui::image(ad, "rounded", tt::Color{0.99f, 0.97f, 0.92f, 1});
    tt::GameObject& badge = ui::at(ad, "Badge", {0, 0.5f}, {46, 0}, {60, 36});
    ui::image(badge, "rounded", kAccent);
    ui::text(ui::rect(badge, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Ad", 22, kWhite,
             tt::TextAnchor::MiddleCenter, true);
    // The anchors span the banner's width, so -110 is taken off it: 844 - 110 leaves 734, starting
    // at 96 to clear the badge.
    ui::text(ui::rect(ad, "Headline", {0, 0.5f}, {1, 1}, {96, -4}, {-110, 0}, {0, 0.5f}),
             "Tin Toss Gold Cans", 30, kInk, tt::TextAnchor::MiddleLeft, true);
    ui::text(ui::rect(ad, "Line", {0, 0}, {1, 0.5f}, {96, 6}, {-110, 0}, {0, 0.5f}),
             "A sample banner: ads on this computer are stand-ins.", 23, kMuted,
             tt::TextAnchor::MiddleLeft);
    banner_ui_ = &c;
  }

  // A full-screen card: a backdrop over everything, a white card, its title and a picture.
  // Returns the card; `root` becomes its canvas.
  tt::GameObject& buildCard(const std::string& name, const std::string& title, tt::Color art,
                            const std::string& headline, const std::string& line,
                            tt::Ref<tt::GameObject>& root) {
    tt::GameObject& c = ui::canvas(engine_, name, ui::kCardOrder);
    root = &c;
    tt::GameObject& back = ui::rect(c, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui::image(back, "", tt::Color{0.04f, 0.05f, 0.08f, 0.97f});  // takes every press
    tt::GameObject& card = ui::at(c, "Card", {0.5f, 0.5f}, {0, 0}, {1180, 800});
    ui::image(card, "panel", kWhite);
    ui::text(ui::at(card, "Title", {0.5f, 1}, {0, -64}, {1000, 70}), title, 50, kInk,
             tt::TextAnchor::MiddleCenter, true);
    tt::GameObject& pic = ui::at(card, "Picture", {0.5f, 0.5f}, {0, 34}, {1040, 420});
    ui::image(pic, "rounded", art);
    ui::image(ui::at(pic, "Trophy", {0.5f, 0.5f}, {0, 58}, {170, 170}), "trophy", kWhite);
    ui::text(ui::at(pic, "Headline", {0.5f, 0.5f}, {0, -76}, {980, 70}), headline, 46, kWhite,
             tt::TextAnchor::MiddleCenter, true);
    ui::text(ui::at(pic, "Line", {0.5f, 0.5f}, {0, -140}, {980, 50}), line, 28,
             tt::Color{1, 1, 1, 0.9f});
    return card;
  }

  void buildInterstitial() {
    tt::GameObject& card =
        buildCard("Interstitial Ad", "Advertisement", tt::Color{0.2f, 0.45f, 0.85f, 1},
                  "Knock down every can!", "A sample ad: ads on this computer are stand-ins.",
                  interstitial_ui_);
    // The countdown and the Close button share one spot, so one must give way to the other:
    // openCard hides the button, and advance empties the text when it brings the button in.
    countdown_ = &ui::text(ui::at(card, "Countdown", {0.5f, 0}, {0, 80}, {900, 60}), "", 32, kMuted);
    interstitialClose_ = &ui::button(card, "Close", "Close", {0.5f, 0}, {0, 80}, {300, 84}, kClose,
                                     [this] { closeCard(); });
  }

  void buildRewarded() {
    tt::GameObject& card =
        buildCard("Rewarded Ad", "Rewarded video", tt::Color{0.55f, 0.3f, 0.8f, 1},
                  "Watch to win an extra ball", "A sample video: ads on this computer are stand-ins.",
                  rewarded_ui_);
    tt::GameObject& bar = ui::at(card, "Progress", {0.5f, 0}, {-120, 150}, {800, 28});
    ui::image(bar, "pill", tt::Color{0.86f, 0.88f, 0.92f, 1});
    tt::GameObject& fill = ui::rect(bar, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
    progressFill_ = &ui::image(fill, "pill", kGreen);
    rewardNote_ = &ui::text(ui::at(card, "Note", {0.5f, 0}, {-120, 90}, {800, 50}), "", 30, kMuted);
    // Unlike the interstitial's, this button is there from the start; closing early only costs the
    // reward, which closeCard works out.
    ui::button(card, "Close", "Close", {1, 0}, {-150, 120}, {220, 84}, kClose, [this] { closeCard(); });
  }

  void openCard(Showing what) {
    if (what == Showing::Interstitial) {
      if (!interstitial_ui_) buildInterstitial();
      // The card is kept between shows, and an earlier one may have left the button active.
      interstitialClose_->gameObject().setActive(false);
      interstitial_ui_->setActive(true);
    } else {
      if (!rewarded_ui_) buildRewarded();
      rewarded_ui_->setActive(true);
    }
    // Both must be set before advance runs below, which picks its branch by showing_ and counts
    // from shownAt_; a start time left from an earlier card could end the wait at once.
    showing_ = what;
    shownAt_ = now_;
    cover_->raise();
    advance(now_);  // the countdown's first text, before the first frame draws the card
  }

  void closeCard() {
    const Showing was = showing_;
    // Keeps raise and lower paired if a second press arrives after the card has closed.
    if (was == Showing::None) return;
    showing_ = Showing::None;
    cover_->lower();
    if (was == Showing::Interstitial) {
      if (interstitial_ui_) interstitial_ui_->setActive(false);
      auto ad = shownAd_;
      shownAd_.reset();
      q_.post([ad] { ad->OnAdClosed.raise(); });
      // The SDK loads the same interstitial again by itself after a close.
      if (ad == interstitial_) loadInterstitial(ad);
    } else {
      if (rewarded_ui_) rewarded_ui_->setActive(false);
      // The same tolerance as in advance, so the result agrees with the note on the card: 5 s
      // earns the reward, 4.9 s does not.
      const bool earned = now_ - shownAt_ + 1e-9 >= kRewardLength;
      auto done = std::move(onRewardClosed_);
      // A moved-from std::function has an unspecified state, so it is emptied explicitly.
      onRewardClosed_ = nullptr;
      if (done) q_.post([done, earned] { done(earned); });
    }
  }

  tt::Engine& engine_;
  DueList due_;
  MainThreadQueue& q_;
  LocalSettings::Ads s_;
  std::shared_ptr<ui::Cover> cover_;
  // The time of the last advance. openCard and closeCard measure with it instead of reading the
  // clock, so their result fits the text last set.
  double now_ = 0;

  std::shared_ptr<ads::BannerView> banner_;
  std::shared_ptr<ads::InterstitialAd> interstitial_, shownAd_;
  bool interstitialReady_ = false;
  std::shared_ptr<ads::RewardedAd> rewarded_;
  bool rewardedReady_ = false;
  std::function<void(bool)> onRewardClosed_;

  Showing showing_ = Showing::None;
  double shownAt_ = 0;
  // Kept across loads; Refs all the same, so nothing here can outlive its object.
  tt::Ref<tt::GameObject> banner_ui_, interstitial_ui_, rewarded_ui_;
  tt::Ref<tt::Text> countdown_, rewardNote_;
  tt::Ref<tt::Button> interstitialClose_;
  tt::Ref<tt::Image> progressFill_;
};

}  // namespace

std::unique_ptr<ads::AdsSdk> makeLocalAds(tt::Engine& engine, MainThreadQueue& queue,
                                          const LocalSettings::Ads& settings,
                                          std::shared_ptr<ui::Cover> cover) {
  return std::make_unique<LocalAds>(engine, queue, settings, std::move(cover));
}

}  // namespace svc
