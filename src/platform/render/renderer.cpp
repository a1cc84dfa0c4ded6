#include "platform/render/renderer.h"

#include "platform/render/picture_files.h"

#include <algorithm>
#include <cassert>

namespace tt {

// The frame, in order:
//   prepareTextures  the scene's textures read and uploaded on other threads (TextureStream)
//   beginFrame       the targets sized to the drawable (RenderTargets)
//   drawShadows      what to draw again planned (RedrawPlanner), the shadow map (ShadowPass)
//   drawScene        the scene, whole or in parts (ScenePass)
//   resolve          smoothed (SmoothingPass) or resolved into the frame, or into the window
//   drawBatch        the UI over it (BatchPass); a window that keeps its picture gets only
//                    the parts that changed (finishWindow)
//   present          the frame copied to the window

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

Renderer::Renderer() = default;

Renderer::~Renderer() {
  // Its jobs write into the texture stream and the targets: done first.
  worker_.reset();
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
  targets_.init({samples_, settings.fxaa, keepsWindow()});
  // The first frame's targets, on the worker while the programs are built.
  if (worker_ && drawable.x > 0 && drawable.y > 0 && !samples_ && settings.fxaa)
    targets_.startFirst(*worker_, drawable.x, drawable.y);
  const GlslDialect d = settings.dialect;
  if (!scene_.init(d, settings.shadowMapSize, &log) || !batch_.init(d, &log) ||
      !shadows_.init(settings.shadowMapSize, d, &log))
    return fail(log);
  if (settings.fxaa && !smoothing_.init(d, &log)) return fail(log);

  std::future<RendererPictures> own;
  if (!pictures || !pictures->valid()) {
    own = preparePictures(settings);
    pictures = &own;
  }
  RendererPictures ready = pictures->get();
  font_ = std::move(ready.font);
  if (!font_) return fail(ready.fontError);
  sprites_ = std::move(ready.sprites);

  textures_.init(worker_.get(), settings.anisotropy);
  meshes_.init();
  planner_.emplace(meshes_.bounds(), settings.shadowMapSize);
  // On the worker after the targets, before the first frame's textures are asked for.
  textures_.startAtlases(std::move(ready.spriteMips), std::move(ready.fontMips));
  initialised_ = true;
  return true;
}

bool Renderer::rebuild(std::string* error) {
  worker_.reset();
  batch_.release();
  smoothing_.release();
  scene_.release();
  shadows_.release();
  meshes_.release();
  targets_.release();
  textures_.release();
  planner_.reset();
  initialised_ = false;
  smoothedValid_ = windowValid_ = false;
  shown_.forget();
  return init(settings_, error);
}

void Renderer::prepareTextures(const SceneDesc& scene) { textures_.prepare(scene); }

void Renderer::beginFrame(int width, int height) {
  assert(initialised_ && "Renderer::init first");
  if (targets_.fit(std::max(width, 1), std::max(height, 1))) {
    // New targets hold nothing yet.
    planner_->forget();
    smoothedValid_ = false;
    windowValid_ = false;
  }
  drawCalls_ = 0;
  sceneThisFrame_ = shadowsSent_ = false;
  plan_ = ScenePlan();
  wholeWindow_ = windowDone_ = unchanged_ = sceneShown_ = false;
  sceneDamage_.clear();
  damage_ = glm::ivec4(0, 0, targets_.width(), targets_.height());
}

void Renderer::drawShadows(const SceneDesc& scene) {
  shadowsSent_ = true;
  sceneThisFrame_ = true;
  const Mat4 lightViewProj = scene.hasLight && scene.shadows ? meshes_.bounds().fitShadow(scene) : Mat4(1);
  frameLightViewProj_ = lightViewProj;
  plan_ = ScenePlan();
  if (toWindow()) {
    plan_ = planner_->plan(scene, lightViewProj, width(), height(), reuseStill_);
    if (plan_.kind == ScenePlan::Same) return;
    if (plan_.kind == ScenePlan::Whole) smoothedValid_ = false;
  }
  if (scene.hasLight && scene.shadows) {
    const bool partialMap = plan_.kind == ScenePlan::Parts && shadows_.holdsCasters();
    drawCalls_ += shadows_.update(scene, lightViewProj, partialMap ? &plan_.shadowAreas : nullptr, meshes_);
  }
}

void Renderer::drawScene(const SceneDesc& scene) {
  if (!shadowsSent_) drawShadows(scene);
  shadowsSent_ = false;
  if (plan_.kind == ScenePlan::Same) return;
  // Only the UI changed since the last frame shown: the scene target holds this scene still.
  if (sceneShown_) return;
  const bool parts = plan_.kind == ScenePlan::Parts;
  if (parts && plan_.areas.empty()) return;  // a change out of sight
  ScenePass::Frame f;
  f.scene = &scene;
  f.lightViewProj = frameLightViewProj_;
  f.target = targets_.sceneFbo();
  f.width = width();
  f.height = height();
  f.shadowMap = shadows_.map();
  f.areas = parts ? &plan_.areas : nullptr;
  drawCalls_ += scene_.draw(f, meshes_, textures_);
}

int Renderer::smooth(GLuint target, const glm::ivec4* area) {
  // Into the frame target, whose depth buffer is free at this point, in two passes; the window
  // has no depth buffer.
  const bool twoPasses = target != 0 && target == targets_.frameFbo();
  return smoothing_.smooth(targets_.sceneColor(), target, twoPasses, width(), height(), area);
}

void Renderer::resolve() {
  const int w = width(), h = height();
  if (!sceneThisFrame_) {
    // No scene this frame (no camera): black behind the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.sceneFbo());
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    planner_->forget();
    smoothedValid_ = false;
  }
  if (toWindow()) {
    const bool reused = plan_.kind == ScenePlan::Same, partial = plan_.kind == ScenePlan::Parts;
    if ((!reused && !partial) || (keepsWindow() && !windowValid_)) {
      // A new scene, or a window that lost its picture: smoothed straight into the window. (The
      // scene target holds all of the scene, the parts drawn this frame and the rest.)
      drawCalls_ += smooth(0);
      wholeWindow_ = true;
      return;
    }
    // The same scene again, or part of it changed. Where the window keeps its picture, only
    // that part (with the reach of the smoothing around it) is smoothed there again. Else the
    // window's last picture is gone after the swap: the scene is smoothed once more into the
    // frame target, then only copied, and a part that changed is smoothed there again.
    sceneDamage_.clear();
    if (partial) sceneDamage_ = RedrawPlanner::smoothedAreas(plan_.areas, w, h);
    if (keepsWindow()) {
      // The window still shows the rest: only these parts are smoothed there, with whatever
      // part the UI changed (finishWindow).
      return;
    }
    if (!smoothedValid_) {
      drawCalls_ += smooth(targets_.frameFbo());
      smoothedValid_ = true;
    } else {
      for (const glm::ivec4& around : sceneDamage_) drawCalls_ += smooth(targets_.frameFbo(), &around);
    }
    wholeWindow_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.frameFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!samples_ && settings_.fxaa) {
    drawCalls_ += smooth(targets_.frameFbo());
    return;
  }
  if (!samples_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.msaaFbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.frameFbo());
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::showsLastFrame(const SceneDesc& scene, const Batch2D& batch) {
  unchanged_ = false;
  if (!settings_.windowShowsLastFrame || toWindow() || !reuseStill_) return false;
  // The size is in the comparison: a resized window shows nothing yet.
  const ShownFrame::Change change = shown_.compare(scene, batch.vertices(), width(), height());
  sceneShown_ = change != ShownFrame::Scene;
  unchanged_ = change == ShownFrame::Nothing;
  if (unchanged_) damage_ = glm::ivec4(0);
  return unchanged_;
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
  drawCalls_ += batch_.draw(v, frameTarget(), width(), height(), textures_);
}

void Renderer::finishWindow(const Batch2D* batch) {
  if (windowDone_) return;
  windowDone_ = true;
  static const std::vector<BatchVertex> kNone;
  const std::vector<BatchVertex>& v = batch ? batch->vertices() : kNone;
  const glm::ivec4 whole(0, 0, width(), height());
  if (wholeWindow_ || !windowValid_) {
    // resolve drew the scene there whole.
    drawBatchRuns(v);
    windowValid_ = true;
    damage_ = whole;
    return;
  }
  const RedrawPlanner::WindowPlan plan = RedrawPlanner::windowParts(sceneDamage_, batch_.drawn(), v, width(), height());
  // Each part: the scene under it smoothed again, then every UI quad again there, in order.
  for (const glm::ivec4& r : plan.parts) {
    drawCalls_ += smooth(0, &r);
    if (r != whole) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(r.x, r.y, r.z, r.w);
    }
    drawBatchRuns(v);
  }
  glDisable(GL_SCISSOR_TEST);
  damage_ = plan.damage;
}

void Renderer::present(int windowWidth, int windowHeight) {
  if (unchanged_) return;  // the window shows it already
  const int w = width(), h = height();
  assert((!toWindow() || (windowWidth == w && windowHeight == h)) && "a frame drawn to the window is its size");
  if (keepsWindow()) finishWindow(nullptr);  // a frame without a UI batch
  if (toWindow()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.frameFbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    w == windowWidth && h == windowHeight ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bitmap Renderer::readFrame() const {
  Bitmap img(width(), height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget());
  if (toWindow()) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The frame's alpha is whatever blending left; a picture is opaque.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

}  // namespace tt
