#pragma once
// What a level gives back on every hit, none of it touching the physics or the rules:
//  - a "+1" rising from each can as it counts, at the can's place on the screen, fading (on a
//    canvas of its own under the level's, so the panels cover the numbers);
//  - dust where a can reaches the floor, sparks where a ball strikes a can (metal), and a bomb's
//    blast made bigger by a smoke cloud and a flash ring;
//  - a short nudge of the drawn view on a bomb (Camera::shake: the aim and the picking never see
//    it) and a soft slow-down of game time once the last can has fallen (the win is decided by
//    then; the rules' real-time waits do not follow the time scale anyway), when that can fell in
//    open play;
//  - a "CANS LEFT" counter under the score, read from the tracker's own count (totalCan minus
//    the cans it has counted), so it reads 0 exactly when the level is won.
// Every effect comes from pools made on the first frame (particle systems with their room
// reserved, texts), so a frame full of hits allocates nothing.
//
// One per level scene: the clean-up volume adds it to its own object (levels are made without
// it); reached through HitFeedback::instance. The cans themselves dim while they lie still on
// their side (can.h).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <array>

namespace tt {
class GameObject;
class ParticleSystem;
class Registry;
class Text;
}  // namespace tt

class HitFeedback : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<HitFeedback>& b);  // its fields for scene files and scripts
  static tt::Ref<HitFeedback> instance;

  static constexpr int kPops = 8;          // score numbers on the screen at once
  static constexpr int kBursts = 4;        // of each kind of particle burst
  static constexpr float kPopSeconds = 0.9f;
  static constexpr float kShakeSeconds = 0.35f;
  static constexpr float kSlowSeconds = 1.2f;  // real seconds from the last can to full speed
  static constexpr float kSlowest = 0.3f;      // time scale at the deepest of the slow-down

  tt::Ref<tt::Text> cansLeftText;  // made on the first frame beside the score, when there is one
  int cansLeft = -1;               // as shown; -1 before the first frame or without a tracker

  // Makes the level's feedback (on `host`) unless the scene has one.
  static void ensure(tt::GameObject& host);

  // A can counted by the clean-up volume at `where`, coming down at `velocity`.
  void canDown(const tt::Vec3& where, const tt::Vec3& velocity, int points);
  // A ball striking a can at `where` with this closing speed (m/s).
  void ballOnMetal(const tt::Vec3& where, float speed);
  // A bomb going off at `where`.
  void bomb(const tt::Vec3& where);

  // The running effects, for tests and dumps.
  int popsShowing() const;
  float shakeLeft() const { return shakeLeft_; }
  bool slowingDown() const { return slowAge_ >= 0; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Pop {
    tt::Ref<tt::Text> text;
    tt::Vec3 from{0};
    float age = -1;  // < 0: free
  };
  struct Pool {
    std::array<tt::Ref<tt::ParticleSystem>, kBursts> systems;
    int next = 0;
  };
  void makePools();
  void burst(Pool& pool, const tt::Vec3& where, int count, float speed);
  void updateCounter();
  void updatePops(float dt);
  static void park(Pop& p);

  std::array<Pop, kPops> pops_;
  int nextPop_ = 0;
  Pool dust_, sparks_, smoke_, ring_;
  tt::Ref<tt::GameObject> canvas_;
  float shakeLeft_ = 0;
  float slowAge_ = -1;  // real seconds since the last can fell; < 0: not slowing
  bool slowDone_ = false;
  bool wasInPlay_ = false;  // the level was in play in the frame before
};

