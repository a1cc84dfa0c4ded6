/*
 * Turns a press, drag and release into a single physics throw. Start records the pose to return
 * to, dragging keeps the latest aim point, and the release combines it with the forward push. The
 * thrown_ flag then blocks further throws and turns on the spin until the return routine clears it
 * or the scene is loaded again.
 */
#include "match/practice_throw.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

void PracticeThrow::Start() {
  body_ = gameObject().getComponent<tt::Rigidbody>();
  spot_ = transform().position();
  spotRotation_ = transform().rotation();
}

void PracticeThrow::Update() {
  if (tt::Input::getKeyDown(tt::Key::Escape)) {
    tt::SceneManager& scenes = gameObject().engine().scenes();
    const tt::ActiveScene& active = scenes.activeScene();
    // A negative build index cannot select a scene, so such a scene is reloaded by its path.
    if (active.buildIndex >= 0) scenes.loadScene(active.buildIndex);
    else scenes.loadSceneFile(active.path);
  }
  if (thrown_) transform().rotate(tt::Vec3(0, spin * tt::Time::deltaTime(), 0));
}

tt::Routine PracticeThrow::ReturnToSpot() {
  co_await tt::WaitForSeconds(resetAfter);
  transform().setPositionAndRotation(spot_, spotRotation_);
  if (body_) {
    // Moving the body does not stop it; without this the ball would leave its spot with the old
    // speed.
    body_->setVelocity(tt::Vec3(0));
    body_->setAngularVelocity(tt::Vec3(0));
  }
  thrown_ = false;
  aimed_ = false;
}

void PracticeThrow::OnMouseDrag() {
  tt::Camera* cam = tt::Camera::main();
  if (!cam) return;
  const tt::Vec3 p = tt::Input::mousePosition();
  aim_ = cam->screenToWorldPoint(tt::Vec3(p.x, p.y, Distance));
  // A non-finite point would poison the force, so the throw then goes straight ahead.
  aimed_ = tt::isFinite(aim_);
}

void PracticeThrow::OnMouseUp() {
  if (thrown_ || !body_) return;
  if (tt::Input::pressCancelled()) return;  // the press ended with the window's focus or the system took it
  thrown_ = true;
  tt::Vec3 f(0, 0, forwardForce);
  if (aimed_) {
    const tt::Vec3 d = aim_ - transform().position();
    // An aim point 0.5 m to the right adds 0.5 * 40 = 20 N sideways.
    f.x += d.x * aimForce;
    f.y += d.y * aimForce;
  }
  body_->AddForce(f, tt::ForceMode::Force);
  if (resetAfter > 0) tt::startRoutine(*this, ReturnToSpot());
}

void PracticeThrow::reflect(tt::TypeBuilder<PracticeThrow>& b) {
  b.field("Distance", &PracticeThrow::Distance)
      .field("aimForce", &PracticeThrow::aimForce)
      .field("forwardForce", &PracticeThrow::forwardForce)
      .field("spin", &PracticeThrow::spin)
      .field("resetAfter", &PracticeThrow::resetAfter);
}
