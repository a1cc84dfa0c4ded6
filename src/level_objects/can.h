#pragma once
// An ordinary can that rides on moving shelves: touching an object tagged "lift" makes the can
// its child (world pose kept), so it moves and turns with the shelf; when a contact with a lift
// ends the can becomes a top-level object again where it is, and falls from there.
#include "platform/core/component.h"

class can : public tt::Component {
 public:
  void OnCollisionEnter(const tt::Collision& other) override;
  void OnCollisionExit(const tt::Collision& other) override;
};
