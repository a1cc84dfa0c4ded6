#include "careful_player.h"

#include "throw_script.h"

#include "level_objects/cage_script.h"
#include "level_objects/switch_script.h"
#include "match/ball_throw.h"
#include "match/game_manager.h"
#include "match/player_health.h"
#include "platform/app/run.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "timed_mode/time_level_manager.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace solve {

namespace {

using tt::Vec2;
using tt::Vec3;

// How a careful player takes its time, in seconds of real time.
constexpr double kLook = 1.0;         // from the ball on its spot to the press: look and aim
constexpr double kSettleMax = 1.5;    // longer while cans are still falling, at most this
constexpr double kFalling = 1.5;      // metres a second: a can moving faster is still falling
constexpr double kGiveUp = 150;       // a level not decided by then is given up
constexpr double kTargetRadius = 0.1; // metres: the ring within half of this, on the screen, is on
constexpr int kCandidates = 5;        // targets tried, lowest first, before the best is taken
constexpr double kReaction = 0.35;
constexpr double kWatch = 0.1;        // seconds over which a carried target's speed is judged    // the timed game: from a can coming into sight to the press
// The speed settings a player tries, the default first.
constexpr float kSpeeds[] = {2.0f, 2.5f, 3.0f, 1.5f, 3.5f, 4.0f, 1.0f};

std::string fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

bool active(const tt::GameObject* g) { return g && g->activeInHierarchy(); }

// What the aim preview shows for a release at `release` (viewport units) and a speed setting.
struct Reading {
  bool hits = false;
  Vec2 ring{0};                  // viewport point of the ring
  const tt::GameObject* on = nullptr;
  int steps = 0;                 // physics steps of flight to the ring
  std::vector<Vec3> path;        // the ball's centre step by step
};

class CarefulPlayer {
 public:
  CarefulPlayer(uint64_t seed, bool exact) : random_(seed), exact_(exact) {}

  bool operator()(double now, tt::Engine& engine, tt::ScriptPlayer& script, std::string& error) {
    if (done_) return true;
    engine_ = &engine;
    lastSeen_ = now;
    timed_ = nullptr;
    engine.forEach<TimeLevelManager>([&](TimeLevelManager& t) { timed_ = &t; });
    track(now, engine);
    GameManager* gm = GameManager::instance.get();
    playerHealth* ph = playerHealth::instance.get();
    if (!gm || !ph) return true;
    if (now > kGiveUp) return finish(now, 0, script, error);
    // The timed game: score cans fly up behind a counter for a minute; each ball goes at one in
    // sight, a reaction's time after it came into view.
    if (timed_) return playTimed(now, *gm, script, error);
    // Won: the panel and the finish time come a moment later.
    if (!ph->flag) return finish(now, 1.5, script, error);
    if (active(gm->gameOverMenu.get())) return finish(now, 0, script, error);
    if (now < busyUntil_) return true;
    ballThrow* ball = readyBall(engine, *gm);
    if (!ball || !gm->inPlay()) {
      readySince_ = -1;
      return true;
    }
    if (readySince_ < 0) readySince_ = now;
    if (now - readySince_ < kLook) return true;
    if (now - readySince_ < kLook + kSettleMax && falling()) return true;
    return throwAt(now, *ball, *gm, script, error);
  }

 private:
  bool playTimed(double now, GameManager& gm, tt::ScriptPlayer& script, std::string& error) {
    if (!timed_->Flag) return finish(now, 1.0, script, error);
    if (now < busyUntil_) return true;
    ballThrow* ball = readyBall(*engine_, gm);
    if (!ball || !gm.inPlay()) return true;
    return throwAt(now, *ball, gm, script, error);
  }

  struct Seen {
    Vec3 position{0};
    Vec3 velocity{0};
    double at = -1;
    Vec3 since{0};                   // where it was at the physics time sinceAt
    double sinceAt = -1;
    Vec3 lo{0}, hi{0};               // the range it has been seen to move over, axis by axis
    bool turned[3] = {false, false, false};  // seen to turn back on that axis: its range is known
    double inSight = -1;             // the timed game: in view since then (-1: not in view)
  };

  void track(double now, tt::Engine& engine) {
    for (tt::GameObject* g : engine.findAllWithTag("cane")) {
      see(g, now);
      if (timed_) {
        Seen& s = seen_[g];
        const bool inView = visible(g);
        if (!inView) s.inSight = -1;
        else if (s.inSight < 0) s.inSight = now;
      }
    }
    engine.forEach<switchScript>([&](switchScript& s) { see(&s.gameObject(), now); });
  }

