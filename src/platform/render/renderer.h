#pragma once
// The GL renderer. It knows nothing of components: the render system (render_system.h) turns
// the engine's cameras, lights, mesh renderers, particles and UI into a SceneDesc and a Batch2D
// each frame, and this draws them:
//   shadow map -> multisampled scene (sky, opaque, transparent, particles) -> resolve ->
//   UI batch on top -> copy to the window.
// It keeps the order of the frame and what the frame's steps tell each other; the work is done
// by one class per pass or job, each owning its GL objects (an init that makes them, a release
// that drops them): TextureStream, RenderTargets, GpuMeshes, ShadowPass, ScenePass,
// SmoothingPass, BatchPass. What to draw again is the GL-free RedrawPlanner's choice. A new
// pass is a class like those, a member here, a line in init, release and the frame's step.
// Needs a current GL 3.3 core (or GLES 3.0) context for everything but construction.
#include "platform/core/math.h"
#include "platform/render/batch2d.h"
#include "platform/render/batch_pass.h"
#include "platform/render/bitmap.h"
#include "platform/render/font.h"
#include "platform/render/gpu_geometry.h"
#include "platform/render/redraw_planner.h"
#include "platform/render/render_targets.h"
#include "platform/render/scene_desc.h"
#include "platform/render/scene_pass.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_pass.h"
#include "platform/render/smoothing_pass.h"
#include "platform/render/sprites.h"
#include "platform/render/texture_stream.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt {

struct RenderSettings {
  // Anti-aliasing: multisampling with this many samples when above 1, else the FXAA pass when
  // `fxaa`, else none. FXAA is the default: software renderers (Mesa's llvmpipe on CI and
  // in Xvfb) shade every sample, so 4x multisampling nearly halves their frame rate.
  int msaaSamples = 0;
  bool fxaa = true;
  int shadowMapSize = 1024; // texels on a side
  // With FXAA: the edge smoothing writes straight into the window's back buffer and the UI goes
  // on top there, which saves a full-screen copy a frame, and a frame whose 3D scene did not
  // change reuses the last one's. The window must be the size the frame is drawn at, and
  // readFrame reads the window, so only before the frame is swapped to the screen.
  bool drawToWindow = false;
  // Drawing to the window, and the window keeps its picture from one frame to the next (the
  // backend presents by copying the changed part of it to the screen, never swapping): a frame
  // then draws there only what changed since the last one, scene or UI, and damage() says where.
  bool windowKeepsPicture = false;
  // Not drawing to the window: the screen goes on showing the last frame presented until
  // another is (a browser's canvas: a page that draws nothing in an animation frame keeps its
  // picture). A frame whose scene and UI are the last one's is then not drawn at all (see
  // Renderer::showsLastFrame), and damage() is empty.
  bool windowShowsLastFrame = false;
  // Anisotropic filtering of floor and wall textures; sharper at grazing angles but several
  // times the texture cost on software renderers, so off unless asked for.
  int anisotropy = 1;
  GlslDialect dialect = GlslDialect::Core330;
  FontFaceFiles fonts;      // empty: findFontFiles()
};

