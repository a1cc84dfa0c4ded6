#pragma once
// A bomb can: the first touch of a ball ("Player") or a split-ball part ("subPlayer") blows it
// up. It disappears, leaves a blast effect where it stood, plays "blast", stops colliding and
// counts as one fallen can (without a point), and the player feels it (a haptic pulse, stronger
// than a can hit's); its object goes 1.2 s of game time later. Further touches, in the same
// physics step or later, do nothing. A thrown ball coming within kFuseDistance lights its fuse
// first (a hiss, once); the blast is made bigger by HitFeedback.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

namespace tt {
class BoxCollider;
class MeshRenderer;
}  // namespace tt

class canBomb : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<canBomb>& b);  // its fields for scene files and scripts
  static void validate(const canBomb& self, tt::ComponentReport& r);  // check-scenes: its parts and its blast
  tt::Prefab blastParticle;            // level editor: the blast effect template
  tt::Ref<tt::MeshRenderer> canRender;   // the bomb's own renderer, taken when enabled
  tt::Ref<tt::MeshRenderer> planeRender; // its first child's renderer, taken when enabled
  tt::Ref<tt::BoxCollider> col;          // its own box collider, taken when enabled
  int i = 0;                             // ball contacts so far
  static constexpr float kFuseDistance = 2.5f;  // metres from a thrown ball
  // The blast's haptic pulse (platform/input/haptics.h): strength 0..1, seconds.
  static constexpr float kBlastPulse = 1.0f, kBlastSeconds = 0.3f;

  void Update() override;
  void OnEnable() override;
  void OnCollisionEnter(const tt::Collision& other) override;

 private:
  bool fused_ = false;
};
