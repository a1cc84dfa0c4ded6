#include "match/key_aim.h"

#include "match/ball_throw.h"
#include "match/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace {

bool has(const std::vector<tt::Key>& ks, tt::Key k) { return std::find(ks.begin(), ks.end(), k) != ks.end(); }

bool heldAny(const tt::RawInput& raw, std::initializer_list<tt::Key> ks) {
  for (tt::Key k : ks)
    if (has(raw.keysHeld, k)) return true;
  return false;
}

bool downAny(std::initializer_list<tt::Key> ks) {
  for (tt::Key k : ks)
    if (tt::Input::getKeyDown(k)) return true;
  return false;
}

constexpr double kRepeatDelay = 0.35, kRepeatEvery = 0.12;  // seconds, for the speed keys

}  // namespace

KeyAim::KeyAim(tt::Engine& engine) : engine_(engine) {
  engine.subsystem<tt::InputSystem>().setPointerSource([this](tt::RawInput& raw) { apply(raw); });
}

ballThrow* KeyAim::readyBall() const {
  ballThrow* found = nullptr;
  engine_.forEach<ballThrow>([&](ballThrow& b) {
    if (!found && b.canThrow && !b.isThrow && b.myRb) found = &b;
  });
  return found;
}

bool KeyAim::onScreen(tt::Vec3 world, tt::Vec2& screen) const {
  const tt::Camera* cam = tt::Camera::main();
  if (!cam) return false;
  const tt::Vec3 p = cam->worldToScreenPoint(world);
  const tt::Vec2 size = engine_.screenSize;
  if (!(p.z > 0) || p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return false;
  screen = tt::Vec2(p.x, p.y);
  return true;
}

void KeyAim::letGo(tt::RawInput& raw, tt::Vec2 at) {
  raw.pointerPresent = true;
  raw.pointer = at;
  raw.pointerHeld = false;
  raw.pointerTapped = false;
  raw.pressPointKnown = false;
  raw.pointerEventAge = 0;
  raw.pointerFromKeys = true;
  aiming_ = false;
}

void KeyAim::speedKeys(int direction, bool held) {
  Repeat& r = direction > 0 ? up_ : down_;
  const double t = engine_.clock.realtimeSinceStartup;
  bool fire = false;
  if (held && !r.held) {
    fire = true;
    r.next = t + kRepeatDelay;
  } else if (held && t + 1e-9 >= r.next) {
    fire = true;
    r.next = t + kRepeatEvery;
  }
  r.held = held;
  GameManager* gm = GameManager::instance.get();
  if (fire && gm && gm->speedSlider && gm->speedSlider->accepts()) gm->speedSlider->step(direction);
}

void KeyAim::apply(tt::RawInput& raw) {
  using tt::Key;
  const int scene = engine_.scenes().activeScene().buildIndex;
  if (scene != scene_) {
    scene_ = scene;
    hasOffset_ = false;
    aiming_ = false;
  }
  GameManager* gm = GameManager::instance.get();
  // The keys are the throw's while the level is in play, between two balls too: the screen's
  // buttons keep no focus.
  auto yield = [this] {
    if (auto* nav = engine_.findSubsystem<tt::FocusNavigator>()) nav->yieldThisFrame();
  };
  // Most frames no key is down: nothing more to do, and nothing looked up (a frame of a level
  // in play allocates nothing here).
  // (Keys a card's filter took from the game still count here: the card's buttons want them.)
  const tt::InputSystem& in = engine_.subsystem<tt::InputSystem>();
  if (!aiming_ && raw.keysHeld.empty() && raw.keysTapped.empty() && raw.padStick == tt::Vec2(0, 0) &&
      !in.keysUsed() && !in.anyNavigation()) {
    if (gm && gm->inPlay()) yield();
    up_.held = down_.held = false;
    return;
  }
  // A screen element over the throw spot (a full-screen card, a panel) would take a finger's
  // press there: the keys leave the throw alone then, and move the focus on that element.
  auto covered = [this](tt::Vec2 at) {
    const tt::UISystem* ui = engine_.findSubsystem<tt::UISystem>();
    return ui && ui->raycast(at);
  };
  tt::Vec2 throwSpot;
  const bool level = gm && gm->inPlay() && gm->spawnPos && onScreen(gm->spawnPos->transform().position(), throwSpot) &&
                     !covered(throwSpot);
  if (level) yield();
  ballThrow* ball = level ? readyBall() : nullptr;
  tt::Vec2 spot;
  const bool playing = level && ball && onScreen(ball->transform().position(), spot);
  const bool ownPointer = raw.pointerHeld || raw.pointerTapped;

  if (aiming_) {
    ballThrow* aimed = ball_.get();
    tt::Vec2 on;
    if (!playing || ownPointer || aimed != ball) {
      // A change of mind: let go on the ball, which keeps it ready (or where the pointer is,
      // when the ball has gone). A press of the player's own comes in the next frame.
      letGo(raw, aimed && onScreen(aimed->transform().position(), on) ? on : aim_);
      return;
    }
  }
  if (!level) {
    up_.held = down_.held = false;
    return;
  }
  speedKeys(1, heldAny(raw, {Key::W, Key::Plus, Key::PadRightShoulder, Key::PadRightTrigger}) ||
                   downAny({Key::W, Key::Plus, Key::PadRightShoulder, Key::PadRightTrigger}));
  speedKeys(-1, heldAny(raw, {Key::S, Key::Minus, Key::PadLeftShoulder, Key::PadLeftTrigger}) ||
                    downAny({Key::S, Key::Minus, Key::PadLeftShoulder, Key::PadLeftTrigger}));
  if (!playing) return;  // the next ball is on its way

  const float height = engine_.screenSize.y;
  const bool throwKey = downAny({Key::Space, Key::Enter, Key::PadA});
  const bool moveKey = downAny({Key::Left, Key::Right, Key::Up, Key::Down, Key::PadLeft, Key::PadRight, Key::PadUp,
                                Key::PadDown}) ||
                       glm::length(raw.padStick) > 0.3f;
  if (!aiming_) {
    if (ownPointer || !(throwKey || moveKey)) return;
    // The press, on the ball, as a finger's.
    aiming_ = true;
    ball_ = ball;
    aim_ = spot + (hasOffset_ ? offset_ : tt::Vec2(0, kFirstAim)) * height;
    raw.pointerPresent = true;
    raw.pointer = spot;
    raw.pointerHeld = true;
    raw.pointerTapped = false;
    raw.pressPointKnown = true;
    raw.pressPoint = spot;
    raw.pointerEventAge = 0;
    raw.pointerFromKeys = true;
    return;
  }

  // Aiming: the point moves with the keys and the stick, inside the screen.
  const float dt = static_cast<float>(std::clamp(engine_.clock.unscaledDeltaTime, 0.0, 0.1));
  tt::Vec2 dir(0, 0);
  if (heldAny(raw, {Key::Left, Key::PadLeft})) dir.x -= 1;
  if (heldAny(raw, {Key::Right, Key::PadRight})) dir.x += 1;
  if (heldAny(raw, {Key::Up, Key::PadUp})) dir.y += 1;
  if (heldAny(raw, {Key::Down, Key::PadDown})) dir.y -= 1;
  const float slow = has(raw.keysHeld, Key::Shift) ? kSlowFactor : 1.0f;
  tt::Vec2 move = dir * (kKeySpeed * slow);
  // The stick leans: slow near the centre for fine aim, fast at the edge.
  move += raw.padStick * glm::length(raw.padStick) * kStickSpeed;
  if (tt::isFinite(tt::Vec3(move, 0))) aim_ += move * (height * dt);
  aim_ = glm::clamp(aim_, tt::Vec2(0, 0), engine_.screenSize);

  if (throwKey) {
    // Let go on the ball, it stays (a change of mind, as with a finger); the next aim starts
    // from the last real throw's point.
    if (!ball->onBall(aim_)) {
      offset_ = (aim_ - spot) / std::max(height, 1.0f);
      hasOffset_ = true;
    }
    letGo(raw, aim_);
    return;
  }
  raw.pointerPresent = true;
  raw.pointer = aim_;
  raw.pointerHeld = true;
  raw.pointerTapped = false;
  raw.pressPointKnown = false;
  raw.pointerEventAge = 0;
  raw.pointerFromKeys = true;
}
