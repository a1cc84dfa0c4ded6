/*
 * Checks mesh and texture names, simulates particles and describes the component fields to the
 * registry. A particle system is seeded in Awake and may start itself in OnEnable; after that each
 * Update passes the frame time to simulate, which emits, moves and removes particles. Drawing code
 * reads the result through sizeOf and colorOf, which derive everything from a particle's age and
 * life. The name checks run both while rendering, where a bad name is logged, and in the field
 * checks, where it is refused with a reason.
 */
#include "platform/render/render_components.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/render/camera.h"
#include "platform/render/path_guide.h"
#include "platform/render/texture_gen.h"
#include "platform/render/ui_renderer.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tt {

// Shares reported_ with textureInfo, so one renderer logs at most one warning in total, even if
// its names change later. The flag is mutable because both methods are const and may run every
// frame.
bool MeshRenderer::meshKind(MeshKind& out) const {
  if (parseMeshKind(mesh, out)) return true;
  if (!reported_) {
    reported_ = true;
    tt::log::warn("tintoss: %s: MeshRenderer.mesh: \"%s\" is not a mesh (box, cylinder, sphere, plane, quad)\n",
                 gameObject().path().c_str(), mesh.c_str());
  }
  return false;
}

const TextureInfo* MeshRenderer::textureInfo() const {
  if (texture.empty()) return nullptr;
  if (const TextureInfo* t = findTexture(texture)) return t;
  if (!reported_) {
    reported_ = true;
    std::string names;
    for (auto& t : textureCatalog()) names += (names.empty() ? "" : ", ") + t.name;
    tt::log::warn("tintoss: %s: MeshRenderer.texture: \"%s\" is not a texture (%s)\n",
                 gameObject().path().c_str(), texture.c_str(), names.c_str());
  }
  return nullptr;
}

// ---- particles -------------------------------------------------------------------------------

