#pragma once
// The bridge between the engine and the GL renderer: each frame it gathers the main camera,
// the first light, every enabled MeshRenderer and ParticleSystem into a SceneDesc, draws the
// UI tree and the immediate GUI into the 2D batch, and hands both to the Renderer.
//
// collectScene() and the UI collection are GL-free (tests check what would be drawn); render()
// needs the GL context the SDL backend (or a GL test) made current.
#include "platform/core/engine.h"
#include "platform/render/batch2d.h"
#include "platform/render/renderer.h"

#include <functional>
#include <memory>
#include <string>

namespace tt {

class Camera;

// What the scene looks like through `camera` (null: the main camera) for a drawable of the
// engine's screen size. False when there is no camera.
bool collectScene(Engine& engine, const Camera* camera, SceneDesc& out);

class RenderSystem : public Subsystem {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}

  // Creates the renderer in the current GL context, with `worker` to upload pictures and make
  // the first frame's targets for `drawable` (see Renderer::init). False with a message on
  // failure.
  bool initGl(const RenderSettings& settings, std::string* error, std::future<RendererPictures>* pictures = nullptr,
              std::unique_ptr<GlWorker> worker = nullptr, glm::ivec2 drawable = {0, 0});
  bool ready() const { return renderer_ != nullptr; }
  Renderer& renderer() { return *renderer_; }

  // Draws one frame into the offscreen target of `width` x `height` pixels: 3D, UI, then the
  // immediate GUI (the engine's OnGUI callbacks run inside, as they draw). Does not present.
  // beforeDrawing runs once the frame is laid out (its UI built) and its scene sent to the
  // driver, before it draws anything into the window.
  void render(int width, int height, const std::function<void()>& beforeDrawing = {});
  // Releases GL objects while the context is still current. After a lost context (a browser's
  // WebGL), the same: every GL call is then a no-op, and the ids go.
  void shutdownGl() { renderer_.reset(); }
  // A new renderer with the settings of initGl, every GL object made again (shaders, meshes,
  // textures, the sprite and font atlases, targets), in a context that replaced a lost one.
  // False with a message on failure.
  bool rebuildGl(std::string* error);

  // The frame time of the last render() call on the CPU side, seconds (for the benchmark).
  const SceneDesc& lastScene() const { return scene_; }

 private:
  Engine& engine_;
  std::unique_ptr<Renderer> renderer_;
  RenderSettings settings_;  // initGl's
  SceneDesc scene_;
  Batch2D batch_;
};

}  // namespace tt
