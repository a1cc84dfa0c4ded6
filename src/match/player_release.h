#pragma once
// The ball spawner: puts the level's first ball (its first child in the scene) on the throw
// spot, and after each throw creates the next ball from the templates while the level still
// has one. The extra ball from the rewarded ad comes from template 0, outside the count.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

#include <vector>

namespace tt {
class GameObject;
}

class playerRelease : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<playerRelease>& b);  // its fields for scene files and scripts
  std::vector<tt::Prefab> releaseObj;  // ball kinds; entry 0 is also the extra ball and fallback
  bool randomRelease = false;          // pick the template at random instead of by ball number
  tt::Ref<tt::GameObject> targetPos;   // the throw spot; GameManager.spawnPos at level start
  int maxBall = 6;                     // balls handed out in the level, the first included
  bool isTutorial = false;             // no limit
  int ballCount = 0;                   // balls handed out after the first

  void Start() override;

  void releasePlayer();
  void ReleaseExtra();

 private:
  void spawn(size_t index);
};
