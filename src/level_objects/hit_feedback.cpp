#include "level_objects/hit_feedback.h"

#include "match/game_manager.h"
#include "match/player_health.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

tt::Ref<HitFeedback> HitFeedback::instance;

namespace {

struct BurstLook {
  const char* name;
  int count;           // the particles of one burst, for the room reserved
  float lifetime, speed, drag, gravity, startSize, endSize;
  tt::Vec3 bias;
  tt::Color start, end;
};

// Dust: a low, slow puff the colour of the floor; sparks: a few hot specks that fall fast; the
// bomb's smoke: a dark cloud that rises and spreads; its flash: a quick bright ring.
const BurstLook kDust{"Dust", 20, 1.0f, 1.5f, 3.0f, 0.3f, 0.22f, 0.9f, {0, 0.5f, 0},
                      {0.62f, 0.55f, 0.45f, 0.9f}, {0.55f, 0.50f, 0.42f, 0}};
const BurstLook kSparks{"Sparks", 12, 0.35f, 5.0f, 1.5f, 9.0f, 0.06f, 0.02f, {0, 0.5f, 0},
                        {1.0f, 0.97f, 0.75f, 1}, {1.0f, 0.63f, 0.13f, 0}};
const BurstLook kSmoke{"Smoke", 30, 1.4f, 2.6f, 2.5f, 0.0f, 0.4f, 1.7f, {0, 1.0f, 0},
                       {0.42f, 0.40f, 0.38f, 0.8f}, {0.23f, 0.21f, 0.20f, 0}};
const BurstLook kRing{"Flash", 24, 0.35f, 9.0f, 6.0f, 0.0f, 0.5f, 1.3f, {0, 0, 0},
                      {1.0f, 0.95f, 0.75f, 1}, {1.0f, 0.54f, 0.19f, 0}};

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void HitFeedback::ensure(tt::GameObject& host) {
  if (!instance) host.addComponent<HitFeedback>();
}

void HitFeedback::Awake() {
  if (!instance) instance = this;
}

void HitFeedback::Start() {
  makePools();
  updateCounter();
}

void HitFeedback::makePools() {
  tt::Engine& engine = gameObject().engine();
  auto fill = [&](Pool& pool, const BurstLook& look) {
    for (auto& slot : pool.systems) {
      tt::GameObject* g = engine.createObject(look.name);
      auto* ps = g->addComponent<tt::ParticleSystem>();
      ps->playOnAwake = false;
      ps->burstCount = look.count;
      ps->lifetime = look.lifetime;
      ps->lifetimeJitter = 0.3f;
      ps->startSpeed = look.speed;
      ps->speedJitter = 0.5f;
      ps->drag = look.drag;
      ps->gravity = look.gravity;
      ps->startSize = look.startSize;
      ps->endSize = look.endSize;
      ps->velocityBias = look.bias;
      ps->startColor = look.start;
      ps->endColor = look.end;
      // Room for a few bursts overlapping, so playing one never grows the list.
      ps->reserve(static_cast<size_t>(look.count) * 6);
      // Added to a live object it has started already, before playOnAwake could be cleared.
      ps->stop();
      slot = ps;
    }
  };
  fill(dust_, kDust);
  fill(sparks_, kSparks);
  fill(smoke_, kSmoke);
  fill(ring_, kRing);

  // The texts go on the level's screen: the canvas of the score.
  GameManager* gm = GameManager::instance.get();
  tt::Canvas* canvas = gm && gm->scoreText ? tt::Canvas::rootOf(gm->scoreText->gameObject()) : nullptr;
  if (!canvas) return;
  // The numbers have a canvas of their own under the level's, so the panels cover them.
  tt::GameObject* layer = engine.createObject("Score Numbers");
  auto* own = layer->addComponent<tt::Canvas>();
  own->referenceResolution = canvas->referenceResolution;
  own->matchWidthOrHeight = canvas->matchWidthOrHeight;
  own->sortOrder = canvas->sortOrder - 1;
  canvas_ = layer;
  for (Pop& p : pops_) {
    tt::GameObject* g = engine.createObject("Score Pop", layer);
    g->addComponent<tt::RectTransform>()->sizeDelta = tt::Vec2(220, 90);
    auto* t = g->addComponent<tt::Text>();
    t->text = "+1";
    t->fontSize = 70;
    t->bold = true;
    t->alignment = tt::TextAnchor::MiddleCenter;
    t->color = tt::Color{1.0f, 0.84f, 0.31f, 1};
    t->raycastTarget = false;
    t->text.reserve(16);
    // Free numbers stay active, see-through and parked in the middle of the screen: switching an
    // object on walks its tree, and that allocates.
    p.text = t;
    park(p);
  }
  // The counter: a badge of the score badge's look at the top of the screen between the score and
  // the level label (where no level stacks its cans), while the level has a count to reach (the
  // timed game has none).
  playerHealth* h = playerHealth::instance.get();
  if (!h || h->totalCan <= 0) return;
  tt::GameObject* badge = engine.createObject("Cans Left Badge", &canvas->gameObject());
  auto* brt = badge->addComponent<tt::RectTransform>();
  brt->anchorMin = brt->anchorMax = tt::Vec2(0.5f, 1);
  brt->pivot = tt::Vec2(0.5f, 1);
  brt->anchoredPosition = tt::Vec2(0, -40);
  brt->sizeDelta = tt::Vec2(480, 96);
  // On a tall screen the top row has no room between the score and the level badge: under the
  // row of ball markers instead.
  auto* tall = badge->addComponent<tt::TallLayout>();
  tall->anchorMin = tall->anchorMax = tt::Vec2(0, 1);
  tall->pivot = tt::Vec2(0, 1);
  tall->anchoredPosition = tt::Vec2(40, -250);
  tall->sizeDelta = tt::Vec2(480, 80);
  auto* img = badge->addComponent<tt::Image>();
  img->sprite = "pill";
  img->color = tt::Color{0.106f, 0.165f, 0.29f, 0.8f};
  img->raycastTarget = false;
  tt::GameObject* label = engine.createObject("Cans Left", badge);
  auto* lrt = label->addComponent<tt::RectTransform>();
  lrt->anchorMin = tt::Vec2(0, 0);
  lrt->anchorMax = tt::Vec2(1, 1);
  lrt->sizeDelta = tt::Vec2(-40, 0);
  auto* t = label->addComponent<tt::Text>();
  t->fontSize = 40;
  t->bold = true;
  t->alignment = tt::TextAnchor::MiddleCenter;
  t->color = tt::Color{0.85f, 0.92f, 1.0f, 1};
  t->raycastTarget = false;
  t->text.reserve(32);
  cansLeftText = t;
}

void HitFeedback::burst(Pool& pool, const tt::Vec3& where, int count, float speed) {
  tt::ParticleSystem* ps = pool.systems[static_cast<size_t>(pool.next)].get();
  pool.next = (pool.next + 1) % kBursts;
  if (!ps) return;
  ps->transform().setPosition(where);
  ps->burstCount = count;
  ps->startSpeed = speed;
  ps->play();
}

void HitFeedback::canDown(const tt::Vec3& where, const tt::Vec3& velocity, int points) {
  const float fall = glm::length(velocity);
  // The puff grows with the fall: a can tipped off a low shelf raises less than one thrown off.
  const int count = static_cast<int>(std::clamp(8.0f + 2.0f * fall, 10.0f, 20.0f));
  burst(dust_, tt::Vec3(where.x, 0.1f, where.z), count, 1.0f + 0.15f * std::min(fall, 8.0f));
  if (points <= 0) return;
  Pop& p = pops_[static_cast<size_t>(nextPop_)];
  nextPop_ = (nextPop_ + 1) % kPops;
  if (!p.text) return;
  p.from = tt::Vec3(where.x, std::max(where.y, 0.3f) + 0.3f, where.z);
  p.age = 0;
  char line[16];
  std::snprintf(line, sizeof line, "+%d", std::min(points, 999));
  p.text->text.assign(line);
  updatePops(0);
}

void HitFeedback::ballOnMetal(const tt::Vec3& where, float speed) {
  if (!(speed > 1.0f)) return;
  const int count = static_cast<int>(std::clamp(4.0f + speed, 6.0f, 16.0f));
  burst(sparks_, where, count, 2.5f + 0.35f * std::min(speed, 12.0f));
}

void HitFeedback::bomb(const tt::Vec3& where) {
  burst(smoke_, where, kSmoke.count, kSmoke.speed);
  burst(ring_, where, kRing.count, kRing.speed);
  shakeLeft_ = kShakeSeconds;
}

int HitFeedback::popsShowing() const {
  int n = 0;
  for (const Pop& p : pops_) n += p.age >= 0 ? 1 : 0;
  return n;
}

void HitFeedback::updateCounter() {
  playerHealth* h = playerHealth::instance.get();
  const int left = h && h->totalCan > 0 ? std::max(0, h->totalCan - h->canCount) : -1;
  if (left == cansLeft) return;
  cansLeft = left;
  tt::Text* t = cansLeftText.get();
  if (!t || left < 0) return;
  char line[32];
  std::snprintf(line, sizeof line, "CANS LEFT: %d", left);
  t->text.assign(line);
}

void HitFeedback::park(Pop& p) {
  if (!p.text) return;
  p.text->color.a = 0;
  if (auto* rt = p.text->gameObject().getComponent<tt::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = tt::Vec2(0.5f, 0.5f);
    rt->anchoredPosition = tt::Vec2(0, 0);
  }
}

void HitFeedback::updatePops(float dt) {
  tt::Camera* cam = tt::Camera::main();
  const tt::Canvas* canvas = canvas_ ? canvas_->getComponent<tt::Canvas>() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  for (Pop& p : pops_) {
    if (p.age < 0 || !p.text) continue;
    p.age += dt;
    tt::GameObject& g = p.text->gameObject();
    if (p.age >= kPopSeconds || !cam) {
      p.age = -1;
      park(p);
      continue;
    }
    const float u = p.age / kPopSeconds;
    // Rises quickly, then drifts; fully there for the first half, then fades out.
    const tt::Vec3 at = p.from + tt::Vec3(0, 0.9f * (1 - (1 - u) * (1 - u)), 0);
    const tt::Vec3 screen = cam->worldToScreenPoint(at);
    if (!(screen.z > 0)) {
      park(p);
      continue;
    }
    if (auto* rt = g.getComponent<tt::RectTransform>()) {
      rt->anchorMin = rt->anchorMax = tt::Vec2(0, 0);  // screen pixels over the canvas scale
      rt->anchoredPosition = tt::Vec2(screen.x, screen.y) / scale;
    }
    p.text->color.a = 1 - smoothstep(0.5f, 1.0f, u);
    g.transform().setLocalScale(tt::Vec3(0.8f + 0.4f * smoothstep(0, 0.15f, u)));
  }
}

void HitFeedback::Update() {
  updateCounter();
  playerHealth* h = playerHealth::instance.get();
  // The last can: the level is won at this moment; the slow-down only lets the player see it.
  // Only a can knocked down in open play: behind the game-over panel (or while it leaves after
  // an extra ball) there is nothing to watch.
  GameManager* gm = GameManager::instance.get();
  const bool overPanel = gm && gm->gameOverMenu && gm->gameOverMenu->activeSelf();
  if (!slowDone_ && slowAge_ < 0 && h && h->totalCan > 0 && h->canCount >= h->totalCan) {
    if (wasInPlay_ && !overPanel) slowAge_ = 0;
    else slowDone_ = true;
  }
  wasInPlay_ = gm && gm->inPlay();
  if (slowAge_ >= 0 && tt::Time::timeScale() > 0) {
    slowAge_ += tt::Time::unscaledDeltaTime();
    // Down to kSlowest within a tenth of a second, then back to full speed.
    const float down = smoothstep(0, 0.1f, slowAge_);
    const float up = smoothstep(0.35f * kSlowSeconds, kSlowSeconds, slowAge_);
    tt::Time::setTimeScale(1 - (1 - kSlowest) * down * (1 - up));
    if (slowAge_ >= kSlowSeconds) {
      tt::Time::setTimeScale(1);
      slowAge_ = -1;
      slowDone_ = true;
    }
  }
}

void HitFeedback::LateUpdate() {
  // Game time: paused, the texts and the nudge hold still with everything else.
  const float dt = tt::Time::deltaTime();
  updatePops(dt);
  tt::Camera* cam = tt::Camera::main();
  if (!cam) return;
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    const float k = shakeLeft_ / kShakeSeconds;
    const float t = kShakeSeconds - shakeLeft_;
    cam->shake = tt::Vec3(0.06f * k * std::sin(t * 71.0f), 0.05f * k * std::sin(t * 53.0f + 1.3f), 0);
  } else {
    cam->shake = tt::Vec3(0);
  }
}

void HitFeedback::reflect(tt::TypeBuilder<HitFeedback>& b) {
  b.field("cansLeftText", &HitFeedback::cansLeftText)
      .field("cansLeft", &HitFeedback::cansLeft);
}
