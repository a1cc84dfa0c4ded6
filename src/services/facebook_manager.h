#pragma once
// Starts the Facebook SDK and records an app activation each time its object is created (it sits
// on the ads object, so once a run plus once per later copy of that object). While the SDK's own
// screens cover the game its hide callback holds the time scale at 0, and puts it back to 1 when
// the game shows again.
#include "platform/core/component.h"

class FacebookManager : public tt::Component {
 public:
  void Awake() override;

  // Handed to the SDK; they use no state of the component, which may be gone when they run.
  static void InitCallback();
  static void OnHideUnity(bool isGameShown);
};
