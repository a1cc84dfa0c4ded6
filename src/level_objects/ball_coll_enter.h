#pragma once
// The bonus-stage marker: on its first frame it makes the level's tracker treat the level as a
// bonus stage (no ball counted, no loss, no progress stored, AfterBonouseStage next).
#include "platform/core/component.h"

class ballCollEnter : public tt::Component {
 public:
  void Start() override;
};
