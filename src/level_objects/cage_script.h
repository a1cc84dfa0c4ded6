#pragma once
// A cage around a stack of cans: waits until a switch sets moveIs, then travels like a lift,
// rattling the chain sound on every frame that ends away from its destination.
#include "level_objects/point_to_point.h"

class cageScript : public PointToPoint {
 public:
  cageScript() { moveIs = false; }

 protected:
  void afterMove() override;
};
