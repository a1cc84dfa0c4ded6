#pragma once
// The GL renderer. It knows nothing of components: the render system (render_system.h) turns
// the engine's cameras, lights, mesh renderers, particles and UI into a SceneDesc and a Batch2D
// each frame, and this draws them:
//   shadow map -> multisampled scene (sky, opaque, transparent, particles) -> resolve ->
//   UI batch on top -> copy to the window.
// Needs a current GL 3.3 core (or GLES 3.0) context for everything but construction.
#include "platform/core/math.h"
#include "platform/render/batch2d.h"
#include "platform/render/font.h"
#include "platform/render/bitmap.h"
#include "platform/render/mesh_data.h"
#include "platform/render/shader.h"
#include "platform/render/sprites.h"
#include "platform/render/texture_gen.h"

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A picture and its smaller copies (each half the last, down to 1 x 1 or `maxLevel`), bytes of
// one or four channels: what a texture is uploaded from.
struct MipChain {
  int width = 0, height = 0, channels = 4;
  std::vector<std::vector<uint8_t>> levels;
};
// `singleChannel` keeps the red channel only.
MipChain mipChain(Bitmap img, bool singleChannel, int maxLevel = 1000);

// What the renderer reads or draws before its first frame without needing GL (the glyphs, the
// sprite atlas): started on another thread while the window and its context open.
struct RendererPictures {
  std::unique_ptr<Font> font;
  std::string fontError;  // when font is null
  SpriteAtlas sprites;
  MipChain spriteMips, fontMips;  // what their textures are uploaded from
};
std::future<RendererPictures> preparePictures(const RenderSettings& settings);

