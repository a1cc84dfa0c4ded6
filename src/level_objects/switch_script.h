#pragma once
// The switch that opens cages: the thrown ball (tag "Player") pressing it hides the switch,
// shows its pressed look (switchOff), clicks and starts every cage in theCage. Parts of a
// split ball do not press it. A pressed switch stays pressed for the rest of the level.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

class cageScript;
namespace tt {
class GameObject;
}

class switchScript : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<switchScript>& b);  // its fields for scene files and scripts
  static void validate(const switchScript& self, tt::ComponentReport& r);  // check-scenes: pressable, its look, its cages
  tt::Ref<tt::GameObject> switchOff;       // shown once pressed
  std::vector<tt::Ref<cageScript>> theCage;  // started in list order

  void OnCollisionEnter(const tt::Collision& c) override;
};
