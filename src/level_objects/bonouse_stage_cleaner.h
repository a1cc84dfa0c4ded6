#pragma once
// The clean-up volume of bonus stages: removes everything that enters, counting nothing.
#include "platform/core/component.h"

class bonouseStageCleaner : public tt::Component {
 public:
  void OnTriggerEnter(tt::Collider& other) override;
};
