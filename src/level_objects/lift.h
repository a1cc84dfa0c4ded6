#pragma once
// A moving shelf: travels between its two end points from the level's first frame. Cans that
// touch an object tagged "lift" ride along with it (see can.h).
#include "level_objects/point_to_point.h"

class lift : public PointToPoint {};