// A second GL context that shares the window context's textures, current on a thread of its
// own: the renderer uploads pictures there while it draws (a software driver's upload is a
// copy on the processor, a few milliseconds for each big picture).
class GlWorker {
 public:
  virtual ~GlWorker() = default;
  // Runs `job` there, after the jobs before it. True once its GL work is finished and the
  // window's context can use what it made; false if it did not run (the worker has no context),
  // and then the caller does the work itself. Queued jobs run before the worker is destroyed.
  virtual std::future<bool> run(std::function<void()> job) = 0;
};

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
  int width() const { return width_; }
  int height() const { return height_; }
  // Off: every frame draws its scene even when nothing moved (the benchmark's worst case).
  void reuseStillScenes(bool on) { reuseStill_ = on; }
  // With windowShowsLastFrame, before the frame's scene is drawn: true when `scene` and
  // `batch` are what the window shows already (the last frame presented, at this size), and
  // then the frame is done: nothing is drawn or presented, and damage() is empty.
  bool showsLastFrame(const SceneDesc& scene, const Batch2D& batch);
  // The screen lost the last frame (a page shown again, a context restored): the next one is
  // drawn whatever it is.
  void forgetShownFrame() {
    shownScene_ = 0;
    shownBatch_.clear();
  }
  // Draw calls in the last frame, for the benchmark.
  int drawCalls() const { return drawCalls_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    Vec3 boundsMin{0}, boundsMax{0};
  };
  void createTargets(int w, int h);
  void destroyTargets();
  GLuint texture(const TextureInfo& info);
  GLuint upload(const MipChain& c, bool repeat);
  // A texture being made: read and uploaded on the worker, or read on a thread of its own and
  // uploaded here when first drawn.
  struct Coming {
    std::future<bool> uploaded;  // on the worker
    std::shared_ptr<GLuint> id;  // what the worker made
    std::future<MipChain> picture;  // without a worker
  };
  std::unordered_map<std::string, Coming> texturesComing_;
  std::unique_ptr<GlWorker> worker_;
  // The sprite and glyph textures, made on the worker while the renderer starts; waited for
  // before the UI is first drawn.
  std::future<bool> spritesMade_;
  std::shared_ptr<MipChain> spriteMips_, fontMips_;  // emptied once uploaded
  // What the scene's targets draw into: textures and a depth buffer, which contexts share
  // (their framebuffers they do not). The first frame's are made on the worker.
  struct TargetStorage {
    int width = 0, height = 0;
    GLuint frameColor = 0, sceneColor = 0, sceneDepth = 0;
  };
  void makeTargetStorage(TargetStorage& t) const;
  std::shared_ptr<TargetStorage> madeTargets_;
  std::future<bool> targetsMade_;
  // The worker's targets if they are w x h (empty if not, or none); others it made go.
  TargetStorage takeMadeTargets(int w, int h);
  Mat4 fitShadow(const SceneDesc& scene) const;
  uint64_t shadowSignature(const SceneDesc& scene, const Mat4& lightViewProj) const;
  uint64_t sceneSignature(const SceneDesc& scene, bool withContents) const;
  // Cans coming to rest on a shelf creep by micrometres a frame for a second or two before the
  // physics puts them to sleep. A thing whose every point moved less than this (pixels on the
  // screen, texels in the shadow map) since it was last drawn is not drawn again for it.
  static constexpr float kStill = 1.0f / 32;
  bool barelyMoved(const DrawItem& now, const DrawItem& was, const Mat4& viewProj, const Mat4& lightViewProj) const;
  // The parts of the screen (pixels) and of the shadow map (texels) that what moved since the
  // last frame (and its shadow) can reach, and the items that moved too little to count;
  // false when the frame must be drawn whole.
  bool changedArea(const SceneDesc& scene, const Mat4& lightViewProj, std::vector<glm::ivec4>& areas,
                   std::vector<glm::ivec4>& shadowAreas, std::vector<size_t>& barely) const;
  void smoothEdges(GLuint target, const glm::ivec4* area = nullptr);
  void drawShadowPass(const SceneDesc& scene, const Mat4& lightViewProj, const std::vector<glm::ivec4>* areas = nullptr);
  void drawSky(const SceneDesc& scene);
  // With `area`, only what reaches into it (a part of the picture redrawn).
  void drawItems(const SceneDesc& scene, const Mat4& lightViewProj, const glm::ivec4* area = nullptr);
  void drawParticles(const SceneDesc& scene);

  RenderSettings settings_;
  // Mesh programs by variant: bit 1 textured, 2 can lids, 4 shadows, 8 a fine flat grid (see
  // shader_sources.h).
  std::array<Shader, 16> meshShaders_;
  std::array<bool, 16> meshShaderBuilt_{};
  bool buildMeshShader(int variant, std::string* log);
  std::array<uint64_t, 16> meshShaderFrame_{};  // the frame whose shared uniforms each one holds
  std::array<Shader, 3> batchShaders_;         // sprite, rounded rectangle, text
  Shader shadowShader_, skyShader_, shadowWaitShader_;
  // Built when first drawn with: sparks come with the first hit, and a frame drawn straight
  // into a window that keeps its picture is smoothed in one pass only.
  Shader particleShader_;
  bool particleShaderBuilt_ = false;
  std::array<Shader, 3> fxaaShaders_;  // one pass, and the two of the smoothing in two (see shader_sources.h)
  std::array<bool, 3> fxaaShaderBuilt_{};
  Shader& fxaaShader(int pass);
  Shader& particleShader();
  // `s`, built the first time it is asked for (a failure is printed; the program draws nothing).
  Shader& builtOnce(Shader& s, bool& built, const std::string& name, std::string_view vertex, const std::string& fragment);
  uint64_t frameNumber_ = 0;
  std::array<GpuMesh, 5> meshes_{};
  std::array<GpuMesh, 4> coarseCylinders_{};
  // The mesh to draw an item with: a cylinder small on screen (pixelsPerUnit: pixels per metre
  // at a distance of 1 in viewProj's w) gets one of fewer sides.
  static std::array<Vec4, 8> clipCorners(const GpuMesh& m, const Mat4& mvp);
  const GpuMesh& meshOf(const DrawItem& it, const Mat4& viewProj, float pixelsPerUnit) const;
  // The box round an item's mesh in the space an affine `toSpace` maps the world to (the world
  // itself, the light's orthographic clip space). For cylinders and balls it is the box of the
  // round solid, where the corners of their own turned box would make it up to 1.4 and 1.7
  // times as wide: a can riding a turntable, a spinning ball.
  void boundsIn(const DrawItem& it, const Mat4& toSpace, Vec3& bmin, Vec3& bmax) const;
  // Whether the item's box lies wholly outside `area` (pixels of a width x height target).
  bool outside(const DrawItem& it, const Mat4& viewProj, const glm::ivec4& area, int width, int height) const;
  std::unordered_map<std::string, GLuint> textures_;
  std::unique_ptr<Font> font_;
  SpriteAtlas sprites_;
  GLuint spriteTex_ = 0, fontTex_ = 0;
  GLuint fullscreenVao_ = 0, fullscreenVbo_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  GLuint batchVao_ = 0, batchVbo_ = 0;
  std::vector<BatchVertex> batchUploaded_;  // what batchVbo_ holds
  glm::ivec2 batchScreen_{0};               // the size the 2D programs were last told
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  bool shadowsSent_ = false;     // drawShadows ran for this frame's scene
  Mat4 frameLightViewProj_{1};  // the light's matrix for this frame's scene
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // the scene before FXAA
  GLuint sceneTarget() const { return samples_ ? msaaFbo_ : settings_.fxaa ? sceneFbo_ : frameFbo_; }
  bool toWindow() const { return settings_.drawToWindow && settings_.fxaa && !samples_; }
  GLuint frameTarget() const { return toWindow() ? 0 : frameFbo_; }
  int width_ = 0, height_ = 0;
  int samples_ = 0;
  float anisotropy_ = 1;
  int drawCalls_ = 0;
  uint64_t shadowSignature_ = 0;  // of the casters last drawn into the shadow map
  // Drawing to the window, a frame whose 3D scene is the last one's (the player aiming: nothing
  // moves) reuses it: the shaded scene stays in sceneColor_ and its smoothed picture in
  // frameColor_, and only the UI is drawn again.
  uint64_t sceneSignature_ = 0;   // of the scene in sceneColor_, 0 none
  // A frame where only some things moved draws again only the part of the picture they (and
  // their shadows) can reach, into sceneColor_ and frameColor_, and copies the result.
  uint64_t settingSignature_ = 0;  // of the camera, light and sky of the scene in sceneColor_
  SceneDesc lastScene_;            // its items and particles
  Mat4 lastLightViewProj_{1};
  bool partial_ = false;              // this frame redraws only areas_
  std::vector<glm::ivec4> areas_;     // x, y, width, height in pixels
  std::vector<glm::ivec4> shadowAreas_;  // the parts of the shadow map the moved casters touch, texels
  bool sceneThisFrame_ = false;   // drawScene ran since beginFrame
  bool sceneReused_ = false;      // and found the scene unchanged
  bool smoothedValid_ = false;    // frameColor_ holds the smoothed sceneColor_
  bool reuseStill_ = true;
  bool initialised_ = false;
  // The window keeping its picture: it holds the last frame whole (scene and UI), the part of
  // it whose scene this frame changed (in frameColor_, not yet copied there), and whether this
  // frame already brought it up to date.
  bool keepsWindow() const { return toWindow() && settings_.windowKeepsPicture; }
  bool windowValid_ = false;
  bool wholeWindow_ = false;       // this frame draws the window whole
  std::vector<glm::ivec4> sceneDamage_;
  bool windowDone_ = false;
  glm::ivec4 damage_{0};
  // windowShowsLastFrame: the scene (its signature, 0 none) and the UI of the last frame
  // presented, and whether this frame is that one again.
  uint64_t shownScene_ = 0;
  std::vector<BatchVertex> shownBatch_;
  bool unchanged_ = false;
  bool sceneShown_ = false;  // ... or only its scene is, and the scene target still holds it
  // Brings the window up to date with this frame's scene and UI (see windowKeepsPicture).
  void finishWindow(const Batch2D* batch);
  void drawBatchRuns(const std::vector<BatchVertex>& v);
};

}  // namespace tt
