#pragma once
// The renderable components: MeshRenderer, Light and ParticleSystem (Camera is in camera.h).
// They hold data and, for particles, simulate in Update; none of them touches GL, so scenes
// behave the same headless. The render system (render_system.h) draws them.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tt {

class Registry;

// A built-in mesh with a material. The component's enabled switch shows and hides it (a bomb
// hides its renderers when it explodes).
class MeshRenderer : public Component {
 public:
  static void reflect(TypeBuilder<MeshRenderer>& b);  // its fields for scene files and scripts
  std::string mesh = "box";  // box | cylinder | sphere | plane | quad (sizes in mesh_data.h)
  Color color;               // base colour, a display colour as picked; alpha < 1 is see-through
  float shininess = 0.3f;    // 0 matte .. 1 glossy
  std::string texture;       // a procedural texture name (texture_gen.h) or "" for none
  Vec2 tiling{1, 1};         // texture repeats across the mesh
  bool castShadows = true;

  // The mesh kind, or false once for a name that is not a mesh (the message goes to stderr,
  // naming the object; the renderer then draws nothing for it).
  bool meshKind(MeshKind& out) const;
  // Null for "" and for an unknown name (reported once).
  const struct TextureInfo* textureInfo() const;

 private:
  mutable bool reported_ = false;
};

// The directional light (the first active one lights the scene) and the ambient light.
// Light travels along the object's forward axis.
class Light : public Component {
 public:
  static void reflect(TypeBuilder<Light>& b);  // its fields for scene files and scripts
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.7f;  // 0 no visible shadow .. 1 shadowed parts get ambient light only
  Color ambientSky{0.60f, 0.68f, 0.80f, 1};
  Color ambientGround{0.40f, 0.36f, 0.33f, 1};
};

// Billboard particles: a burst (and optionally a steady stream) that moves, slows, falls,
// grows and fades. Simulated on game time, so pause freezes it.
class ParticleSystem : public Component {
 public:
  static void reflect(TypeBuilder<ParticleSystem>& b);  // its fields for scene files and scripts
  int burstCount = 40;           // particles emitted at once when it plays
  float emissionRate = 0;        // particles per second while playing (0: burst only)
  float duration = 1;            // seconds it keeps emitting at emissionRate; loop repeats
  bool loop = false;
  bool playOnAwake = true;
  float lifetime = 1.0f;         // seconds, each particle varies by +-lifetimeJitter of it
  float lifetimeJitter = 0.3f;
  float startSpeed = 4;          // metres per second, outward in a sphere
  float speedJitter = 0.5f;      // fraction
  Vec3 velocityBias{0, 1, 0};    // metres per second added to every particle (smoke rises)
  float gravity = 0;             // metres per second squared, downwards
  float drag = 2;                // per second: speed decays as exp(-drag t)
  float startSize = 0.3f;        // metres
  float endSize = 1.0f;
  Color startColor{1.0f, 0.85f, 0.35f, 1};
  Color endColor{0.9f, 0.25f, 0.1f, 0};
  bool destroyWhenDone = false;  // removes its object once nothing is left to show

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float life;
    float rotation;
    float spin;
  };

  void play();
  void stop();
  // Room for n particles alive at once, so that emitting up to that many allocates nothing.
  void reserve(size_t n) { particles_.reserve(n); }
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle now (for drawing).
  float sizeOf(const Particle& p) const;
  Color colorOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The simulation step, seconds of game time (Update calls it with the frame's deltaTime).
  void simulate(float dt);

 private:
  void emit(int n);
  float random01();
  std::vector<Particle> particles_;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false;
  bool burstDone_ = false;
  uint32_t rng_ = 0;
};

void registerRenderComponents(Registry& r);
// What `tintoss check-scenes` checks of the drawn UI (registered with the components): every
// Image's sprite is a picture or a shape the UI draws. A misspelt one draws as a plain
// rectangle, with one line on stderr that names no file.
void checkSpriteNames(class SceneCheck& c);

}  // namespace tt
