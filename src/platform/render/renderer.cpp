#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/picture_cache.h"
#include "platform/render/picture_files.h"
#include "platform/render/shader_sources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <cstdio>

namespace tt {

namespace {

// The coarser cylinders, by number of sides (see meshOf).
constexpr std::array<int, 4> kCoarseCylinders = {8, 12, 16, 24};

// The shadow pass's depth offset: the slope factor and the constant, against acne.
constexpr float kShadowSlopeBias = 1.5f, kShadowBias = 3.0f;

// The full-screen passes: the sky at the far plane, the smoothing half-way (its second pass keeps
// to the pixels its first marked farther, see shader_sources.h).
const std::string kSkyVertex = std::string("#define SCREEN_Z 1.0\n") + glsl::kScreenVertex;
const std::string kSkyFragment = std::string(glsl::kScreenInputs) + glsl::kSkyFragment;
const std::string kFxaaVertex = std::string("#define SCREEN_Z 0.0\n") + glsl::kScreenVertex;
std::string fxaaFragment(int pass) {
  return "#define PASS " + std::to_string(pass) + "\n" + glsl::kScreenInputs + glsl::kFxaaFragment;
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
// The shaders light in gamma-2 space (see shader_sources.h).
Vec3 toLinear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

// A rectangle (x, y, width, height) kept within a width x height frame; empty ones are zero.
glm::ivec4 clampRect(const glm::ivec4& r, int width, int height) {
  const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
  const int x1 = std::clamp(r.x + r.z, 0, width), y1 = std::clamp(r.y + r.w, 0, height);
  if (x1 <= x0 || y1 <= y0) return glm::ivec4(0);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding both; an empty one adds nothing.
glm::ivec4 unite(const glm::ivec4& a, const glm::ivec4& b) {
  if (a.z <= 0 || a.w <= 0) return b;
  if (b.z <= 0 || b.w <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.z, b.x + b.z) - x0, std::max(a.y + a.w, b.y + b.w) - y0};
}

// The pixels the quads of two UI batches differ in: past the quads both start and end with,
// each one's own (six vertices a quad), with a pixel around for rounding.
glm::ivec4 changedQuads(const std::vector<BatchVertex>& a, const std::vector<BatchVertex>& b) {
  const size_t qa = a.size() / 6, qb = b.size() / 6;
  auto same = [&](size_t i, size_t j) { return std::memcmp(&a[i * 6], &b[j * 6], 6 * sizeof(BatchVertex)) == 0; };
  size_t head = 0;
  while (head < qa && head < qb && same(head, head)) ++head;
  size_t tail = 0;
  while (head + tail < qa && head + tail < qb && same(qa - 1 - tail, qb - 1 - tail)) ++tail;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto* list : {&a, &b})
    for (size_t i = head * 6; i < list->size() - tail * 6; ++i) {
      lo = glm::min(lo, (*list)[i].position);
      hi = glm::max(hi, (*list)[i].position);
    }
  if (lo.x > hi.x) return glm::ivec4(0);
  const int x0 = static_cast<int>(std::floor(lo.x)) - 1, y0 = static_cast<int>(std::floor(lo.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(hi.x)) + 1, y1 = static_cast<int>(std::ceil(hi.y)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build has no threads: pictures are made when the renderer asks for them.
constexpr std::launch kPictureLaunch = std::launch::deferred;
#else
constexpr std::launch kPictureLaunch = std::launch::async;
#endif

// A texture's picture and its smaller copies, read from its file (or drawn) on a thread of its own.
std::future<MipChain> readTexture(const std::string& name) {
  return std::async(kPictureLaunch, [name] { return mipChain(pictures::texture(name), false); });
}

struct ParticleVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  // Its jobs write into this renderer: done first, and what they made that was never used
  // goes too.
  worker_.reset();
  for (auto& [name, coming] : texturesComing_)
    if (coming.uploaded.valid() && coming.uploaded.get()) glDeleteTextures(1, coming.id.get());
  takeMadeTargets(0, 0);
  if (!initialised_) return;
  destroyTargets();
  auto release = [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  for (auto& m : meshes_) release(m);
  for (auto& m : coarseCylinders_) release(m);
  for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &spriteTex_);
  glDeleteTextures(1, &fontTex_);
  glDeleteVertexArrays(1, &fullscreenVao_);
  glDeleteBuffers(1, &fullscreenVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &batchVao_);
  glDeleteBuffers(1, &batchVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
}

namespace {

// The next mipmap level: each texel the mean of the 2x2 below it (edge texels of an odd size
// repeat). Done here rather than by glGenerateMipmap, which on a software renderer compiles a
// blit program for each format on first use: most of a start's texture time.
std::vector<uint8_t> halve(const std::vector<uint8_t>& src, int w, int h, int channels, int& nw, int& nh) {
  nw = std::max(w / 2, 1);
  nh = std::max(h / 2, 1);
  std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * channels);
  if (w % 2 == 0 && h % 2 == 0) {
    // Even sizes (every picture the game draws): whole 2x2 blocks, byte by byte.
    const size_t row = static_cast<size_t>(w) * channels, out = static_cast<size_t>(nw) * channels;
    for (int y = 0; y < nh; ++y) {
      const uint8_t* a = &src[2 * y * row];
      const uint8_t* b = a + row;
      uint8_t* d = &dst[y * out];
      for (size_t i = 0; i < out; ++i) {
        const size_t x = (i / channels) * 2 * channels + i % channels;
        d[i] = static_cast<uint8_t>((a[x] + a[x + channels] + b[x] + b[x + channels] + 2) >> 2);
      }
    }
    return dst;
  }
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      for (int c = 0; c < channels; ++c) {
        auto at = [&](int xx, int yy) { return static_cast<int>(src[(static_cast<size_t>(yy) * w + xx) * channels + c]); };
        dst[(static_cast<size_t>(y) * nw + x) * channels + c] =
            static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
  return dst;
}

}  // namespace

MipChain mipChain(Bitmap img, bool singleChannel, int maxLevel) {
  MipChain c;
  c.width = img.width;
  c.height = img.height;
  c.channels = singleChannel ? 1 : 4;
  if (singleChannel) {
    std::vector<uint8_t> level(static_cast<size_t>(img.width) * img.height);
    for (size_t i = 0; i < level.size(); ++i) level[i] = img.pixels[i * 4];
    img = Bitmap();
    c.levels.push_back(std::move(level));
  } else {
    // The picture's own pixels are the first level: no copy of it is held while the rest are made.
    c.levels.push_back(std::move(img.pixels));
  }
  int w = c.width, h = c.height;
  while ((w > 1 || h > 1) && static_cast<int>(c.levels.size()) <= maxLevel) {
    int nw = 0, nh = 0;
    std::vector<uint8_t> next = halve(c.levels.back(), w, h, c.channels, nw, nh);
    w = nw;
    h = nh;
    c.levels.push_back(std::move(next));
  }
  return c;
}

std::future<RendererPictures> preparePictures(const RenderSettings& settings) {
  const FontFaceFiles files = settings.fonts.regular.empty() ? findFontFiles() : settings.fonts;
  return std::async(kPictureLaunch, [files] {
    RendererPictures p;
    p.font = Font::load(files, &p.fontError);
    p.sprites = pictures::spriteAtlas();
    // Their smaller copies too, here rather than on the thread that starts the window.
    // The pictures live on in their textures; only the places in them are needed from here on.
    p.spriteMips = mipChain(std::move(p.sprites.image), false);
    p.sprites.image = Bitmap();
    // Glyph distance fields keep one half-size copy only: further down, a stroke a few texels
    // wide (a hyphen, a dot, an underscore) is averaged below the edge and small print loses it.
    if (p.font) p.fontMips = mipChain(p.font->takeAtlas(), true, 1);
    return p;
  });
}

bool Renderer::init(const RenderSettings& settings, std::string* error, std::future<RendererPictures>* pictures,
                    std::unique_ptr<GlWorker> worker, glm::ivec2 drawable) {
  settings_ = settings;
  worker_ = std::move(worker);
  std::string log;
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = settings.msaaSamples > 1 ? std::min(settings.msaaSamples, static_cast<int>(maxSamples)) : 0;
  // The first frame's targets, on the worker while the programs are built.
  if (worker_ && drawable.x > 0 && drawable.y > 0 && !samples_ && settings.fxaa) {
    madeTargets_ = std::make_shared<TargetStorage>();
    madeTargets_->width = drawable.x;
    madeTargets_->height = drawable.y;
    targetsMade_ = worker_->run([this, t = madeTargets_] { makeTargetStorage(*t); });
  }
  const GlslDialect d = settings.dialect;
  // One mesh program now, so a driver that cannot build them says so here; the others when a
  // draw first needs them (a level uses a few of them, and each costs time and memory to build).
  if (!buildMeshShader(1 | 2 | 4, &log)) return fail(log);
  for (int m = 0; m < 3; ++m) {
    const std::string defs = "#define MODE " + std::to_string(m + 1) + "\n";
    if (!batchShaders_[static_cast<size_t>(m)].build("2D shader " + std::to_string(m + 1), defs + glsl::kBatchVertex,
                                                     defs + glsl::kBatchFragment, d, &log))
      return fail(log);
  }
  if (!shadowShader_.build("shadow shader", glsl::kShadowVertex, glsl::kShadowFragment, d, &log) ||
      !skyShader_.build("sky shader", kSkyVertex, kSkyFragment, d, &log) ||
      !shadowWaitShader_.build("shadow wait shader", glsl::kShadowWaitVertex, glsl::kShadowWaitFragment, d, &log))
    return fail(log);
  // The one-pass smoothing now, as the game draws with it (the two-pass one when first used).
  if (settings.fxaa) {
    if (!fxaaShaders_[0].build("FXAA shader 0", kFxaaVertex, fxaaFragment(0), d, &log))
      return fail(log);
    fxaaShaderBuilt_[0] = true;
  }

  std::future<RendererPictures> own;
  if (!pictures || !pictures->valid()) {
    own = preparePictures(settings);
    pictures = &own;
  }
  RendererPictures ready = pictures->get();
  font_ = std::move(ready.font);
  if (!font_) return fail(ready.fontError);
  sprites_ = std::move(ready.sprites);
  MipChain spriteMips = std::move(ready.spriteMips), fontMips = std::move(ready.fontMips);

  if (settings.anisotropy > 1 && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
    GLfloat maxAniso = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    anisotropy_ = std::min(static_cast<float>(settings.anisotropy), static_cast<float>(maxAniso));
  }

  auto uploadMesh = [](const MeshData& md, GpuMesh& m) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(md.vertices.size() * sizeof(MeshVertex)), md.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(md.indices.size() * sizeof(uint32_t)), md.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    m.count = static_cast<GLsizei>(md.indices.size());
    m.boundsMin = md.boundsMin;
    m.boundsMax = md.boundsMax;
  };
  for (int k = 0; k < 5; ++k) uploadMesh(makeMesh(static_cast<MeshKind>(k)), meshes_[static_cast<size_t>(k)]);
  for (size_t i = 0; i < kCoarseCylinders.size(); ++i) uploadMesh(makeCylinder(kCoarseCylinders[i]), coarseCylinders_[i]);

  const float tri[] = {-1, -1, 3, -1, -1, 3};
  glGenVertexArrays(1, &fullscreenVao_);
  glBindVertexArray(fullscreenVao_);
  glGenBuffers(1, &fullscreenVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, fullscreenVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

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

  glGenVertexArrays(1, &batchVao_);
  glBindVertexArray(batchVao_);
  glGenBuffers(1, &batchVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, mode)));
  glBindVertexArray(0);

  if (worker_) {
    // On the worker after the targets, before the first frame's textures are asked for.
    spriteMips_ = std::make_shared<MipChain>(std::move(spriteMips));
    fontMips_ = std::make_shared<MipChain>(std::move(fontMips));
    spritesMade_ = worker_->run([this, sprites = spriteMips_, font = fontMips_] {
      spriteTex_ = upload(*sprites, false);
      fontTex_ = upload(*font, false);
      // Only their textures are needed from here on.
      *sprites = MipChain();
      *font = MipChain();
    });
  } else {
    spriteTex_ = upload(spriteMips, false);
    fontTex_ = upload(fontMips, false);
  }

  // The shadow map: a depth texture compared in the sampler (hardware-filtered comparisons).
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings.shadowMapSize, settings.shadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("shadow map framebuffer is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  initialised_ = true;
  return true;
}


Shader& Renderer::builtOnce(Shader& s, bool& built, const std::string& name, std::string_view vertex,
                            const std::string& fragment) {
  if (built) return s;
  built = true;
  std::string log;
  if (!s.build(name, vertex, fragment, settings_.dialect, &log)) tt::log::warn("tintoss: %s\n", log.c_str());
  return s;
}

Shader& Renderer::fxaaShader(int pass) {
  const size_t i = static_cast<size_t>(pass);
  return builtOnce(fxaaShaders_[i], fxaaShaderBuilt_[i], "FXAA shader " + std::to_string(pass), kFxaaVertex,
                   fxaaFragment(pass));
}

Shader& Renderer::particleShader() {
  return builtOnce(particleShader_, particleShaderBuilt_, "particle shader", glsl::kParticleVertex, glsl::kParticleFragment);
}

bool Renderer::buildMeshShader(int v, std::string* log) {
  const std::string defs = "#define TEXTURED " + std::to_string(v & 1) + "\n#define LID " + std::to_string((v >> 1) & 1) +
                           "\n#define SHADOWS " + std::to_string((v >> 2) & 1) + "\n#define FLAT_GRID " +
                           std::to_string((v >> 3) & 1) + "\n";
  meshShaderBuilt_[static_cast<size_t>(v)] = true;
  return meshShaders_[static_cast<size_t>(v)].build("mesh shader " + std::to_string(v), defs + glsl::kMeshVertex,
                                                    defs + glsl::kMeshFragment, settings_.dialect, log);
}

GLuint Renderer::upload(const MipChain& c, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum internal = c.channels == 1 ? GL_R8 : GL_RGBA8, format = c.channels == 1 ? GL_RED : GL_RGBA;
  int w = c.width, h = c.height;
  for (size_t level = 0; level < c.levels.size(); ++level) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE,
                 c.levels[level].data());
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  const bool mipmaps = c.levels.size() > 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(c.levels.size()) - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  if (anisotropy_ > 1 && repeat) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  return id;
}

void Renderer::prepareTextures(const SceneDesc& scene) {
  // On the worker, one after another, each picture read while the one before is uploaded and
  // gone once its own upload is done: with all of a level's pictures read at once as well as
  // their textures made, the first frame would hold both.
  struct Reading {
    std::string name;
    bool repeat = false;
    std::future<MipChain> picture;
    std::shared_ptr<GLuint> id;
  };
  std::shared_ptr<std::vector<Reading>> readings;
  for (const DrawItem& it : scene.items) {
    if (!it.texture || textures_.count(it.texture->name) || texturesComing_.count(it.texture->name)) continue;
    const std::string name = it.texture->name;
    Coming c;
    if (worker_) {
      c.id = std::make_shared<GLuint>(0);
      if (!readings) readings = std::make_shared<std::vector<Reading>>();
      readings->push_back({name, it.texture->repeat, {}, c.id});
    } else {
      c.picture = readTexture(name);
    }
    texturesComing_.emplace(name, std::move(c));
  }
  // Queued once the list is whole: the worker reads it from the first job on.
  for (size_t i = 0; readings && i < readings->size(); ++i) {
    texturesComing_[(*readings)[i].name].uploaded = worker_->run([this, readings, i] {
      Reading& r = (*readings)[i];
      if (!r.picture.valid()) r.picture = readTexture(r.name);
      if (i + 1 < readings->size()) (*readings)[i + 1].picture = readTexture((*readings)[i + 1].name);
      *r.id = upload(r.picture.get(), r.repeat);
    });
  }
}

GLuint Renderer::texture(const TextureInfo& info) {
  auto it = textures_.find(info.name);
  if (it != textures_.end()) return it->second;
  // Drawn on first use: a level that uses three textures pays for three. They are made on
  // other threads from the start of the frame that first shows them (prepareTextures), and
  // uploaded on the worker while the frame is drawn.
  auto coming = texturesComing_.find(info.name);
  GLuint id = 0;
  if (coming == texturesComing_.end()) {
    id = upload(readTexture(info.name).get(), info.repeat);
  } else {
    Coming& c = coming->second;
    if (c.uploaded.valid() && c.uploaded.get())
      id = *c.id;
    else
      id = upload((c.picture.valid() ? std::move(c.picture) : readTexture(info.name)).get(), info.repeat);
    texturesComing_.erase(coming);
  }
  textures_.emplace(info.name, id);
  return id;
}

namespace {

// A w x h colour texture to draw into, read back filtered and clamped.
GLuint colorTexture(int w, int h) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// A framebuffer drawing into `color`, left bound.
GLuint framebufferInto(GLuint color) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  return fbo;
}

}  // namespace

void Renderer::makeTargetStorage(TargetStorage& t) const {
  if (!keepsWindow()) t.frameColor = colorTexture(t.width, t.height);
  t.sceneColor = colorTexture(t.width, t.height);
  glGenRenderbuffers(1, &t.sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
}

Renderer::TargetStorage Renderer::takeMadeTargets(int w, int h) {
  TargetStorage t;
  if (!targetsMade_.valid()) return t;
  if (targetsMade_.get()) {
    if (madeTargets_->width == w && madeTargets_->height == h) {
      t = *madeTargets_;
    } else {
      if (madeTargets_->frameColor) glDeleteTextures(1, &madeTargets_->frameColor);
      glDeleteTextures(1, &madeTargets_->sceneColor);
      glDeleteRenderbuffers(1, &madeTargets_->sceneDepth);
    }
  }
  madeTargets_.reset();
  return t;
}

void Renderer::createTargets(int w, int h) {
  destroyTargets();
  sceneSignature_ = 0;
  smoothedValid_ = false;
  windowValid_ = false;
  width_ = w;
  height_ = h;
  // Drawing to the window, this holds the smoothed scene to reuse. A window that keeps its
  // picture is that copy itself (and a lost one is smoothed into again from the scene), so
  // there the frame has no target of its own: 4 bytes a pixel less, and less to clear at start.
  if (!samples_ && settings_.fxaa) {
    TargetStorage t = takeMadeTargets(w, h);
    if (!t.sceneColor) {
      t.width = w;
      t.height = h;
      makeTargetStorage(t);
    }
    frameColor_ = t.frameColor;
    sceneColor_ = t.sceneColor;
    sceneDepth_ = t.sceneDepth;
    if (frameColor_) frameFbo_ = framebufferInto(frameColor_);
    sceneFbo_ = framebufferInto(sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // The smoothing into frameColor_ marks the edges in the scene's depth buffer: the scene
    // is drawn again (or part of it, the depth cleared there first) before it is next read.
    if (frameFbo_) {
      glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  // Multisampled, or not smoothed: the frame's colour target unless it is the window's.
  if (!keepsWindow()) {
    frameColor_ = colorTexture(w, h);
    frameFbo_ = framebufferInto(frameColor_);
  }
  if (!samples_) {
    glGenRenderbuffers(1, &frameDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
  } else {
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && "multisampled target");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::destroyTargets() {
  if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
  if (frameColor_) glDeleteTextures(1, &frameColor_);
  if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  frameFbo_ = frameColor_ = frameDepth_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
}

void Renderer::beginFrame(int width, int height) {
  assert(initialised_ && "Renderer::init first");
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != width_ || height != height_ || !sceneTarget()) createTargets(width, height);
  drawCalls_ = 0;
  sceneThisFrame_ = sceneReused_ = shadowsSent_ = false;
  wholeWindow_ = windowDone_ = unchanged_ = sceneShown_ = false;
  sceneDamage_.clear();
  damage_ = glm::ivec4(0, 0, width_, height_);
}

// The corners of a mesh's box in clip space (the item's model-view-projection made once).
std::array<Vec4, 8> Renderer::clipCorners(const GpuMesh& m, const Mat4& mvp) {
  std::array<Vec4, 8> out;
  for (int c = 0; c < 8; ++c)
    out[static_cast<size_t>(c)] = mvp * Vec4((c & 1) ? m.boundsMax.x : m.boundsMin.x,
                                             (c & 2) ? m.boundsMax.y : m.boundsMin.y,
                                             (c & 4) ? m.boundsMax.z : m.boundsMin.z, 1);
  return out;
}

const Renderer::GpuMesh& Renderer::meshOf(const DrawItem& it, const Mat4& viewProj, float pixelsPerUnit) const {
  const GpuMesh& full = meshes_[static_cast<size_t>(it.mesh)];
  if (it.mesh != MeshKind::Cylinder) return full;
  // The nearest corner of its box sets how large it can look.
  float w = 1e30f;
  for (const Vec4& clip : clipCorners(full, viewProj * it.model)) w = std::min(w, clip.w);
  if (w < 1e-3f) return full;
  const float radius = 0.5f * std::max(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[2]))) * pixelsPerUnit / w;
  // The coarsest whose outline stays within a quarter pixel of the round one's.
  for (size_t i = 0; i < kCoarseCylinders.size(); ++i)
    if (radius * (1 - std::cos(3.14159265f / static_cast<float>(kCoarseCylinders[i]))) <= 0.25f) return coarseCylinders_[i];
  return full;
}

void Renderer::boundsIn(const DrawItem& it, const Mat4& toSpace, Vec3& bmin, Vec3& bmax) const {
  const GpuMesh& m = meshes_[static_cast<size_t>(it.mesh)];
  const Mat4 a = toSpace * it.model;
  const Vec3 half = (m.boundsMax - m.boundsMin) * 0.5f;
  const Vec3 centre = Vec3(a * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1));
  Vec3 reach;
  for (int k = 0; k < 3; ++k) {
    // How far the solid reaches along output axis k from its centre: a[j][k] is how far that
    // axis moves for a step along the mesh's own axis j (glm keeps columns first).
    const Vec3 d(a[0][k], a[1][k], a[2][k]);
    if (it.mesh == MeshKind::Cylinder) {
      // Round about its own y: the disc's radius spread over the two axes across it.
      const float r = std::max(half.x, half.z);
      reach[k] = std::abs(d.y) * half.y + r * std::sqrt(d.x * d.x + d.z * d.z);
    } else if (it.mesh == MeshKind::Sphere) {
      reach[k] = std::max({half.x, half.y, half.z}) * glm::length(d);
    } else {
      reach[k] = glm::dot(glm::abs(d), half);
    }
  }
  bmin = centre - reach;
  bmax = centre + reach;
}

bool Renderer::outside(const DrawItem& it, const Mat4& viewProj, const glm::ivec4& area, int width, int height) const {
  glm::vec2 lo(1e30f), hi(-1e30f);
  auto grow = [&](const Vec4& clip) {
    const glm::vec2 p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(width, height);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  const bool orthographic = viewProj[0][3] == 0 && viewProj[1][3] == 0 && viewProj[2][3] == 0 && viewProj[3][3] == 1;
  if (orthographic) {
    // The shadow map's: the round solids' own box there.
    Vec3 bmin, bmax;
    boundsIn(it, viewProj, bmin, bmax);
    grow(Vec4(bmin, 1));
    grow(Vec4(bmax, 1));
  } else {
    for (const Vec4& clip : clipCorners(meshes_[static_cast<size_t>(it.mesh)], viewProj * it.model)) {
      if (clip.w < 1e-3f) return false;  // reaches behind the eye: no rectangle to judge by
      grow(clip);
    }
  }
  // A pixel of margin for rounding.
  return hi.x < static_cast<float>(area.x) - 1 || hi.y < static_cast<float>(area.y) - 1 ||
         lo.x > static_cast<float>(area.x + area.z) + 1 || lo.y > static_cast<float>(area.y + area.w) + 1;
}

Mat4 Renderer::fitShadow(const SceneDesc& scene) const {
  const Vec3 dir = glm::normalize(scene.lightDirection);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAtLH(Vec3(0), dir, up);
  // The map covers the casters across and every drawn item in depth, so floors behind the
  // casters still receive their shadows.
  Vec3 cmin(1e30f), cmax(-1e30f), amin(1e30f), amax(-1e30f);
  for (auto& it : scene.items) {
    const GpuMesh& m = meshes_[static_cast<size_t>(it.mesh)];
    const Mat4 toLight = lightView * it.model;
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? m.boundsMax.x : m.boundsMin.x, (c & 2) ? m.boundsMax.y : m.boundsMin.y,
                        (c & 4) ? m.boundsMax.z : m.boundsMin.z);
      const Vec3 p = Vec3(toLight * Vec4(corner, 1));
      amin = glm::min(amin, p);
      amax = glm::max(amax, p);
      if (it.castShadows) {
        cmin = glm::min(cmin, p);
        cmax = glm::max(cmax, p);
      }
    }
  }
  if (cmin.x > cmax.x) return Mat4(1);
  const float margin = 0.05f;
  const Mat4 proj = glm::orthoLH_NO(cmin.x - margin, cmax.x + margin, cmin.y - margin, cmax.y + margin,
                                    std::min(cmin.z, amin.z) - 1.0f, amax.z + 1.0f);
  return proj * lightView;
}

uint64_t Renderer::shadowSignature(const SceneDesc& scene, const Mat4& lightViewProj) const {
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

void Renderer::drawShadowPass(const SceneDesc& scene, const Mat4& lightViewProj, const std::vector<glm::ivec4>* areas) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  shadowShader_.use();
  glUniformMatrix4fv(shadowShader_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  // Texels per metre across the map (orthographic: the same everywhere).
  const float texels = 0.5f * static_cast<float>(settings_.shadowMapSize) *
                       std::max(glm::length(Vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])),
                                glm::length(Vec3(lightViewProj[0][1], lightViewProj[1][1], lightViewProj[2][1])));
  // Closed meshes only by the faces towards the light: the nearest surface along any ray into a
  // solid is a face turned towards it, so the map is the same at half the pixels.
  glCullFace(GL_BACK);
  const int size = settings_.shadowMapSize;
  // Planes and quads by both faces, so single-sided ones cast too; the slope bias fights acne.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowSlopeBias, kShadowBias);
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
      if (area && outside(it, lightViewProj, *area, size, size)) continue;
      const GpuMesh& m = meshOf(it, lightViewProj, texels);
      const bool closed = it.mesh != MeshKind::Plane && it.mesh != MeshKind::Quad;
      if (closed) {
        glEnable(GL_CULL_FACE);
        glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CW : GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glUniformMatrix4fv(shadowShader_.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::drawSky(const SceneDesc& scene) {
  // Drawn after the opaque meshes at the far plane, so only the pixels they left are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  skyShader_.use();
  const Mat4 inv = glm::inverse(scene.projection * scene.view);
  glUniformMatrix4fv(skyShader_.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyShader_.uniform("uTop"), 1, glm::value_ptr(rgb(scene.skyTop)));
  glUniform3fv(skyShader_.uniform("uHorizon"), 1, glm::value_ptr(rgb(scene.skyHorizon)));
  glUniform3fv(skyShader_.uniform("uBottom"), 1, glm::value_ptr(rgb(scene.skyBottom)));
  const Vec3 sun = scene.hasLight ? -glm::normalize(scene.lightDirection) : Vec3(0, 1, 0);
  glUniform3fv(skyShader_.uniform("uSunDir"), 1, glm::value_ptr(sun));
  const Vec3 sunColor = scene.hasLight ? rgb(scene.lightColor) * scene.lightIntensity : Vec3(0);
  glUniform3fv(skyShader_.uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  glBindVertexArray(fullscreenVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glDepthMask(GL_TRUE);
}

void Renderer::drawItems(const SceneDesc& scene, const Mat4& lightViewProj, const glm::ivec4* area) {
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
  int current = -1;
  // Switches to a mesh program, giving it this frame's shared uniforms the first time.
  auto program = [&](int v) -> Shader& {
    Shader& s = meshShaders_[static_cast<size_t>(v)];
    if (v == current) return s;
    if (!meshShaderBuilt_[static_cast<size_t>(v)]) {
      std::string log;
      if (!buildMeshShader(v, &log)) tt::log::warn("tintoss: %s\n", log.c_str());
    }
    current = v;
    s.use();
    if (meshShaderFrame_[static_cast<size_t>(v)] == frameNumber_) return s;
    meshShaderFrame_[static_cast<size_t>(v)] = frameNumber_;
    glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(s.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(s.uniform("uEye"), 1, glm::value_ptr(scene.eye));
    glUniform1f(s.uniform("uShadowTexel"), 1.0f / static_cast<float>(settings_.shadowMapSize));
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
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  // The plane mesh is 10 m across in 10 cells, so a cell is as many metres as its scale. Up to
  // 4 m across, per-vertex haze stays within a fraction of a colour step of the per-pixel one.
  auto fineFlat = [](const DrawItem& it) {
    if (it.mesh != MeshKind::Plane) return false;
    const float cell = std::max(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[2])));
    return cell <= 4.0f;
  };
  const float pixels = 0.5f * static_cast<float>(height_) * std::abs(scene.projection[1][1]);  // per unit at depth 1
  auto draw = [&](const DrawItem& it) {
    // Textured cylinders (cans) stay round: their labels would bend where the sides are fewer.
    const GpuMesh& m = it.texture ? meshes_[static_cast<size_t>(it.mesh)] : meshOf(it, viewProj, pixels);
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
    if (it.texture) glBindTexture(GL_TEXTURE_2D, texture(*it.texture));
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
    ++drawCalls_;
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
  auto depthOf = [&](const DrawItem* it) {
    const GpuMesh& m = meshes_[static_cast<size_t>(it->mesh)];
    const Vec3 c = Vec3(it->model * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1));
    const Vec3 ext = Vec3(glm::length(Vec3(it->model[0])), glm::length(Vec3(it->model[1])), glm::length(Vec3(it->model[2]))) *
                     (m.boundsMax - m.boundsMin);
    // Large pieces (floors, walls) go last whatever their centre.
    return glm::distance(c, scene.eye) + glm::length(ext) * 0.5f;
  };
  std::vector<std::pair<float, const DrawItem*>> order;
  order.reserve(opaque.size());
  for (auto* it : opaque) order.emplace_back(depthOf(it), it);
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Redrawing part of the picture, what lies wholly outside it is left out.
  for (auto& [d, it] : order)
    if (!area || !outside(*it, viewProj, *area, width_, height_)) draw(*it);
  if (scene.skyGradient) {
    drawSky(scene);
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
      if (!area || !outside(*it, viewProj, *area, width_, height_)) draw(*it);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
}

void Renderer::drawParticles(const SceneDesc& scene) {
  if (scene.particles.empty()) return;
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
  Shader& s = particleShader();
  s.use();
  const Mat4 viewProj = scene.projection * scene.view;
  glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ParticleVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

uint64_t Renderer::sceneSignature(const SceneDesc& scene, bool withContents) const {
  // Everything drawScene reads, field by field (the structs have padding).
  uint64_t h = pictures::hashBytes(&width_, sizeof(width_));
  auto mix = [&](const auto& v) { h = pictures::hashBytes(&v, sizeof(v), h); };
  mix(scene.view);
  mix(scene.projection);
  mix(scene.eye);
  for (const Color* c : {&scene.clearColor, &scene.skyTop, &scene.skyHorizon, &scene.skyBottom, &scene.lightColor,
                         &scene.ambientSky, &scene.ambientGround})
    mix(*c);
  mix(height_);
  mix(scene.skyGradient);
  mix(scene.hasLight);
  mix(scene.shadows);
  mix(scene.lightDirection);
  mix(scene.lightIntensity);
  mix(scene.shadowStrength);
  mix(scene.hazeDensity);
  if (!withContents) return h | 1;
  for (const DrawItem& it : scene.items) {
    mix(it.mesh);
    mix(it.model);
    mix(it.color);
    mix(it.shininess);
    mix(it.texture);
    mix(it.tiling);
    mix(it.castShadows);
  }
  for (const Billboard& b : scene.particles) {
    mix(b.position);
    mix(b.size);
    mix(b.rotation);
    mix(b.color);
  }
  return h | 1;  // never 0, which means none
}

namespace {

bool sameItem(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.model == b.model && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a && a.shininess == b.shininess && a.texture == b.texture &&
         a.tiling == b.tiling && a.castShadows == b.castShadows;
}

bool sameParticles(const std::vector<Billboard>& a, const std::vector<Billboard>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].position != b[i].position || a[i].size != b[i].size || a[i].rotation != b[i].rotation ||
        a[i].color.r != b[i].color.r || a[i].color.g != b[i].color.g || a[i].color.b != b[i].color.b ||
        a[i].color.a != b[i].color.a)
      return false;
  return true;
}

}  // namespace

namespace {

// Rectangles (x0, y0, x1, y1) merged wherever one rectangle round two costs less to draw than
// both: what a separate part saves in pixels against what drawing a part again costs (every
// item in it set up again), as so many pixels. At most four parts are kept.
std::vector<glm::vec4> gather(std::vector<glm::vec4> rs, float partCost) {
  auto areaOf = [](const glm::vec4& r) { return std::max(r.z - r.x, 0.0f) * std::max(r.w - r.y, 0.0f); };
  auto join = [](const glm::vec4& a, const glm::vec4& b) {
    return glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w));
  };
  for (;;) {
    float best = 1e30f;
    size_t bi = 0, bj = 0;
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) {
        const float extra = areaOf(join(rs[i], rs[j])) - areaOf(rs[i]) - areaOf(rs[j]);
        if (extra < best) {
          best = extra;
          bi = i;
          bj = j;
        }
      }
    if (rs.size() < 2 || (best >= partCost && rs.size() <= 4)) return rs;
    rs[bi] = join(rs[bi], rs[bj]);
    rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

}  // namespace

bool Renderer::barelyMoved(const DrawItem& now, const DrawItem& was, const Mat4& viewProj, const Mat4& lightViewProj) const {
  DrawItem moved = was;
  moved.model = now.model;
  if (!sameItem(moved, now)) return false;  // more than its place changed
  // Its box's corners, old and new, on the screen and in the shadow map: the mesh inside moves
  // no further than they do (to within the perspective's curve, far below this limit).
  const GpuMesh& m = meshes_[static_cast<size_t>(now.mesh)];
  const std::array<Vec4, 8> a = clipCorners(m, viewProj * was.model), b = clipCorners(m, viewProj * now.model);
  const glm::vec2 half(0.5f * static_cast<float>(width_), 0.5f * static_cast<float>(height_));
  const Mat4 lightShift = lightViewProj * (now.model - was.model);
  const float texelsPerUnit = 0.5f * static_cast<float>(settings_.shadowMapSize);
  for (size_t c = 0; c < 8; ++c) {
    if (a[c].w < 1e-3f || b[c].w < 1e-3f) return false;
    const glm::vec2 d = (glm::vec2(b[c]) / b[c].w - glm::vec2(a[c]) / a[c].w) * half;
    if (glm::dot(d, d) > kStill * kStill) return false;
    // Orthographic light: a corner's shift in the map is the shift of the matrix applied to it.
    const Vec4 corner((c & 1) ? m.boundsMax.x : m.boundsMin.x, (c & 2) ? m.boundsMax.y : m.boundsMin.y,
                      (c & 4) ? m.boundsMax.z : m.boundsMin.z, 1);
    const glm::vec2 t = glm::vec2(lightShift * corner) * texelsPerUnit;
    if (now.castShadows && glm::dot(t, t) > kStill * kStill) return false;
  }
  return true;
}

bool Renderer::changedArea(const SceneDesc& scene, const Mat4& lightViewProj, std::vector<glm::ivec4>& areas,
                           std::vector<glm::ivec4>& shadowAreas, std::vector<size_t>& barely) const {
  const SceneDesc& last = lastScene_;
  if (scene.items.size() != last.items.size() || lightViewProj != lastLightViewProj_) return false;
  const Mat4 viewProj = scene.projection * scene.view;
  const bool shadows = scene.hasLight && scene.shadows;
  const Vec3 sweep = glm::normalize(scene.lightDirection);
  // How far a shadow can reach: across everything drawn.
  Vec3 lo(1e30f), hi(-1e30f);
  const Mat4 world(1);
  for (const DrawItem& it : scene.items) {
    Vec3 a, b;
    boundsIn(it, world, a, b);
    lo = glm::min(lo, a);
    hi = glm::max(hi, b);
  }
  const float reach = glm::length(hi - lo) + 1.0f;
  bool behind = false;
  // The screen rectangle (NDC) of a world box, and with `cast` of the box swept along the
  // light as far as a shadow reaches, grown into `r`.
  auto add = [&](Vec3 bmin, Vec3 bmax, bool cast, glm::vec4& r) {
    // A little larger: the soft shadow's filter and the lookup's push along the normal.
    bmin -= Vec3(0.1f);
    bmax += Vec3(0.1f);
    for (int c = 0; c < (cast ? 16 : 8); ++c) {
      Vec3 p((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
      // Nothing is lower than the lowest thing drawn, so a shadow falling goes no further.
      if (c & 8) p += sweep * (sweep.y < -0.05f ? std::min((p.y - lo.y) / -sweep.y, reach) : reach);
      const Vec4 clip = viewProj * Vec4(p, 1);
      if (clip.w < 1e-3f) {
        behind = true;
        return;
      }
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      r = glm::vec4(glm::min(glm::vec2(r), ndc), glm::max(glm::vec2(r.z, r.w), ndc));
    }
  };
  const glm::vec4 none(1e30f, 1e30f, -1e30f, -1e30f);
  // Each moved thing's part of the screen and of the shadow map (its texels under the caster,
  // old place and new).
  std::vector<glm::vec4> screen, light;
  for (size_t i = 0; i < scene.items.size() && !behind; ++i) {
    const DrawItem& now = scene.items[i];
    const DrawItem& was = last.items[i];
    if (sameItem(now, was)) continue;
    if (barelyMoved(now, was, viewProj, lightViewProj)) {
      barely.push_back(i);
      continue;
    }
    glm::vec4 r = none, l = none;
    for (const DrawItem* it : {&now, &was}) {
      Vec3 a, b;
      boundsIn(*it, world, a, b);
      const bool cast = shadows && it->castShadows && it->color.a >= 0.5f;
      add(a, b, cast, r);
      if (!cast) continue;
      boundsIn(*it, lightViewProj, a, b);  // orthographic: w is 1
      l = glm::vec4(glm::min(glm::vec2(l), glm::vec2(a)), glm::max(glm::vec2(l.z, l.w), glm::vec2(b)));
    }
    if (r.x <= r.z) screen.push_back(r);
    if (l.x <= l.z) light.push_back(l);
  }
  if (!sameParticles(scene.particles, last.particles)) {
    glm::vec4 r = none;
    for (const auto* list : {&scene.particles, &last.particles})
      for (const Billboard& p : *list) add(p.position - Vec3(p.size), p.position + Vec3(p.size), false, r);
    if (r.x <= r.z) screen.push_back(r);
  }
  if (behind) return false;
  // To pixels (and texels) of a size x size target: a pixel wider for rounding on the screen,
  // the shadow filter's reach in the map; clamped to it.
  auto toPixels = [](const glm::vec4& r, glm::ivec2 size, float grow0, float grow1) {
    const int x0 = std::clamp(static_cast<int>(std::floor((r.x * 0.5f + 0.5f) * size.x + grow0)), 0, size.x);
    const int y0 = std::clamp(static_cast<int>(std::floor((r.y * 0.5f + 0.5f) * size.y + grow0)), 0, size.y);
    const int x1 = std::clamp(static_cast<int>(std::ceil((r.z * 0.5f + 0.5f) * size.x + grow1)), 0, size.x);
    const int y1 = std::clamp(static_cast<int>(std::ceil((r.w * 0.5f + 0.5f) * size.y + grow1)), 0, size.y);
    return glm::ivec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  };
  // A part costs about as much to set up as drawing a fortieth of the screen's pixels again
  // (NDC spans 2 x 2; measured on level 60, a turntable and a lift on either side).
  constexpr float kPartCost = 0.1f;
  areas.clear();
  for (const glm::vec4& r : gather(screen, kPartCost)) {
    const glm::ivec4 px = toPixels(r, {width_, height_}, -1, 1);
    if (px.z > 0 && px.w > 0) areas.push_back(px);
  }
  shadowAreas.clear();
  const int size = settings_.shadowMapSize;
  for (const glm::vec4& l : gather(light, kPartCost)) {
    const glm::ivec4 tx = toPixels(l, {size, size}, -2, 3);
    if (tx.z > 0 && tx.w > 0) shadowAreas.push_back(tx);
  }
  return true;
}

void Renderer::drawShadows(const SceneDesc& scene) {
  shadowsSent_ = true;
  sceneThisFrame_ = true;
  partial_ = false;
  const Mat4 lightViewProj = scene.hasLight && scene.shadows ? fitShadow(scene) : Mat4(1);
  frameLightViewProj_ = lightViewProj;
  if (toWindow()) {
    const uint64_t sig = sceneSignature(scene, true);
    sceneReused_ = reuseStill_ && sig == sceneSignature_;
    if (sceneReused_) return;
    const uint64_t setting = sceneSignature(scene, false);
    std::vector<glm::ivec4> areas, shadowAreas;
    std::vector<size_t> barely;
    if (reuseStill_ && sceneSignature_ && setting == settingSignature_ &&
        changedArea(scene, lightViewProj, areas, shadowAreas, barely)) {
      // Only parts of the picture changed: worth it while they are small.
      int64_t pixels = 0;
      for (const glm::ivec4& r : areas) pixels += static_cast<int64_t>(r.z) * r.w;
      partial_ = pixels * 2 < static_cast<int64_t>(width_) * height_;
      areas_ = std::move(areas);
      shadowAreas_ = std::move(shadowAreas);
    }
    sceneSignature_ = sig;
    settingSignature_ = setting;
    // What barely moved stays where it was last drawn, so that it is drawn again once it has
    // crept further than that (see kStill).
    std::vector<DrawItem> drawn = scene.items;
    if (partial_)
      for (size_t i : barely) drawn[i] = lastScene_.items[i];
    lastScene_.items = std::move(drawn);
    lastScene_.particles = scene.particles;
    lastLightViewProj_ = lightViewProj;
    if (!partial_) smoothedValid_ = false;
  }
  if (scene.hasLight && scene.shadows) {
    // The map is redrawn only when a caster or the light moved: while the player aims, nothing
    // does, and the pass is a good part of a software-rendered frame.
    const uint64_t sig = shadowSignature(scene, lightViewProj);
    const bool partialMap = partial_ && shadowSignature_;
    if (sig != shadowSignature_ && !(partialMap && shadowAreas_.empty())) {
      drawShadowPass(scene, lightViewProj, partialMap ? &shadowAreas_ : nullptr);
      // To the driver now: it draws the map while the caller goes on (the UI's layout).
      glFlush();
    }
    shadowSignature_ = sig;
  }
}

void Renderer::drawScene(const SceneDesc& scene) {
  if (!shadowsSent_) drawShadows(scene);
  shadowsSent_ = false;
  if (sceneReused_) return;
  // Only the UI changed since the last frame shown: the scene target holds this scene still.
  if (sceneShown_) return;
  const Mat4& lightViewProj = frameLightViewProj_;
  if (partial_ && areas_.empty()) return;  // a change out of sight
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget());
  glViewport(0, 0, width_, height_);
  if (scene.hasLight && scene.shadows) {
    // Wait for the shadow map here, with nothing in this pass yet (see kShadowWaitVertex).
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    // With the shadow pass's depth offset, which changes nothing here, a software driver uses
    // the triangle set-up it built for that pass instead of building another at start.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowBias);
    shadowWaitShader_.use();
    glUniform1i(shadowWaitShader_.uniform("uShadowMap"), 1);
    glBindVertexArray(fullscreenVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  // Part by part: each cleared and drawn again with everything that reaches into it.
  const size_t parts = partial_ ? areas_.size() : 1;
  for (size_t i = 0; i < parts; ++i) {
    const glm::ivec4* area = partial_ ? &areas_[i] : nullptr;
    if (area) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(area->x, area->y, area->z, area->w);
    }
    glDepthMask(GL_TRUE);
    glClearColor(scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawItems(scene, lightViewProj, area);
    drawParticles(scene);
  }
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::smoothEdges(GLuint target, const glm::ivec4* area) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width_, height_);
  if (area) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area->x, area->y, area->z, area->w);
  }
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(fullscreenVao_);
  // Edges are a third of the picture or less: into frameColor_, whose depth buffer is free at
  // this point, they are found in one pass and smoothed in a second that the depth test keeps
  // to them (see shader_sources.h). The window has no depth buffer.
  const bool twoPasses = target != 0 && target == frameFbo_;
  for (int pass = twoPasses ? 1 : 0; pass <= (twoPasses ? 2 : 0); ++pass) {
    if (pass == 0) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(pass == 1 ? GL_ALWAYS : GL_GREATER);
      glDepthMask(pass == 1 ? GL_TRUE : GL_FALSE);
    }
    Shader& s = fxaaShader(pass);
    s.use();
    glUniform1i(s.uniform("uImage"), 0);
    glUniform2f(s.uniform("uTexel"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::resolve() {
  if (!sceneThisFrame_) {
    // No scene this frame (no camera): black behind the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget());
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneSignature_ = 0;
    smoothedValid_ = false;
  }
  if (toWindow()) {
    if ((!sceneReused_ && !partial_) || (keepsWindow() && !windowValid_)) {
      // A new scene, or a window that lost its picture: smoothed straight into the window. (The
      // scene target holds all of the scene, the parts drawn this frame and the rest.)
      smoothEdges(0);
      wholeWindow_ = true;
      return;
    }
    // The same scene again, or part of it changed. Where the window keeps its picture, only
    // that part (with the reach of the smoothing around it) is smoothed there again. Else the
    // window's last picture is gone after the swap: the scene is smoothed once more into
    // frameColor_, then only copied, and a part that changed is smoothed there again.
    sceneDamage_.clear();
    if (partial_) {
      const int m = 6;
      for (const glm::ivec4& a : areas_)
        sceneDamage_.push_back(clampRect(glm::ivec4(a.x - m, a.y - m, a.z + 2 * m, a.w + 2 * m), width_, height_));
    }
    if (keepsWindow()) {
      // The window still shows the rest: only these parts are smoothed there, with whatever
      // part the UI changed (finishWindow).
      return;
    }
    if (!smoothedValid_) {
      smoothEdges(frameFbo_);
      smoothedValid_ = true;
    } else {
      for (const glm::ivec4& around : sceneDamage_) smoothEdges(frameFbo_, &around);
    }
    wholeWindow_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!samples_ && settings_.fxaa) {
    smoothEdges(frameFbo_);
    return;
  }
  if (!samples_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::showsLastFrame(const SceneDesc& scene, const Batch2D& batch) {
  unchanged_ = false;
  if (!settings_.windowShowsLastFrame || toWindow() || !reuseStill_) return false;
  // The size is in the signature: a resized window shows nothing yet.
  const uint64_t sig = sceneSignature(scene, true);
  const std::vector<BatchVertex>& v = batch.vertices();
  sceneShown_ = sig == shownScene_;
  unchanged_ = sig == shownScene_ && v.size() == shownBatch_.size() &&
               (v.empty() || std::memcmp(v.data(), shownBatch_.data(), v.size() * sizeof(BatchVertex)) == 0);
  if (unchanged_) {
    damage_ = glm::ivec4(0);
    return true;
  }
  shownScene_ = sig;
  shownBatch_ = v;
  return false;
}

void Renderer::drawBatch(const Batch2D& batch) {
  if (unchanged_) return;
  if (keepsWindow()) {
    finishWindow(&batch);
    return;
  }
  drawBatchRuns(batch.vertices());
}

void Renderer::drawBatchRuns(const std::vector<BatchVertex>& v) {
  if (v.empty()) {
    batchUploaded_.clear();  // what the next batch is told apart from
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frameTarget());
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (spritesMade_.valid()) {
    if (!spritesMade_.get()) {
      spriteTex_ = upload(*spriteMips_, false);
      fontTex_ = upload(*fontMips_, false);
    }
    spriteMips_.reset();
    fontMips_.reset();
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  // The UI is rebuilt every frame but mostly stands still: the buffer is sent again only when a
  // quad changed (a software driver copies the whole buffer on every upload).
  if (v.size() != batchUploaded_.size() ||
      std::memcmp(v.data(), batchUploaded_.data(), v.size() * sizeof(BatchVertex)) != 0) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BatchVertex)), v.data(), GL_STREAM_DRAW);
    batchUploaded_ = v;
  }
  if (batchScreen_ != glm::ivec2(width_, height_)) {
    batchScreen_ = glm::ivec2(width_, height_);
    for (auto& sh : batchShaders_) {
      sh.use();
      glUniform2f(sh.uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
      glUniform1i(sh.uniform("uSprites"), 0);
      glUniform1i(sh.uniform("uFont"), 1);
    }
  }
  // Runs of quads of one kind, in order, each with its own program.
  size_t start = 0;
  while (start < v.size()) {
    const float mode = v[start].mode;
    size_t end = start + 6;
    while (end < v.size() && v[end].mode == mode) end += 6;
    const int m = std::clamp(static_cast<int>(mode + 0.5f), 1, 3) - 1;
    batchShaders_[static_cast<size_t>(m)].use();
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start), static_cast<GLsizei>(end - start));
    ++drawCalls_;
    start = end;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Renderer::finishWindow(const Batch2D* batch) {
  if (windowDone_) return;
  windowDone_ = true;
  static const std::vector<BatchVertex> kNone;
  const std::vector<BatchVertex>& v = batch ? batch->vertices() : kNone;
  const glm::ivec4 whole(0, 0, width_, height_);
  if (wholeWindow_ || !windowValid_) {
    // resolve drew the scene there whole.
    drawBatchRuns(v);
    windowValid_ = true;
    damage_ = whole;
    return;
  }
  std::vector<glm::ivec4> parts = sceneDamage_;
  if (const glm::ivec4 ui = clampRect(changedQuads(batchUploaded_, v), width_, height_); ui.z > 0) parts.push_back(ui);
  if (parts.empty()) {
    damage_ = glm::ivec4(0);
    return;
  }
  int64_t pixels = 0;
  glm::ivec4 all(0);
  for (const glm::ivec4& r : parts) {
    pixels += static_cast<int64_t>(r.z) * r.w;
    all = unite(all, r);
  }
  // Much of the window: at once, without the scissor.
  if (pixels * 2 > static_cast<int64_t>(width_) * height_) parts.assign(1, whole);
  // Each part: the scene under it smoothed again, then every UI quad again there, in order.
  for (const glm::ivec4& r : parts) {
    smoothEdges(0, &r);
    if (r != whole) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(r.x, r.y, r.z, r.w);
    }
    drawBatchRuns(v);
  }
  glDisable(GL_SCISSOR_TEST);
  damage_ = parts.size() == 1 ? parts[0] : all;
}

void Renderer::present(int windowWidth, int windowHeight) {
  if (unchanged_) return;  // the window shows it already
  assert((!toWindow() || (windowWidth == width_ && windowHeight == height_)) && "a frame drawn to the window is its size");
  if (keepsWindow()) finishWindow(nullptr);  // a frame without a UI batch
  if (toWindow()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    width_ == windowWidth && height_ == windowHeight ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bitmap Renderer::readFrame() const {
  Bitmap img(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget());
  if (toWindow()) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The frame's alpha is whatever blending left; a picture is opaque.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

}  // namespace tt
