#pragma once
// The textures a scene shows and the UI's two atlases: read (or drawn) on other threads,
// uploaded on the GL worker when there is one, made when first drawn otherwise, and kept by
// name. Owns every texture it makes.
#include "platform/render/bitmap.h"
#include "platform/render/gl.h"
#include "platform/render/scene_desc.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tt {

// How pictures are read or drawn on threads of their own. The browser build has no threads:
// there they are made when the renderer asks for them.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kPictureLaunch = std::launch::deferred;
#else
inline constexpr std::launch kPictureLaunch = std::launch::async;
#endif

// A picture and its smaller copies (each half the last, down to 1 x 1 or `maxLevel`), bytes of
// one or four channels: what a texture is uploaded from.
struct MipChain {
  int width = 0, height = 0, channels = 4;
  std::vector<std::vector<uint8_t>> levels;
};
// `singleChannel` keeps the red channel only.
MipChain mipChain(Bitmap img, bool singleChannel, int maxLevel = 1000);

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

class TextureStream {
 public:
  TextureStream() = default;
  ~TextureStream() { release(); }
  TextureStream(const TextureStream&) = delete;
  TextureStream& operator=(const TextureStream&) = delete;

  // `worker` (may be null) outlives what it is given until release(); `anisotropy` as asked
  // for in the settings, capped to what the driver does.
  void init(GlWorker* worker, int anisotropy);
  // Deletes every texture (a lost context: the ids go), with what the worker made and nobody
  // used; the worker's jobs must be finished. init again to use it.
  void release();

  // Starts making the textures the scene shows that are not uploaded yet, on other threads.
  void prepare(const SceneDesc& scene);
  // The texture of that name, made now if it is not yet.
  GLuint texture(const TextureInfo& info);

  // The sprite and glyph atlases: uploaded on the worker from here (the pictures go once
  // they are), or now without one.
  void startAtlases(MipChain sprites, MipChain font);
  // Bound to texture units 0 (sprites) and 1 (glyphs), waited for (or made here) the first time.
  void bindAtlases();

 private:
  GLuint upload(const MipChain& c, bool repeat) const;
  GlWorker* worker_ = nullptr;
  float anisotropy_ = 1;
  std::unordered_map<std::string, GLuint> textures_;
  // A texture being made: read and uploaded on the worker, or read on a thread of its own and
  // uploaded here when first drawn.
  struct Coming {
    std::future<bool> uploaded;     // on the worker
    std::shared_ptr<GLuint> id;     // what the worker made
    std::future<MipChain> picture;  // without a worker
  };
  std::unordered_map<std::string, Coming> texturesComing_;
  // The atlases, made on the worker while the renderer starts; waited for before the UI is
  // first drawn.
  std::future<bool> atlasesMade_;
  std::shared_ptr<MipChain> spriteMips_, fontMips_;  // emptied once uploaded
  GLuint spriteTex_ = 0, fontTex_ = 0;
};

}  // namespace tt