  // In view: on the screen, and the first thing the line of sight to its centre meets.
  bool visible(const tt::GameObject* g) const {
    const tt::Camera* cam = tt::Camera::main();
    if (!cam || !onScreen(g->transform().position())) return false;
    const Vec3 eye = cam->transform().position(), to = g->transform().position() - eye;
    tt::RaycastHit hit;
    if (!engine_->subsystem<tt::PhysicsWorld>().raycast(tt::Ray{eye, glm::normalize(to)}, glm::length(to) + 1, hit))
      return false;
    return belongs(hit.gameObject, g);
  }

  void see(const tt::GameObject* g, double now) {
    Seen& s = seen_[g];
    const Vec3 p = g->transform().position();
    if (s.at < 0) s.lo = s.hi = p;
    // A free body says its own velocity; one carried along (a can on a shelf) is timed from one
    // physics step to the next, as a frame need not hold a step and the shelves move by steps.
    const auto* rb = g->getComponent<tt::Rigidbody>();
    const bool free = rb && !rb->isKinematic() && !g->transform().parent();
    const double stepped = tt::Time::fixedTime();
    if (s.sinceAt < 0 || stepped < s.sinceAt) {
      s.since = p;
      s.sinceAt = stepped;
    } else if (free || stepped > s.sinceAt) {
      const Vec3 v = free ? rb->velocity() : (p - s.since) / static_cast<float>(stepped - s.sinceAt);
      for (int k = 0; k < 3; ++k)
        if (std::abs(v[k]) > 0.05f && std::abs(s.velocity[k]) > 0.05f && (v[k] > 0) != (s.velocity[k] > 0)) s.turned[k] = true;
      s.velocity = v;
      s.since = p;
      s.sinceAt = stepped;
    }
    s.lo = glm::min(s.lo, p);
    s.hi = glm::max(s.hi, p);
    s.position = p;
    s.at = now;
  }

  bool falling() const {
    for (const tt::GameObject* g : engine_->findAllWithTag("cane")) {
      auto it = seen_.find(g);
      if (it != seen_.end() && glm::length(it->second.velocity) > kFalling) return true;
    }
    return false;
  }

  static ballThrow* readyBall(tt::Engine& engine, GameManager& gm) {
    ballThrow* ready = nullptr;
    const tt::GameObject* spot = gm.spawnPos.get();
    engine.forEach<ballThrow>([&](ballThrow& b) {
      if (ready || !b.canThrow || b.isThrow || !b.myRb) return;
      if (spot && glm::length(b.transform().position() - spot->transform().position()) > 0.3f) return;
      if (glm::length(b.myRb->velocity()) > 0.1f) return;
      ready = &b;
    });
    return ready;
  }

  // The targets as a player orders them: the switch while a cage it opens is shut, then the
  // cans from the lowest up, the middle of a row before its ends.
  std::vector<const tt::GameObject*> targets(tt::Engine& engine) const {
    std::vector<const tt::GameObject*> out;
    if (timed_) {
      // The cans in sight long enough to have been seen, the first seen first.
      std::vector<std::pair<double, const tt::GameObject*>> seen;
      for (const tt::GameObject* g : engine.findAllWithTag("cane"))
        if (auto it = seen_.find(g); active(g) && it != seen_.end() && it->second.inSight >= 0 &&
                                      lastSeen_ - it->second.inSight >= kReaction)
          seen.push_back({it->second.inSight, g});
      std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [t, g] : seen) out.push_back(g);
      return out;
    }
    engine.forEach<switchScript>([&](switchScript& s) {
      for (const auto& cage : s.theCage)
        if (cage && !cage->moveIs) {
          out.push_back(&s.gameObject());
          return;
        }
    });
    std::vector<const tt::GameObject*> cans;
    for (const tt::GameObject* g : engine.findAllWithTag("cane"))
      if (active(g) && onScreen(g->transform().position())) cans.push_back(g);
    float meanX = 0;
    for (const auto* c : cans) meanX += c->transform().position().x;
    if (!cans.empty()) meanX /= static_cast<float>(cans.size());
    std::stable_sort(cans.begin(), cans.end(), [&](const tt::GameObject* a, const tt::GameObject* b) {
      const Vec3 pa = a->transform().position(), pb = b->transform().position();
      // Cans of one row (within a few centimetres) go by their distance from the middle.
      if (std::abs(pa.y - pb.y) > 0.05f) return pa.y < pb.y;
      return std::abs(pa.x - meanX) < std::abs(pb.x - meanX);
    });
    out.insert(out.end(), cans.begin(), cans.end());
    return out;
  }

