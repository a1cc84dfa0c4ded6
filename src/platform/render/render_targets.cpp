#include "platform/render/render_targets.h"

#include <cassert>

namespace tt {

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

void RenderTargets::makeStorage(Storage& t) const {
  if (!mode_.windowIsFrame) t.frameColor = colorTexture(t.width, t.height);
  t.sceneColor = colorTexture(t.width, t.height);
  glGenRenderbuffers(1, &t.sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
}

void RenderTargets::startFirst(GlWorker& worker, int w, int h) {
  made_ = std::make_shared<Storage>();
  made_->width = w;
  made_->height = h;
  madeDone_ = worker.run([this, t = made_] { makeStorage(*t); });
}

RenderTargets::Storage RenderTargets::takeMade(int w, int h) {
  Storage t;
  if (!madeDone_.valid()) return t;
  if (madeDone_.get()) {
    if (made_->width == w && made_->height == h) {
      t = *made_;
    } else {
      if (made_->frameColor) glDeleteTextures(1, &made_->frameColor);
      glDeleteTextures(1, &made_->sceneColor);
      glDeleteRenderbuffers(1, &made_->sceneDepth);
    }
  }
  made_.reset();
  return t;
}

bool RenderTargets::fit(int w, int h) {
  if (w == width_ && h == height_ && sceneFbo()) return false;
  make(w, h);
  return true;
}

void RenderTargets::make(int w, int h) {
  destroy();
  width_ = w;
  height_ = h;
  // Drawing to the window, frame holds the smoothed scene to reuse. A window that keeps its
  // picture is that copy itself (and a lost one is smoothed into again from the scene), so
  // there the frame has no target of its own: 4 bytes a pixel less, and less to clear at start.
  if (!mode_.samples && mode_.smoothed) {
    Storage t = takeMade(w, h);
    if (!t.sceneColor) {
      t.width = w;
      t.height = h;
      makeStorage(t);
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
  if (!mode_.windowIsFrame) {
    frameColor_ = colorTexture(w, h);
    frameFbo_ = framebufferInto(frameColor_);
  }
  if (!mode_.samples) {
    glGenRenderbuffers(1, &frameDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
  } else {
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mode_.samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, mode_.samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && "multisampled target");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::destroy() {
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

void RenderTargets::release() {
  takeMade(0, 0);
  destroy();
  width_ = height_ = 0;
}

}  // namespace tt
