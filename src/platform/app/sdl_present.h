#pragma once
// Presenting a frame drawn by a software GL driver in an X11 window: the changed part of the
// back buffer is copied to the window (GLX_MESA_copy_sub_buffer) instead of swapping. The back
// buffer is then never given up, so the next frame draws there only what changed (see
// RenderSettings::windowKeepsPicture), and the copy sends the X server only those pixels,
// where a swap sends the whole window.
//
// Only for software drivers (Mesa's llvmpipe and softpipe), which swap by copying the whole
// window anyway and do not wait for the display: a GPU driver's swap is cheap and paced by it.
//
// Beside it, what else the desktop game does with GLX itself: the driver loaded early, and a
// second context that uploads pictures.

#include <memory>

namespace tt {

class GlWorker;  // renderer.h

// Whether the current GL context is a software one on GLX that can copy part of its window.
bool canPresentByCopy();
// Copies that part (pixels from the window's bottom left) of the current context's back buffer
// to its window; flushes the GL commands before it.
void presentByCopy(int x, int y, int width, int height);
// The size of the current context's window as the X server has it; false where that cannot be
// asked. SDL's own size can run ahead of it: a switch to full screen that no window manager
// carries out leaves the window as it was, and its back buffer with it.
bool currentWindowSize(int& width, int& height);

// A GlWorker (renderer.h) on a context of its own that shares the current GLX context's
// objects, on the same connection; null where the current context is not GLX's or Xlib was not
// made safe for threads (GlDriverPreload::start does that). Its context is made on its own
// thread, where an X error would end the game: for drivers known to make it (the software
// ones, see canPresentByCopy).
std::unique_ptr<GlWorker> startGlxWorker();

// Loads the X display's GL driver on a thread of its own, with a connection of its own, while
// SDL sets up its video, keyboard and window on the main thread: a software driver's libraries
// (LLVM among them) take tens of milliseconds to load and link, and SDL's context then finds
// them loaded. finish() waits for the thread and closes its connection; call it once SDL's GL
// context exists, so the driver stays loaded in between. Nothing happens off X11.
class GlDriverPreload {
 public:
  GlDriverPreload();
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;
  ~GlDriverPreload();
  void start();
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tt