// What the renderer reads or draws before its first frame without needing GL (the glyphs, the
// sprite atlas): started on another thread while the window and its context open.
struct RendererPictures {
  std::unique_ptr<Font> font;
  std::string fontError;  // when font is null
  SpriteAtlas sprites;
  MipChain spriteMips, fontMips;  // what their textures are uploaded from
};
std::future<RendererPictures> preparePictures(const RenderSettings& settings);

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles shaders, builds meshes, the sprite atlas and the font atlas. False with a message
  // (a missing font file names the file) when something fails.
  // `pictures`, when given, is preparePictures' result for these settings.
  // `worker`, when given, uploads the pictures (see GlWorker), and makes the targets for a
  // first frame of `drawable` pixels while the renderer starts.
  bool init(const RenderSettings& settings, std::string* error, std::future<RendererPictures>* pictures = nullptr,
            std::unique_ptr<GlWorker> worker = nullptr, glm::ivec2 drawable = {0, 0});

  // Deletes every GL object the passes hold (after a lost context every GL call is a no-op
  // and only the ids go) and makes them all again with init's settings, in the context now
  // current: shaders, meshes, textures, the atlases (their pictures read or drawn again), the
  // shadow map and the targets. The next frame is drawn whole. False with a message.
  bool rebuild(std::string* error);

  // Starts making the textures the scene shows that are not uploaded yet, on other threads;
  // best before beginFrame. A texture drawn without it is made when first drawn.
  void prepareTextures(const SceneDesc& scene);
  // Sizes the offscreen targets to the drawable (pixels) and starts a frame.
  void beginFrame(int width, int height);
  // drawShadows sends the scene's shadow map to the driver (and works out what changed);
  // drawScene then draws the scene with it, calling drawShadows first if it was not.
  void drawShadows(const SceneDesc& scene);
  void drawScene(const SceneDesc& scene);
  // Resolves the multisampled scene; after this, 2D batches draw straight onto the frame.
  void resolve();
  void drawBatch(const Batch2D& batch);
  // Copies the frame to the default framebuffer (the window) of the given size; nothing to do
  // when the frame was drawn there.
  void present(int windowWidth, int windowHeight);
  // The part of the window this frame changed, x, y (from the bottom left), width, height in
  // pixels: the whole window unless it keeps its picture, nothing when nothing changed.
  glm::ivec4 damage() const { return damage_; }
  // The finished frame (after resolve and the UI), bottom row first. Drawing to the window,
  // call it before the swap.
  Bitmap readFrame() const;

  const Font& font() const { return *font_; }
  const SpriteAtlas& sprites() const { return sprites_; }
  int width() const { return targets_.width(); }
  int height() const { return targets_.height(); }
  // Off: every frame draws its scene even when nothing moved (the benchmark's worst case).
  void reuseStillScenes(bool on) { reuseStill_ = on; }
  // With windowShowsLastFrame, before the frame's scene is drawn: true when `scene` and
  // `batch` are what the window shows already (the last frame presented, at this size), and
  // then the frame is done: nothing is drawn or presented, and damage() is empty.
  bool showsLastFrame(const SceneDesc& scene, const Batch2D& batch);
  // The screen lost the last frame (a page shown again, a context restored): the next one is
  // drawn whatever it is.
  void forgetShownFrame() { shown_.forget(); }
  // Draw calls in the last frame, for the benchmark.
  int drawCalls() const { return drawCalls_; }

 private:
  bool toWindow() const { return settings_.drawToWindow && settings_.fxaa && !samples_; }
  // The window keeping its picture: it holds the last frame whole (scene and UI), the part of
  // it whose scene this frame changed (in the frame target, not yet copied there), and whether
  // this frame already brought it up to date.
  bool keepsWindow() const { return toWindow() && settings_.windowKeepsPicture; }
  GLuint frameTarget() const { return toWindow() ? 0 : targets_.frameFbo(); }
  // Brings the window up to date with this frame's scene and UI (see windowKeepsPicture).
  void finishWindow(const Batch2D* batch);
  int smooth(GLuint target, const glm::ivec4* area = nullptr);
  void drawBatchRuns(const std::vector<BatchVertex>& v);

  RenderSettings settings_;
  int samples_ = 0;
  bool initialised_ = false;
  bool reuseStill_ = true;
  int drawCalls_ = 0;
  std::unique_ptr<Font> font_;
  SpriteAtlas sprites_;
  // The passes and the jobs, each owning its GL objects. The worker goes first: its jobs write
  // into the texture stream and the targets.
  TextureStream textures_;
  RenderTargets targets_;
  GpuMeshes meshes_;
  ShadowPass shadows_;
  ScenePass scene_;
  SmoothingPass smoothing_;
  BatchPass batch_;
  std::unique_ptr<GlWorker> worker_;
  std::optional<RedrawPlanner> planner_;

  // This frame, as the planner and the passes left it.
  bool shadowsSent_ = false;    // drawShadows ran for this frame's scene
  Mat4 frameLightViewProj_{1};  // the light's matrix for this frame's scene
  ScenePlan plan_;
  bool sceneThisFrame_ = false;  // drawScene ran since beginFrame
  // Drawing to the window, a frame whose 3D scene is the last one's (the player aiming: nothing
  // moves) reuses it: the shaded scene stays in the scene target and its smoothed picture in the
  // frame target, and only the UI is drawn again.
  bool smoothedValid_ = false;  // the frame target holds the smoothed scene
  bool windowValid_ = false;
  bool wholeWindow_ = false;  // this frame draws the window whole
  std::vector<glm::ivec4> sceneDamage_;
  bool windowDone_ = false;
  glm::ivec4 damage_{0};
  // windowShowsLastFrame: the last frame presented, and whether this frame is that one again
  // (unchanged_), or only its scene is and the scene target still holds it (sceneShown_).
  ShownFrame shown_;
  bool unchanged_ = false;
  bool sceneShown_ = false;
};

}  // namespace tt
