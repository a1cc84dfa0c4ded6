#include "platform/render/scene_pass.h"

#include "platform/render/shader_sources.h"
#include "platform/render/shadow_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tt {

namespace {

// The sky is drawn at the far plane.
const std::string kSkyVertex = std::string("#define SCREEN_Z 1.0\n") + glsl::kScreenVertex;
const std::string kSkyFragment = std::string(glsl::kScreenInputs) + glsl::kSkyFragment;

std::string meshDefines(int v) {
  return "#define TEXTURED " + std::to_string(v & 1) + "\n#define LID " + std::to_string((v >> 1) & 1) +
         "\n#define SHADOWS " + std::to_string((v >> 2) & 1) + "\n#define FLAT_GRID " + std::to_string((v >> 3) & 1) + "\n";
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
// The shaders light in gamma-2 space (see shader_sources.h).
Vec3 toLinear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

struct ParticleVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

}  // namespace

bool ScenePass::init(GlslDialect dialect, int shadowMapSize, std::string* error) {
  dialect_ = dialect;
  shadowMapSize_ = shadowMapSize;
  meshShaderFrame_ = {};
  const int first = 1 | 2 | 4;
  const std::string defs = meshDefines(first);
  if (!meshShaders_[first].build("mesh shader " + std::to_string(first), defs + glsl::kMeshVertex, defs + glsl::kMeshFragment,
                                 dialect, error))
    return false;
  if (!skyShader_.build("sky shader", kSkyVertex, kSkyFragment, dialect, error) ||
      !shadowWaitShader_.build("shadow wait shader", glsl::kShadowWaitVertex, glsl::kShadowWaitFragment, dialect, error))
    return false;
  fullscreen_.init();
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
  return true;
}

void ScenePass::release() {
  for (auto& s : meshShaders_) s.release();
  skyShader_.release();
  shadowWaitShader_.release();
  particleShader_.release();
  fullscreen_.release();
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  particleVao_ = particleVbo_ = 0;
}

int ScenePass::draw(const Frame& f, const GpuMeshes& meshes, TextureStream& textures) {
  const SceneDesc& scene = *f.scene;
  glBindFramebuffer(GL_FRAMEBUFFER, f.target);
  glViewport(0, 0, f.width, f.height);
  if (scene.hasLight && scene.shadows) {
    // Wait for the shadow map here, with nothing in this pass yet (see kShadowWaitVertex).
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadowMap);
    glActiveTexture(GL_TEXTURE0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    // With the shadow pass's depth offset, which changes nothing here, a software driver uses
    // the triangle set-up it built for that pass instead of building another at start.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowBias);
    Shader& wait = shadowWaitShader_.shader();
    wait.use();
    glUniform1i(wait.uniform("uShadowMap"), 1);
    fullscreen_.draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  // Part by part: each cleared and drawn again with everything that reaches into it.
  int calls = 0;
  const size_t parts = f.areas ? f.areas->size() : 1;
  for (size_t i = 0; i < parts; ++i) {
    const glm::ivec4* area = f.areas ? &(*f.areas)[i] : nullptr;
    if (area) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(area->x, area->y, area->z, area->w);
    }
    glDepthMask(GL_TRUE);
    glClearColor(scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    calls += drawItems(f, area, meshes, textures);
    calls += drawParticles(scene);
  }
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

int ScenePass::drawSky(const SceneDesc& scene) {
  // Drawn after the opaque meshes at the far plane, so only the pixels they left are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Shader& sky = skyShader_.shader();
  sky.use();
  const Mat4 inv = glm::inverse(scene.projection * scene.view);
  glUniformMatrix4fv(sky.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(sky.uniform("uTop"), 1, glm::value_ptr(rgb(scene.skyTop)));
  glUniform3fv(sky.uniform("uHorizon"), 1, glm::value_ptr(rgb(scene.skyHorizon)));
  glUniform3fv(sky.uniform("uBottom"), 1, glm::value_ptr(rgb(scene.skyBottom)));
  const Vec3 sun = scene.hasLight ? -glm::normalize(scene.lightDirection) : Vec3(0, 1, 0);
  glUniform3fv(sky.uniform("uSunDir"), 1, glm::value_ptr(sun));
  const Vec3 sunColor = scene.hasLight ? rgb(scene.lightColor) * scene.lightIntensity : Vec3(0);
  glUniform3fv(sky.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  fullscreen_.draw();
  glDepthMask(GL_TRUE);
  return 1;
}

int ScenePass::drawItems(const Frame& f, const glm::ivec4* area, const GpuMeshes& meshes, TextureStream& textures) {
  const SceneDesc& scene = *f.scene;
  const Mat4& lightViewProj = f.lightViewProj;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  const bool shadows = scene.hasLight && scene.shadows;
  const Mat4 viewProj = scene.projection * scene.view;
  const Vec3 dir = glm::normalize(scene.lightDirection);
  const Vec3 lc = scene.hasLight ? toLinear(scene.lightColor) * scene.lightIntensity : Vec3(0);
  ++frameNumber_;
  int current = -1, calls = 0;
  // Switches to a mesh program, giving it this frame's shared uniforms the first time.
  auto program = [&](int v) -> Shader& {
    LazyShader& lazy = meshShaders_[static_cast<size_t>(v)];
    if (!lazy.built()) {
      const std::string defs = meshDefines(v);
      lazy.get("mesh shader " + std::to_string(v), defs + glsl::kMeshVertex, defs + glsl::kMeshFragment, dialect_);
    }
    Shader& s = lazy.shader();
    if (v == current) return s;
    current = v;
    s.use();
    if (meshShaderFrame_[static_cast<size_t>(v)] == frameNumber_) return s;
    meshShaderFrame_[static_cast<size_t>(v)] = frameNumber_;
    glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(s.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(s.uniform("uEye"), 1, glm::value_ptr(scene.eye));
    glUniform1f(s.uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowMapSize_));
    glUniform1f(s.uniform("uShadowStrength"), std::clamp(scene.shadowStrength, 0.0f, 1.0f));
    glUniform3fv(s.uniform("uLightDir"), 1, glm::value_ptr(dir));
    glUniform3fv(s.uniform("uLightColor"), 1, glm::value_ptr(lc));
    glUniform3fv(s.uniform("uAmbientSky"), 1, glm::value_ptr(toLinear(scene.ambientSky)));
    glUniform3fv(s.uniform("uAmbientGround"), 1, glm::value_ptr(toLinear(scene.ambientGround)));
    glUniform3fv(s.uniform("uHaze"), 1, glm::value_ptr(rgb(scene.skyGradient ? scene.skyHorizon : scene.clearColor)));
    glUniform1f(s.uniform("uHazeDensity"), scene.hazeDensity);
    glUniform1i(s.uniform("uTexture"), 0);
    glUniform1i(s.uniform("uShadowMap"), 1);
    return s;
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, f.shadowMap);
  glActiveTexture(GL_TEXTURE0);

  // The plane mesh is 10 m across in 10 cells, so a cell is as many metres as its scale. Up to
  // 4 m across, per-vertex haze stays within a fraction of a colour step of the per-pixel one.
  auto fineFlat = [](const DrawItem& it) {
    if (it.mesh != MeshKind::Plane) return false;
    const float cell = std::max(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[2])));
    return cell <= 4.0f;
  };
  const float pixels = 0.5f * static_cast<float>(f.height) * std::abs(scene.projection[1][1]);  // per unit at depth 1
  auto draw = [&](const DrawItem& it) {
    // Textured cylinders (cans) stay round: their labels would bend where the sides are fewer.
    const GpuMesh& m = it.texture ? meshes.full(it.mesh) : meshes.meshOf(it, viewProj, pixels);
    const int variant = (it.texture ? 1 : 0) | (it.texture && it.texture->canLid && it.mesh == MeshKind::Cylinder ? 2 : 0) |
                        (shadows ? 4 : 0) | (fineFlat(it) ? 8 : 0);
    Shader& s = program(variant);
    glUniformMatrix4fv(s.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix3fv(s.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform4f(s.uniform("uColor"), it.color.r, it.color.g, it.color.b, it.color.a);
    glUniform1f(s.uniform("uOpacity"), it.color.a);
    glUniform1f(s.uniform("uShininess"), std::clamp(it.shininess, 0.0f, 1.0f));
    glUniform2f(s.uniform("uTiling"), it.tiling.x, it.tiling.y);
    if (it.texture) glBindTexture(GL_TEXTURE_2D, textures.texture(*it.texture));
    // Planes and quads are one-sided in the editor but a level may look at their back.
    const bool flat = it.mesh == MeshKind::Plane || it.mesh == MeshKind::Quad;
    if (flat) glDisable(GL_CULL_FACE);
    // A mirrored scale turns the winding over.
    const bool mirrored = glm::determinant(glm::mat3(it.model)) < 0;
    if (mirrored) glFrontFace(GL_CW);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    if (mirrored) glFrontFace(GL_CCW);
    if (flat) glEnable(GL_CULL_FACE);
    ++calls;
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  std::vector<const DrawItem*> opaque, transparent;
  for (auto& it : scene.items) {
    if (it.color.a <= 0) continue;
    (it.color.a < 1 ? transparent : opaque).push_back(&it);
  }
  // Near to far, so the depth test rejects hidden wall and floor pixels before shading them
  // (on a software renderer the shading is most of the frame).
  const SceneBounds& bounds = meshes.bounds();
  auto depthOf = [&](const DrawItem* it) {
    const MeshBox& m = bounds.box(it->mesh);
    const Vec3 c = Vec3(it->model * Vec4((m.min + m.max) * 0.5f, 1));
    const Vec3 ext =
        Vec3(glm::length(Vec3(it->model[0])), glm::length(Vec3(it->model[1])), glm::length(Vec3(it->model[2]))) * (m.max - m.min);
    // Large pieces (floors, walls) go last whatever their centre.
    return glm::distance(c, scene.eye) + glm::length(ext) * 0.5f;
  };
  std::vector<std::pair<float, const DrawItem*>> order;
  order.reserve(opaque.size());
  for (auto* it : opaque) order.emplace_back(depthOf(it), it);
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Redrawing part of the picture, what lies wholly outside it is left out.
  for (auto& [d, it] : order)
    if (!area || !bounds.outside(*it, viewProj, *area, f.width, f.height)) draw(*it);
  if (scene.skyGradient) {
    calls += drawSky(scene);
    current = -1;
    glEnable(GL_CULL_FACE);
  }
  if (!transparent.empty()) {
    // Back to front by centre: enough for the few see-through pieces a level has (cage glass).
    std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
      return glm::distance(Vec3(a->model[3]), scene.eye) > glm::distance(Vec3(b->model[3]), scene.eye);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto* it : transparent)
      if (!area || !bounds.outside(*it, viewProj, *area, f.width, f.height)) draw(*it);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  return calls;
}

int ScenePass::drawParticles(const SceneDesc& scene) {
  if (scene.particles.empty()) return 0;
  const Vec3 right(scene.view[0][0], scene.view[1][0], scene.view[2][0]);
  const Vec3 up(scene.view[0][1], scene.view[1][1], scene.view[2][1]);
  std::vector<const Billboard*> order;
  order.reserve(scene.particles.size());
  for (auto& b : scene.particles) order.push_back(&b);
  std::sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
    return glm::distance(a->position, scene.eye) > glm::distance(b->position, scene.eye);
  });
  std::vector<ParticleVertex> v;
  v.reserve(order.size() * 6);
  for (auto* b : order) {
    const float c = std::cos(b->rotation), s = std::sin(b->rotation);
    const Vec3 rx = (right * c + up * s) * (b->size * 0.5f);
    const Vec3 ry = (up * c - right * s) * (b->size * 0.5f);
    const Vec4 col(b->color.r, b->color.g, b->color.b, b->color.a);
    const ParticleVertex p0{b->position - rx - ry, {0, 0}, col}, p1{b->position + rx - ry, {1, 0}, col};
    const ParticleVertex p2{b->position + rx + ry, {1, 1}, col}, p3{b->position - rx + ry, {0, 1}, col};
    v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
  }
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Shader& s = particleShader_.get("particle shader", glsl::kParticleVertex, glsl::kParticleFragment, dialect_);
  s.use();
  const Mat4 viewProj = scene.projection * scene.view;
  glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ParticleVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace tt
