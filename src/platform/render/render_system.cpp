#include "platform/render/render_system.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/path_guide.h"
#include "platform/render/render_components.h"
#include "platform/render/ui_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tt {

bool collectScene(Engine& engine, const Camera* camera, SceneDesc& out) {
  out.items.clear();
  out.particles.clear();
  if (!camera) camera = Camera::main();
  if (!camera) return false;
  out.view = glm::translate(Mat4(1), -camera->shake) * camera->viewMatrix();
  out.projection = camera->projectionMatrix();
  out.eye = camera->transform().position() + camera->transform().rotation() * camera->shake;
  out.skyGradient = camera->skyGradient;
  out.clearColor = camera->clearColor;
  out.skyTop = camera->skyTop;
  out.skyHorizon = camera->skyBottom;
  // Below the horizon the sky darkens towards a soft ground colour.
  out.skyBottom = {camera->skyBottom.r * 0.75f, camera->skyBottom.g * 0.75f, camera->skyBottom.b * 0.72f, 1};

  out.hasLight = false;
  engine.forEach<Light>([&](Light& l) {
    if (out.hasLight) return;
    out.hasLight = true;
    out.lightDirection = l.transform().forward();
    out.lightColor = l.color;
    out.lightIntensity = l.intensity;
    out.shadows = l.shadows;
    out.shadowStrength = l.shadowStrength;
    out.ambientSky = l.ambientSky;
    out.ambientGround = l.ambientGround;
  });

  engine.forEach<MeshRenderer>([&](MeshRenderer& r) {
    DrawItem it;
    if (!r.meshKind(it.mesh)) return;
    it.model = r.transform().localToWorld();
    it.color = r.color;
    it.shininess = r.shininess;
    it.texture = r.textureInfo();
    it.tiling = r.tiling;
    it.castShadows = r.castShadows;
    out.items.push_back(it);
  });

  // Images of world canvases: flat pictures in the scene. The quad mesh is 1 m square in the xy
  // plane facing -z, which is how a world canvas faces.
  engine.forEach<Image>([&](Image& img) {
    const Canvas* canvas = Canvas::rootOf(img.gameObject());
    if (!canvas || !canvas->worldSpace || !canvas->isActiveAndEnabled() || img.color.a <= 0) return;
    const UIRect r = uiRectOf(img.gameObject());
    const Rect c = canvas->rect();
    DrawItem it;
    it.mesh = MeshKind::Quad;
    it.model = canvas->transform().localToWorld() * glm::translate(Mat4(1), Vec3(-c.width / 2, -c.height / 2, 0)) *
               r.toScreen * glm::translate(Mat4(1), Vec3(r.local.center(), 0)) *
               glm::scale(Mat4(1), Vec3(r.local.width, r.local.height, 1));
    it.color = img.color;
    it.shininess = 0.1f;
    it.texture = findTexture(img.sprite);
    it.castShadows = false;
    out.items.push_back(it);
  });

  engine.forEach<ParticleSystem>([&](ParticleSystem& ps) {
    for (auto& p : ps.particles()) out.particles.push_back({p.position, ps.sizeOf(p), p.rotation, ps.colorOf(p)});
  });
  return true;
}

bool RenderSystem::initGl(const RenderSettings& settings, std::string* error, std::future<RendererPictures>* pictures,
                          std::unique_ptr<GlWorker> worker, glm::ivec2 drawable) {
  auto r = std::make_unique<Renderer>();
  settings_ = settings;
  if (!r->init(settings, error, pictures, std::move(worker), drawable)) return false;
  renderer_ = std::move(r);
  return true;
}

bool RenderSystem::rebuildGl(std::string* error) {
  // The renderer's passes drop their GL objects and make them again.
  if (renderer_) {
    if (renderer_->rebuild(error)) return true;
    renderer_.reset();
    return false;
  }
  // The pictures and the font are read or drawn again: their first copies went once uploaded.
  auto r = std::make_unique<Renderer>();
  if (!r->init(settings_, error)) return false;
  renderer_ = std::move(r);
  return true;
}

void RenderSystem::render(int width, int height, const std::function<void()>& beforeDrawing) {
  Renderer& r = *renderer_;
  const bool scene = collectScene(engine_, nullptr, scene_);
  // The pictures the scene needs start coming before the frame's targets are made.
  if (scene) r.prepareTextures(scene_);
  r.beginFrame(width, height);
  // The shadow map goes to the driver first: it draws it while the UI is laid out.
  if (scene) r.drawShadows(scene_);
  batch_.clear();
  // Guides lie over the scene and under the UI.
  if (scene)
    if (const Camera* cam = Camera::main()) drawPathGuides(engine_, *cam, batch_);
  drawUI(engine_, r.font(), r.sprites(), batch_);
  // OnGUI runs here, while the GUI records; its boxes and labels go over everything else.
  drawGUI(GUI::record(engine_), static_cast<float>(r.height()), r.font(), batch_);
  // Where the screen keeps the last frame (a browser's canvas), the same frame again is not drawn.
  if (r.showsLastFrame(scene ? scene_ : SceneDesc{}, batch_)) {
    if (beforeDrawing) beforeDrawing();
    return;
  }
  if (scene) r.drawScene(scene_);
  if (beforeDrawing) beforeDrawing();
  r.resolve();
  r.drawBatch(batch_);
}

}  // namespace tt
