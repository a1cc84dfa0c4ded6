#pragma once
// What a frame shows, as the render system hands it to the renderer: the camera, the light,
// the sky and the things drawn (see render_system.h). Plain values, no GL.
#include "platform/core/math.h"
#include "platform/render/mesh_data.h"
#include "platform/render/texture_gen.h"

#include <vector>

namespace tt {

// All colours are display (sRGB) values in 0..1, as picked in the editor.
struct DrawItem {
  MeshKind mesh = MeshKind::Box;
  Mat4 model{1};
  Color color;
  float shininess = 0.3f;
  const TextureInfo* texture = nullptr;
  Vec2 tiling{1, 1};
  bool castShadows = true;
};

struct Billboard {
  Vec3 position{0};
  float size = 1;      // metres across
  float rotation = 0;  // radians about the view axis
  Color color;         // alpha fades it
};

struct SceneDesc {
  Mat4 view{1}, projection{1};
  Vec3 eye{0};
  bool skyGradient = true;
  Color clearColor{0.2f, 0.2f, 0.25f, 1};
  Color skyTop{0.33f, 0.62f, 0.98f, 1}, skyHorizon{0.80f, 0.91f, 1.0f, 1}, skyBottom{0.62f, 0.70f, 0.78f, 1};
  // The directional light: the direction its light travels (world), colour and intensity.
  bool hasLight = false;
  Vec3 lightDirection{0.3f, -0.8f, 0.5f};
  Color lightColor{1, 0.97f, 0.9f, 1};
  float lightIntensity = 1;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 1 = shadowed parts get ambient only
  Color ambientSky{0.62f, 0.70f, 0.82f, 1}, ambientGround{0.42f, 0.38f, 0.34f, 1};
  float hazeDensity = 0.004f;    // per metre
  std::vector<DrawItem> items;
  std::vector<Billboard> particles;
};

}  // namespace tt
