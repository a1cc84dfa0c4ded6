#include "platform/render/shadow_pass.h"

#include "platform/render/shader_sources.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace tt {

namespace {

uint64_t casterSignature(const SceneDesc& scene, const Mat4& lightViewProj) {
  // FNV-1a over the light matrix and every caster's mesh and matrix.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&lightViewProj, sizeof(Mat4));
  for (auto& it : scene.items) {
    if (!it.castShadows || it.color.a < 0.5f) continue;
    mix(&it.mesh, sizeof(it.mesh));
    mix(&it.model, sizeof(Mat4));
  }
  return h;
}

}  // namespace

bool ShadowPass::init(int size, GlslDialect dialect, std::string* error) {
  size_ = size;
  signature_ = 0;
  if (!shader_.build("shadow shader", glsl::kShadowVertex, glsl::kShadowFragment, dialect, error)) return false;
  // A depth texture compared in the sampler (hardware-filtered comparisons).
  glGenTextures(1, &map_);
  glBindTexture(GL_TEXTURE_2D, map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete && error) *error = "shadow map framebuffer is incomplete";
  return complete;
}

void ShadowPass::release() {
  shader_.release();
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (map_) glDeleteTextures(1, &map_);
  fbo_ = map_ = 0;
  signature_ = 0;
}

int ShadowPass::update(const SceneDesc& scene, const Mat4& lightViewProj, const std::vector<glm::ivec4>* areas,
                       const GpuMeshes& meshes) {
  const uint64_t sig = casterSignature(scene, lightViewProj);
  int calls = 0;
  if (sig != signature_ && !(areas && areas->empty())) {
    calls = draw(scene, lightViewProj, areas, meshes);
    // To the driver now: it draws the map while the caller goes on (the UI's layout).
    glFlush();
  }
  signature_ = sig;
  return calls;
}

int ShadowPass::draw(const SceneDesc& scene, const Mat4& lightViewProj, const std::vector<glm::ivec4>* areas,
                     const GpuMeshes& meshes) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Shader& shader = shader_.shader();
  shader.use();
  glUniformMatrix4fv(shader.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  // Texels per metre across the map (orthographic: the same everywhere).
  const float texels = 0.5f * static_cast<float>(size_) *
                       std::max(glm::length(Vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])),
                                glm::length(Vec3(lightViewProj[0][1], lightViewProj[1][1], lightViewProj[2][1])));
  // Closed meshes only by the faces towards the light: the nearest surface along any ray into a
  // solid is a face turned towards it, so the map is the same at half the pixels.
  glCullFace(GL_BACK);
  // Planes and quads by both faces, so single-sided ones cast too; the slope bias fights acne.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowSlopeBias, kShadowBias);
  int calls = 0;
  const size_t parts = areas ? areas->size() : 1;
  for (size_t i = 0; i < parts; ++i) {
    const glm::ivec4* area = areas ? &(*areas)[i] : nullptr;
    if (area) {
      // Only where moved casters were or are: every caster is drawn there again, so those
      // texels come out as a whole redraw would make them.
      glEnable(GL_SCISSOR_TEST);
      glScissor(area->x, area->y, area->z, area->w);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    for (auto& it : scene.items) {
      if (!it.castShadows || it.color.a < 0.5f) continue;
      // Redrawing part of the map, casters wholly outside it are left out.
      if (area && meshes.bounds().outside(it, lightViewProj, *area, size_, size_)) continue;
      const GpuMesh& m = meshes.meshOf(it, lightViewProj, texels);
      const bool closed = it.mesh != MeshKind::Plane && it.mesh != MeshKind::Quad;
      if (closed) {
        glEnable(GL_CULL_FACE);
        glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CW : GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glUniformMatrix4fv(shader.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
      ++calls;
    }
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

}  // namespace tt
