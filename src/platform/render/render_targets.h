#pragma once
// What the scene is drawn into and the frame is put together in, sized to the drawable:
//   multisampled   msaa (colour and depth renderbuffers), resolved into frame
//   smoothed       scene (colour texture and depth), smoothed into frame or into the window
//   neither        frame, with a depth buffer
// Drawing to a window that keeps its picture, the window is the frame: no frame target.
#include "platform/render/gl.h"
#include "platform/render/texture_stream.h"

#include <future>
#include <memory>

namespace tt {

class RenderTargets {
 public:
  struct Mode {
    int samples = 0;          // multisampled above 0
    bool smoothed = true;     // the scene goes through the edge smoothing
    bool windowIsFrame = false;  // the window keeps its picture and is the frame's target
  };
  RenderTargets() = default;
  ~RenderTargets() { release(); }
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  void init(const Mode& mode) { mode_ = mode; }
  // The first frame's targets, made on `worker` while the renderer starts (smoothed, w x h).
  void startFirst(GlWorker& worker, int w, int h);
  // Makes the targets w x h unless they are; true when they were made (they hold nothing).
  bool fit(int w, int h);
  // Deletes them, with the worker's if it made some (its jobs finished).
  void release();

  int width() const { return width_; }
  int height() const { return height_; }
  // What the scene draws into.
  GLuint sceneFbo() const { return mode_.samples ? msaaFbo_ : mode_.smoothed ? sceneFbo_ : frameFbo_; }
  GLuint frameFbo() const { return frameFbo_; }
  GLuint msaaFbo() const { return msaaFbo_; }
  GLuint sceneColor() const { return sceneColor_; }  // the scene before smoothing

 private:
  // What the scene's targets draw into: textures and a depth buffer, which contexts share
  // (their framebuffers they do not). The first frame's are made on the worker.
  struct Storage {
    int width = 0, height = 0;
    GLuint frameColor = 0, sceneColor = 0, sceneDepth = 0;
  };
  void makeStorage(Storage& t) const;
  // The worker's targets if they are w x h (empty if not, or none); others it made go.
  Storage takeMade(int w, int h);
  void make(int w, int h);
  void destroy();

  Mode mode_;
  std::shared_ptr<Storage> made_;
  std::future<bool> madeDone_;
  int width_ = 0, height_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
};

}  // namespace tt