  static bool onScreen(const Vec3& world) {
    const tt::Camera* cam = tt::Camera::main();
    if (!cam) return false;
    const Vec3 v = cam->worldToViewportPoint(world);
    return v.z > 0 && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
  }

  Reading read(ballThrow& b, GameManager& gm, Vec2 release, float speed) const {
    Reading r;
    const tt::Camera* cam = tt::Camera::main();
    if (!cam) return r;
    const Vec3 mouse = b.mousePosition, obj = b.objPosition;
    const float slider = gm.SpeedSliderValue;
    gm.SpeedSliderValue = speed;
    b.aimAt(release * engine_->screenSize);
    b.updateAimPath();
    if (b.aimHits && !b.aimPath.empty()) {
      const Vec3 v = cam->worldToViewportPoint(b.aimHitPoint);
      if (v.z > 0) {
        r.hits = true;
        r.ring = Vec2(v.x, v.y);
        r.on = b.aimHitObject.get();
        r.steps = static_cast<int>(b.aimPath.size()) - 1;
      }
    }
    r.path = b.aimPath;
    b.clearAimPath();
    b.mousePosition = mouse;
    b.objPosition = obj;
    gm.SpeedSliderValue = slider;
    return r;
  }

  // Screen distance in viewport heights.
  float gap(Vec2 a, Vec2 b) const {
    const float aspect = engine_->screenSize.y > 0 ? engine_->screenSize.x / engine_->screenSize.y : 1.0f;
    return glm::length(Vec2((a.x - b.x) * aspect, a.y - b.y));
  }

  struct Aim {
    bool found = false;
    Vec2 release{0.5f};
    float speed = 2;
    float miss = 1e9f;     // viewport heights between the ring and the target
    bool onTarget = false; // the ring on the target's own collider
    int steps = 0;
  };

