// The aim preview: the flight a release now would give, stepped as the physics world steps a
// free ball, up to the first surface the ball meets.
//
// Bullet moves a free body each 0.02 s step by semi-implicit Euler: the step's forces (the
// release push in the first step only, the weight in all) change the velocity, the damping
// scales it, then the position moves by the new velocity. The preview repeats that in the same
// order and precision, from the ball's own position and velocity, with its mass, drag, gravity
// switch and frozen axes, so its points are where the ball will be after each step. Between two
// points a sphere of the ball's radius is swept through the world as it stands now (shelves,
// walls, cans, lifts and cages; triggers do not stop it), and the path ends with the ball's
// centre where it first touches something.
#include "match/ball_throw.h"

#include "match/game_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/setting_keys.h"
#include "platform/storage/settings_file.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/path_guide.h"
#include "platform/storage/prefs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxSteps = 150;         // 3 s of flight
constexpr float kMaxLength = 60.0f;    // metres of path

}  // namespace

bool ballThrow::aimPreviewOn() {
  if (tt::Settings::has(SettingKey::aimPreview)) return tt::Settings::getBool(SettingKey::aimPreview);
  return tt::Prefs::getInt(PrefKey::aimPreview, 1) != 0;
}

void ballThrow::clearAimPath() {
  aimPath.clear();
  aimHits = false;
  aimHitObject = nullptr;
  if (auto* g = gameObject().getComponent<tt::PathGuide>()) g->clear();
}

void ballThrow::updateAimPath() {
  clearAimPath();
  if (!canThrow || isThrow || !myRb || !aimPreviewOn()) return;
  // Let go here and the ball stays: nothing to preview.
  if (onBall(tt::Vec2(mousePosition.x, mousePosition.y))) return;
  tt::Rigidbody& rb = *myRb;
  if (rb.isKinematic()) return;
  tt::PhysicsWorld& world = gameObject().engine().subsystem<tt::PhysicsWorld>();

  constexpr float dt = tt::PhysicsWorld::kFixedStep;
  const float mass = rb.mass() > 0 ? rb.mass() : 1e-7f;
  const float inverseMass = 1.0f / mass;
  const int frozen = rb.constraints();
  const tt::Vec3 axes(frozen & tt::FreezePositionX ? 0 : 1, frozen & tt::FreezePositionY ? 0 : 1,
                      frozen & tt::FreezePositionZ ? 0 : 1);
  const tt::Vec3 weight = (rb.useGravity() ? world.gravity() : tt::Vec3(0)) * (1.0f / inverseMass) * axes;
  const tt::Vec3 push = throwForce(theManager ? theManager->SpeedSliderValue : 0.0f) * axes;
  const float kept = tt::PhysicsWorld::velocityKeptPerStep(rb.drag());
  const float radius = sphereRadius();

  tt::Vec3 x = transform().position();
  tt::Vec3 v = rb.velocity();
  float length = 0;
  aimPath.push_back(x);
  for (int k = 0; k < kMaxSteps && length < kMaxLength; ++k) {
    const tt::Vec3 force = (k == 0 ? push : tt::Vec3(0)) + weight;
    v = (v + force * (inverseMass * dt)) * kept;
    const tt::Vec3 next = x + v * dt;
    tt::RaycastHit hit;
    if (radius > 0 && world.sphereCast(x, next, radius, hit, &rb)) {
      const float step = glm::length(next - x);
      aimPath.push_back(x + (next - x) * (step > 0 ? hit.distance / step : 0.0f));
      aimHits = true;
      aimHitPoint = hit.point;
      aimHitNormal = hit.normal;
      aimHitObject = hit.gameObject;
      break;
    }
    length += glm::length(next - x);
    x = next;
    aimPath.push_back(x);
  }

  tt::PathGuide* g = gameObject().getComponent<tt::PathGuide>();
  if (!g) g = gameObject().addComponent<tt::PathGuide>();
  g->points = aimPath;
  g->skip = radius;
  g->coverCenter = aimPath.front();
  g->coverRadius = radius;
  g->ring = aimHits;
  g->ringCenter = aimHitPoint;
  g->ringNormal = aimHitNormal;
  g->ringRadius = std::max(radius, 0.05f) * 1.25f;
}
