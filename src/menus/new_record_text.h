#pragma once
// The "new record" banner of a results panel: on its first frame (when the panel first shows)
// it hides itself unless the game just finished set a new best ("isHighScore" exactly 1).
#include "platform/core/component.h"

class newRecordText : public tt::Component {
 public:
  void Start() override;
};
