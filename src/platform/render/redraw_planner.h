#pragma once
// What a frame must draw again, worked out before any GL call: the whole scene, none of it (the
// last one's again: the player aiming, nothing moving), or only the parts of the picture and of
// the shadow map that what moved (and its shadow) can reach. Then, for a window that keeps its
// picture between frames, which parts of it the scene's and the UI's changes make it draw.
// GL-free, so its choices are tested without a display (redraw_planner_test.cpp).
#include "platform/render/batch2d.h"
#include "platform/render/scene_bounds.h"
#include "platform/render/scene_desc.h"

#include <cstdint>
#include <vector>

namespace tt {

// A hash of everything drawing the scene into a width x height target reads; with
// `withContents` false, of its camera, light and sky only. Never 0, which means none.
uint64_t sceneSignature(const SceneDesc& scene, int width, int height, bool withContents);

struct ScenePlan {
  enum Kind { Whole, Same, Parts };
  Kind kind = Whole;
  // Parts: x, y, width, height in pixels of the picture, and in texels of the shadow map. No
  // areas at all: what changed is out of sight.
  std::vector<glm::ivec4> areas, shadowAreas;
};

class RedrawPlanner {
 public:
  RedrawPlanner(const SceneBounds& bounds, int shadowMapSize) : bounds_(bounds), shadowMapSize_(shadowMapSize) {}

  // The plan for drawing `scene` (lit through `lightViewProj`) into a width x height target
  // that holds the scene of the last plan, drawn as planned. Without `reuseStill`, always Whole.
  ScenePlan plan(const SceneDesc& scene, const Mat4& lightViewProj, int width, int height, bool reuseStill);
  // The target no longer holds the last scene planned (made again, or drawn without one).
  void forget() { sceneSignature_ = 0; }

  // Cans coming to rest on a shelf creep by micrometres a frame for a second or two before the
  // physics puts them to sleep. A thing whose every point moved less than this (pixels on the
  // screen, texels in the shadow map) since it was last drawn is not drawn again for it.
  static constexpr float kStill = 1.0f / 32;

  // The window's parts a frame's scene areas touch once smoothed: each with the reach of the
  // smoothing around it, kept within the window.
  static std::vector<glm::ivec4> smoothedAreas(const std::vector<glm::ivec4>& areas, int width, int height);

  // A window that keeps its picture and shows the last frame whole: the parts of it this frame
  // draws again (its scene's smoothed areas, and where the UI's quads differ from those shown,
  // or the whole window when that is most of it), and the one rectangle round them, the
  // frame's damage. No parts: nothing changed.
  struct WindowPlan {
    std::vector<glm::ivec4> parts;
    glm::ivec4 damage{0};
  };
  static WindowPlan windowParts(const std::vector<glm::ivec4>& sceneAreas, const std::vector<BatchVertex>& shownUi,
                                const std::vector<BatchVertex>& ui, int width, int height);

 private:
  bool barelyMoved(const DrawItem& now, const DrawItem& was, const Mat4& viewProj, const Mat4& lightViewProj, int width,
                   int height) const;
  // The parts of the screen (pixels) and of the shadow map (texels) that what moved since the
  // last scene (and its shadow) can reach, and the items that moved too little to count;
  // false when the frame must be drawn whole.
  bool changedArea(const SceneDesc& scene, const Mat4& lightViewProj, int width, int height,
                   std::vector<glm::ivec4>& areas, std::vector<glm::ivec4>& shadowAreas, std::vector<size_t>& barely) const;

  SceneBounds bounds_;
  int shadowMapSize_;
  uint64_t sceneSignature_ = 0;    // of the scene the target holds, 0 none
  uint64_t settingSignature_ = 0;  // of its camera, light and sky
  SceneDesc lastScene_;            // its items (as drawn) and particles
  Mat4 lastLightViewProj_{1};
};

// A screen that goes on showing the last frame presented until another is (a browser's
// canvas): whether a frame is that one again.
class ShownFrame {
 public:
  enum Change {
    Nothing,  // the frame shown
    UiOnly,   // its scene, another UI
    Scene,    // another scene (or size), or none shown
  };
  // This frame (its scene, UI and size) against the one shown, which it then becomes.
  Change compare(const SceneDesc& scene, const std::vector<BatchVertex>& ui, int width, int height);
  // The screen lost it: the next frame is drawn whatever it is.
  void forget() {
    scene_ = 0;
    ui_.clear();
  }

 private:
  uint64_t scene_ = 0;  // signature, 0 none
  std::vector<BatchVertex> ui_;
};

}  // namespace tt