namespace {
// Every system gets its own random sequence, so effects never disturb the game's draws (the
// level's random numbers stay reproducible with --seed).
uint32_t nextSeed() {
  // The counter persists between calls, so seeds depend only on the order in which systems awake.
  // Setting the low bit keeps a seed from being zero, a state random01 could never leave.
  static uint32_t counter = 0x9E3779B9u;
  counter = counter * 1664525u + 1013904223u;
  return counter | 1u;
}
Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// A xorshift step, then the low 24 bits scaled to 0..1 with both ends included. A float holds 24
// bits exactly, so nothing rounds past 1.
float ParticleSystem::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Awake() { rng_ = nextSeed(); }

// Enabling again while old particles remain does not restart the effect; once they are gone, it
// plays anew.
void ParticleSystem::OnEnable() {
  if (playOnAwake && !playing_ && particles_.empty()) play();
}

// Only resets the state: the burst comes out in the next simulate call, and particles still alive
// stay.
void ParticleSystem::play() {
  playing_ = true;
  burstDone_ = false;
  elapsed_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

// Particles start at the object's current position and do not follow it afterwards.
void ParticleSystem::emit(int n) {
  const Vec3 origin = transform().position();
  const float s = std::max(0.0f, startSpeed);
  for (int i = 0; i < n; ++i) {
    // A uniform direction on the sphere.
    const float z = random01() * 2 - 1, a = random01() * 6.2831853f;
    // With z uniform, this ring radius spreads directions evenly instead of crowding them at the
    // poles.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 dir(r * std::cos(a), r * std::sin(a), z);
    const float speed = s * (1 + (random01() * 2 - 1) * speedJitter);
    // Lifetime 1 with jitter 0.3 gives 0.7 to 1.3 seconds. The floor keeps life above zero, as
    // sizeOf and colorOf divide by it.
    const float life = std::max(0.05f, lifetime * (1 + (random01() * 2 - 1) * lifetimeJitter));
    particles_.push_back({origin, dir * speed + velocityBias, 0, life, random01() * 6.2831853f, (random01() * 2 - 1) * 2});
  }
}

void ParticleSystem::simulate(float dt) {
  // Written as a negation so that NaN is rejected along with negative steps. A zero step passes
  // and can still release the burst.
  if (!(dt >= 0) || !std::isfinite(dt)) return;
  if (playing_) {
    if (!burstDone_) {
      emit(std::clamp(burstCount, 0, 10000));
      burstDone_ = true;
      // A burst alone is over once it is out; only a stream or a loop keeps playing.
      if (emissionRate <= 0 && !loop) playing_ = false;
    }
    if (emissionRate > 0) {
      // The fraction carries over between frames: at rate 10 and dt 0.25 the debt is 2.5, so 2
      // come out and 0.5 stays; the next step reaches 3 and emits 3.
      emitDebt_ += emissionRate * dt;
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      emit(std::min(n, 10000));
    }
    elapsed_ += dt;
    // playing_ is tested again because a lone burst may have cleared it above. When looping, the
    // next burst waits for the following call.
    if (playing_ && elapsed_ >= duration) {
      if (loop) {
        elapsed_ = 0;
        burstDone_ = false;
      } else {
        playing_ = false;
      }
    }
  }
  // The exponential makes drag independent of frame rate: two half steps slow a particle as much
  // as one whole step. New particles are already in the list, so they move in this step too.
  const float damp = std::exp(-std::max(0.0f, drag) * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * damp + Vec3(0, -gravity * dt, 0);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  // Comes after the removal, so the object can go in the same step as its last particle.
  if (destroyWhenDone && !isAlive() && !gameObject().destroyRequested()) gameObject().engine().destroy(&gameObject());
}

void ParticleSystem::Update() { simulate(static_cast<float>(gameObject().engine().clock.deltaTime)); }

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::colorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  // Fade in over the first tenth so a burst does not pop.
  Color c = lerp(startColor, endColor, t);
  // Multiplies the blended alpha: going from 1 to 0, at t 0.05 it is 0.95 * 0.5 = 0.475.
  c.a *= std::clamp(t * 10, 0.0f, 1.0f);
  return c;
}

void checkSpriteNames(SceneCheck& c) {
  for (bool templates : {false, true})
    for (Component* comp : c.components("Image", templates))
      if (auto* img = dynamic_cast<Image*>(comp); img && !drawsSprite(img->sprite))
        c.report(img, "Image.sprite",
                 "no picture or shape is named \"" + img->sprite + "\": it would show as a plain rectangle");
}

void registerRenderComponents(Registry& r) {
  SceneRules::global().add("sprites", checkSpriteNames);
  registerCameraComponent(r);
  registerPathGuide(r);
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Light>("Light");
  r.add<ParticleSystem>("ParticleSystem");
}

// These checks use the same lookups as meshKind and textureInfo, and the mesh list is spelled out
// in both messages, so keep them in step. An empty texture name passes, meaning none.
void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& b) {
  b.field("mesh", &MeshRenderer::mesh)
      .check([](const FieldValue& v, std::string& why) {
        MeshKind kind;
        if (parseMeshKind(std::get<std::string>(v), kind)) return true;
        why = "\"" + std::get<std::string>(v) + "\" is not a mesh (box, cylinder, sphere, plane, quad)";
        return false;
      })
      .field("color", &MeshRenderer::color)
      .field("shininess", &MeshRenderer::shininess)
      .field("texture", &MeshRenderer::texture)
      .check([](const FieldValue& v, std::string& why) {
        const std::string& name = std::get<std::string>(v);
        if (name.empty() || findTexture(name)) return true;
        std::string names;
        for (auto& t : textureCatalog()) names += (names.empty() ? "" : ", ") + t.name;
        why = "\"" + name + "\" is not a texture (" + names + ")";
        return false;
      })
      .field("tiling", &MeshRenderer::tiling)
      .field("castShadows", &MeshRenderer::castShadows);
}

void Light::reflect(TypeBuilder<Light>& b) {
  b.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("ambientSky", &Light::ambientSky)
      .field("ambientGround", &Light::ambientGround);
}

// No checks are attached here, so emit and simulate limit values themselves: a negative startSpeed
// or drag counts as 0, and a negative burstCount emits nothing.
void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& b) {
  b.field("burstCount", &ParticleSystem::burstCount)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("lifetimeJitter", &ParticleSystem::lifetimeJitter)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("speedJitter", &ParticleSystem::speedJitter)
      .field("velocityBias", &ParticleSystem::velocityBias)
      .field("gravity", &ParticleSystem::gravity)
      .field("drag", &ParticleSystem::drag)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
}

}  // namespace tt