  static bool belongs(const tt::GameObject* hit, const tt::GameObject* target) {
    for (const tt::GameObject* g = hit; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
      if (g == target) return true;
    return false;
  }

  // Moves the finger until the ring sits on `goal` (a viewport point) at one speed setting:
  // a sweep of the screen around it, then small corrections from what each move changed.
  //
  // A target on the move is not where the ball will meet it: the finger goes where the path
  // runs through the point the target will reach (`ahead`, world), read where the path comes
  // nearest to it, rather than where the ring lands now.
  Aim aimAt(ballThrow& b, GameManager& gm, Vec2 goal, float speed, const tt::GameObject* target,
            const Vec3* ahead = nullptr) const {
    Aim best;
    best.speed = speed;
    const tt::Camera* cam = tt::Camera::main();
    // The point of a reading compared with the goal on the screen, and how far off it is.
    auto point = [&](const Reading& r, float& miss, int& steps) {
      steps = r.steps;
      if (!ahead) {
        miss = gap(r.ring, goal);
        return r.ring;
      }
      float d = 1e9f;
      Vec3 nearest{0};
      for (size_t k = 0; k + 1 < r.path.size(); ++k) {
        const Vec3 a = r.path[k], ab = r.path[k + 1] - a;
        const float len = glm::dot(ab, ab);
        const float u = len > 0 ? std::clamp(glm::dot(*ahead - a, ab) / len, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = a + ab * u;
        if (glm::length(q - *ahead) < d) d = glm::length(q - *ahead), nearest = q, steps = static_cast<int>(k) + 1;
      }
      const Vec3 v = cam->worldToViewportPoint(nearest);
      miss = gap(Vec2(v.x, v.y), goal);
      return Vec2(v.x, v.y);
    };
    auto consider = [&](Vec2 p) {
      p = glm::clamp(p, Vec2(0.01f), Vec2(0.99f));
      Reading r = read(b, gm, p, speed);
      if (!r.hits && !ahead) return r;
      if (r.path.size() < 2) return r;
      float m = 0;
      int steps = 0;
      const Vec2 seen = point(r, m, steps);
      r.ring = seen;
      r.hits = true;
      if (m < best.miss) {
        best.found = true;
        best.release = p;
        best.miss = m;
        best.onTarget = !ahead && belongs(r.on, target);
        best.steps = steps;
      }
      return r;
    };
    for (float dy = -0.10f; dy <= 0.401f; dy += 0.05f)
      for (float dx = -0.12f; dx <= 0.121f; dx += 0.04f) consider(goal + Vec2(dx, dy));
    if (!best.found) return best;
    Vec2 p = best.release;
    for (int it = 0; it < 10; ++it) {
      const Reading r = consider(p);
      if (!r.hits) break;
      const Vec2 e = r.ring - goal;
      if (gap(r.ring, goal) < 0.002f) break;
      constexpr float h = 0.01f;
      const Reading rx = consider(p + Vec2(h, 0)), ry = consider(p + Vec2(0, h));
      if (!rx.hits || !ry.hits) break;
      const Vec2 jx = (rx.ring - r.ring) / h, jy = (ry.ring - r.ring) / h;
      const float det = jx.x * jy.y - jy.x * jx.y;
      if (std::abs(det) < 1e-6f) break;
      Vec2 step((-e.x * jy.y + e.y * jy.x) / det, (-jx.x * e.y + jx.y * e.x) / det);
      if (glm::length(step) > 0.08f) step *= 0.08f / glm::length(step);
      p = glm::clamp(p + step, Vec2(0.01f), Vec2(0.99f));
    }
    return best;
  }

  // Where the target will be when a ball let go now reaches it, on the screen.
  // A shelf that runs to and fro turns back at the ends of the range it has been seen to cover,
  // and a player who has watched it turn expects it to.
  Vec3 ledGoal(const tt::GameObject* target, double flight) const {
    Vec3 p = target->transform().position();
    auto it = seen_.find(target);
    if (it == seen_.end()) return p;
    const Seen& s = it->second;
    const float t = static_cast<float>(flight);
    p += s.velocity * t;
    // A can in free flight falls on the way.
    if (const auto* rb = target->getComponent<tt::Rigidbody>();
        rb && !rb->isKinematic() && rb->useGravity() && !target->transform().parent() && glm::length(s.velocity) > 0.5f)
      p += engine_->subsystem<tt::PhysicsWorld>().gravity() * (0.5f * t * t);
    for (int k = 0; k < 3; ++k) {
      if (!s.turned[k] || s.hi[k] - s.lo[k] < 0.05f) continue;
      for (int bounce = 0; bounce < 4 && (p[k] > s.hi[k] || p[k] < s.lo[k]); ++bounce)
        p[k] = p[k] > s.hi[k] ? 2 * s.hi[k] - p[k] : 2 * s.lo[k] - p[k];
    }
    return p;
  }

  bool moving(const tt::GameObject* target) const {
    auto it = seen_.find(target);
    return it != seen_.end() && glm::length(it->second.velocity) > 0.05f;
  }

  static Vec2 onScreen2(const Vec3& world) {
    const Vec3 v = tt::Camera::main()->worldToViewportPoint(world);
    return Vec2(v.x, v.y);
  }

  float acceptable(const tt::GameObject* target) const {
    const tt::Camera* cam = tt::Camera::main();
    const Vec3 c = target->transform().position();
    const Vec3 a = cam->worldToViewportPoint(c), e = cam->worldToViewportPoint(c + cam->transform().right() * static_cast<float>(kTargetRadius));
    return 0.5f * gap(Vec2(a.x, a.y), Vec2(e.x, e.y));
  }

  Aim plan(ballThrow& b, GameManager& gm, const tt::GameObject* target) const {
    Aim best;
    const float tolerance = acceptable(target);
    for (float speed : kSpeeds) {
      // Lead a moving target by the flight time, read off the path of the aim at it.
      double flight = Timing::kHold;
      Aim a;
      const bool led = moving(target);
      for (int k = 0; k < (led ? 3 : 1); ++k) {
        const Vec3 ahead = ledGoal(target, flight);
        a = aimAt(b, gm, onScreen2(ahead), speed, target, led ? &ahead : nullptr);
        if (!a.found) break;
        flight = Timing::kHold + a.steps * 0.02;
      }
      if (a.found && (a.miss < best.miss || !best.found)) best = a;
      if (a.found && (a.onTarget || a.miss < tolerance)) return a;
    }
    return best;
  }

  bool throwAt(double now, ballThrow& ball, GameManager& gm, tt::ScriptPlayer& script, std::string& error) {
    const std::vector<const tt::GameObject*> all = targets(*engine_);
    Aim chosen;
    const tt::GameObject* target = nullptr;
    for (size_t i = 0; i < all.size() && i < static_cast<size_t>(kCandidates); ++i) {
      const Aim a = plan(ball, gm, all[i]);
      if (!a.found) continue;
      const bool good = a.onTarget || a.miss < acceptable(all[i]);
      if (!target || (good && !(chosen.onTarget || chosen.miss < acceptable(target)))) {
        chosen = a;
        target = all[i];
      }
      if (good) break;
    }
    if (!target && timed_) return true;  // nothing in sight yet
    if (!target) {
      // Nothing the ring can reach: straight ahead, as a person would try.
      chosen.release = Vec2(0.5f, 0.6f);
      chosen.speed = 2;
    }
    Vec2 release = chosen.release;
    double speed = chosen.speed;
    if (std::getenv("TT_CAREFUL_DEBUG") && target) {
      const Vec3 p = target->transform().position();
      const Vec3 v = seen_.count(target) ? seen_.at(target).velocity : Vec3(0);
      std::fprintf(stderr, "t=%.2f %s at (%.2f %.2f %.2f) v (%.2f %.2f %.2f): release %.3f %.3f speed %.1f miss %.4f on %d steps %d\n",
                   now, target->path().c_str(), p.x, p.y, p.z, v.x, v.y, v.z, release.x, release.y, chosen.speed,
                   chosen.miss, chosen.onTarget, chosen.steps);
    }
    if (!exact_) {
      release.x += static_cast<float>(normalDeviate(random_) * error_.x);
      release.y += static_cast<float>(normalDeviate(random_) * error_.y);
      speed += normalDeviate(random_) * error_.speed;
    }
    release = glm::clamp(release, Vec2(0.0f), Vec2(1.0f));
    speed = std::clamp(speed, 1.0, 4.0);
    // Placed as a stored solution places its throws: hundredths of a second, thousandths of
    // the screen, hundredths of the setting.
    const double t = std::ceil(now * 100 - 1e-6) / 100 + 0.01;
    const double x = std::round(double(release.x) * 1000) / 1000, y = std::round(double(release.y) * 1000) / 1000;
    speed = std::round(speed * 100) / 100;
    for (const std::string& line :
         {fmt("%.2f slide GameManager.speedSlider %.2f", t, speed), fmt("%.2f press spot", t),
          fmt("%.2f drag %.3f %.3f", t + Timing::kHold / 2, x, y), fmt("%.2f release %.3f %.3f", t + Timing::kHold, x, y)})
      if (!script.add(line, error)) return false;
    throws_.push_back({t, x, y, speed});
    targetNames_.push_back(target ? target->path() : "");
    busyUntil_ = t + Timing::kHold + 0.2;
    readySince_ = -1;
    return true;
  }

  bool finish(double now, double after, tt::ScriptPlayer& script, std::string& error) {
    done_ = true;
    nlohmann::json throws = nlohmann::json::array();
    for (const auto& th : throws_) throws.push_back({th[0], th[1], th[2], th[3]});
    nlohmann::json line = {{"careful", {{"throws", throws}, {"targets", targetNames_}}}};
    if (timed_) line["careful"]["hits"] = timed_->canHit;
    std::cout << line.dump() << "\n";
    std::cout.flush();
    const double t = std::ceil(now * 100 - 1e-6) / 100 + after;
    return script.add(fmt("%.2f dump ", t) + kStateFields, error) && script.add(fmt("%.2f quit", t), error);
  }

  std::mt19937_64 random_;
  bool exact_ = false;
  CarefulError error_;
  tt::Engine* engine_ = nullptr;
  TimeLevelManager* timed_ = nullptr;  // the timed game's controller, when this is the timed game
  double lastSeen_ = 0;
  std::map<const tt::GameObject*, Seen> seen_;
  double readySince_ = -1;
  double busyUntil_ = 0;
  bool done_ = false;
  std::vector<std::array<double, 4>> throws_;  // press time, x, y, speed
  std::vector<std::string> targetNames_;
};

}  // namespace

double normalDeviate(std::mt19937_64& g) {
  constexpr double kTwoPi = 6.283185307179586;
  const double u1 = (static_cast<double>(g() >> 11) + 1.0) / 9007199254740993.0;
  const double u2 = static_cast<double>(g() >> 11) / 9007199254740992.0;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

tt::ScriptPlayer::Writer makeCarefulPlayer(const std::string& arg, std::string& error) {
  std::string seedText = arg;
  bool exact = false;
  if (const size_t comma = arg.find(','); comma != std::string::npos) {
    seedText = arg.substr(0, comma);
    if (arg.substr(comma + 1) != "exact") {
      error = "takes SEED or SEED,exact, not \"" + arg + "\"";
      return nullptr;
    }
    exact = true;
  }
  uint64_t seed = 0;
  auto [p, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
  if (seedText.empty() || ec != std::errc() || p != seedText.data() + seedText.size()) {
    error = "takes a whole-number seed (careful:17), not \"" + arg + "\"";
    return nullptr;
  }
  auto player = std::make_shared<CarefulPlayer>(seed, exact);
  return [player](double now, tt::Engine& engine, tt::ScriptPlayer& script, std::string& err) {
    return (*player)(now, engine, script, err);
  };
}

void registerCarefulPlayer() { tt::registerPlayer("careful", makeCarefulPlayer); }

}  // namespace solve
