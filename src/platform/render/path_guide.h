#pragma once
// A guide drawn over the 3D scene through the main camera, under the UI: a dotted line through
// world points and, optionally, a ring lying on a surface. Whoever owns one fills it each frame
// it should show (an aim line, a route); empty points and no ring draw nothing. It draws with
// the 2D batch, so it needs no program of its own.
//
// The dots are round, evenly spaced in world distance along the line, their size that of a
// ball of dotSize metres at their place (within a few pixels' bounds, so far ones stay
// visible), white with a thin dark rim and a soft shadow so they read over sky, walls and
// floor, and fade a little with distance along the line. Where the line runs away from the eye
// and its dots would run together on the screen, only every second (fourth...) one is drawn.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/batch2d.h"

#include <vector>

namespace tt {

class Camera;
class Registry;

class PathGuide : public Component {
 public:
  static void reflect(TypeBuilder<PathGuide>& b);  // its fields for scene files and scripts
  std::vector<Vec3> points;   // world points in order; the dots follow the broken line through them
  float spacing = 0.3f;       // metres between dots
  float dotSize = 0.07f;      // metres across
  float skip = 0;             // metres at the start left without dots
  // A ball the line starts from: dots that would lie over its outline on the screen are left out.
  Vec3 coverCenter{0};
  float coverRadius = 0;      // metres; 0 for none
  Color color{1, 1, 1, 1};
  bool ring = false;          // a ring at ringCenter, in the plane across ringNormal
  Vec3 ringCenter{0};
  Vec3 ringNormal{0, 1, 0};
  float ringRadius = 0.2f;    // metres

  bool empty() const { return points.size() < 2 && !ring; }
  void clear() {
    points.clear();
    ring = false;
  }
};

// The world positions of the dots of `g` (GL-free; what drawPathGuides puts dots at).
std::vector<Vec3> guideDots(const PathGuide& g);
// Every enabled guide, seen through `camera`, into `out` (screen pixels from the bottom-left).
void drawPathGuides(Engine& engine, const Camera& camera, Batch2D& out);

void registerPathGuide(Registry& r);

}  // namespace tt
