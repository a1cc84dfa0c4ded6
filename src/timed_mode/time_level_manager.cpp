#include "timed_mode/time_level_manager.h"

#include "audio/audio_manager.h"
#include "match/game_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/tween/panel_pop.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "services/leader_board_script.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void show(const tt::Ref<tt::Text>& label, const std::string& s) {
  if (label) label->text = s;
}

// The countdown's "00" format: at least two digits.
std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

void TimeLevelManager::Start() {
  if (SaveData::instance) SaveData::instance->LoadTimeScore();
  releaseTime = tt::Time::time() + releaseTimeRat;

  // The release range spans what the camera sees at the far end of the range, less half a
  // metre each side so a can never starts half out of view.
  if (tt::Camera* cam = tt::Camera::main()) {
    const tt::Vec3 corner = cam->viewportToWorldPoint({1, 1, randomMaxZ});
    const float e = corner.x - 0.5f;
    randomMinX = -e;
    randomMaxX = e;
  } else {
    tt::log::warn("tintoss: TimeLevelManager on \"%s\": the scene has no camera; cans are "
                         "released in x %g..%g\n",
                 gameObject().path().c_str(), randomMinX, randomMaxX);
  }
  randomMinZ = 8;

  canHit = 0;
  show(HitCountWall, "0");
}

void TimeLevelManager::Update() {
  if (!Flag) return;

  const int t = static_cast<int>(std::floor(tt::Time::timeSinceLevelLoad()));
  second = static_cast<float>(t);
  if (t <= TimeLimit) {
    show(TimeText, twoDigits(TimeLimit - t));
  } else {
    Flag = false;
    Complete();
    return;
  }

}

void TimeLevelManager::FixedUpdate() {
  if (!Flag) return;
  // Released on the fixed steps, so the cans fly the same at every frame rate: at most one a
  // step, the next due a full interval after this step's time.
  const float t = std::floor(tt::Time::timeSinceLevelLoad());
  if (tt::Time::time() > releaseTime && t < static_cast<float>(TimeLimit)) {
    releaseTime = tt::Time::time() + releaseTimeRat;
    releaseOne();
  }
}

void TimeLevelManager::releaseOne() {
  tt::Engine& engine = gameObject().engine();
  tt::Random& random = engine.random;
  // The draws keep this order so a seeded run releases the same cans: x, z, k, r, vx, vy, ty.
  const float x = random.range(randomMinX, randomMaxX);
  const float z = random.range(randomMinZ, randomMaxZ);
  randomPos = tt::Vec3(x, positionY, z);
  const int n = static_cast<int>(releaseCan.size());
  const int k = random.range(0, n);
  const int r = random.range(0, n);
  const float vx = random.range(adforchMinX, adforchMaxX);
  const float vy = random.range(adforchMinY, adforchMaxY);
  const float ty = random.range(adforchMinY, adforchMaxY);

  if (n == 0 || !releaseCan[k] || !releaseCan[r]) {
    if (!warnedNoTemplates_)
      tt::log::warn("tintoss: TimeLevelManager on \"%s\": releaseCan needs at least one "
                           "template and no empty entry; no can is released\n",
                   gameObject().path().c_str());
    warnedNoTemplates_ = true;
    return;
  }
  // A can may take another template's orientation: the position is k's, the turn is r's.
  tt::GameObject* can =
      engine.instantiate(*releaseCan[k], randomPos, releaseCan[r]->transform().rotation());
  canObj = can;
  if (auto* rb = can->getComponent<tt::Rigidbody>()) {
    rb->setVelocity({vx, vy, 0});
    rb->AddTorque({0, ty, 0});
  }
}

void TimeLevelManager::canHitCount() {
  ++canHit;
  show(HitCountWall, std::to_string(canHit));
}

void TimeLevelManager::Complete() {
  // "highScore2" holds the best as read from the save file when the scene started; it is not
  // refreshed here, so a new best shows from the record and the pref catches up next time.
  const int best = tt::Prefs::getInt(PrefKey::highScore2, 0);
  if (canHit > best) {
    if (SaveData::instance) SaveData::instance->SaveTimeScore(canHit);
    if (AdsManager::instance && AdsManager::instance->LeaderBoard)
      AdsManager::instance->LeaderBoard->ReportTimeScore(canHit);
    show(BestTxt, "Best: " + std::to_string(canHit));
    tt::Prefs::setInt(PrefKey::isHighScore, 1);
  } else {
    show(BestTxt, "Best: " + std::to_string(best));
    tt::Prefs::setInt(PrefKey::isHighScore, 0);
  }
  if (TimeOverMenu) tt::popIn(*TimeOverMenu, tt::Vec3(1, 1, 1), false);
  // The game is over: leaving the window no longer pauses it.
  if (GameManager::instance) GameManager::instance->coveringPanel = TimeOverMenu;
  show(HitCountText, std::to_string(canHit));
  if (AudioManager::Instance) AudioManager::Instance->Play("clapping", false);
}

void TimeLevelManager::reflect(tt::TypeBuilder<TimeLevelManager>& b) {
  b.field("releaseCan", &TimeLevelManager::releaseCan)
      .field("TimeOverMenu", &TimeLevelManager::TimeOverMenu)
      .field("TimeText", &TimeLevelManager::TimeText)
      .field("HitCountWall", &TimeLevelManager::HitCountWall)
      .field("HitCountText", &TimeLevelManager::HitCountText)
      .field("BestTxt", &TimeLevelManager::BestTxt)
      .field("TimeLimit", &TimeLevelManager::TimeLimit)
      .field("randomMinX", &TimeLevelManager::randomMinX)
      .field("randomMaxX", &TimeLevelManager::randomMaxX)
      .field("randomMinZ", &TimeLevelManager::randomMinZ)
      .field("randomMaxZ", &TimeLevelManager::randomMaxZ)
      .field("positionY", &TimeLevelManager::positionY)
      .field("adforchMinX", &TimeLevelManager::adforchMinX)
      .field("adforchMaxX", &TimeLevelManager::adforchMaxX)
      .field("adforchMinY", &TimeLevelManager::adforchMinY)
      .field("adforchMaxY", &TimeLevelManager::adforchMaxY)
      .field("releaseTimeRat", &TimeLevelManager::releaseTimeRat)
      .field("randomPos", &TimeLevelManager::randomPos)
      .field("canObj", &TimeLevelManager::canObj)
      .field("releaseTime", &TimeLevelManager::releaseTime)
      .field("canHit", &TimeLevelManager::canHit)
      .field("Flag", &TimeLevelManager::Flag)
      .field("second", &TimeLevelManager::second)
      .sounds({"clapping"});
}
