#include "platform/app/sdl_present.h"

#include "platform/app/library_pages.h"

#if !defined(__EMSCRIPTEN__) && defined(TT_HAVE_X11) && __has_include(<epoxy/glx.h>)
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace tt {

bool canPresentByCopy() {
  // GLX only on SDL's X11 driver, and only when it made the current context with GLX, not EGL.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return false;
  GLXContext context = glXGetCurrentContext();
  if (!context || static_cast<void*>(context) != SDL_GL_GetCurrentContext()) return false;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer || (!std::strstr(renderer, "llvmpipe") && !std::strstr(renderer, "softpipe"))) return false;
  Display* display = glXGetCurrentDisplay();
  int screen = 0;
  if (!display || glXQueryContext(display, context, GLX_SCREEN, &screen) != Success) return false;
  return epoxy_has_glx_extension(display, screen, "GLX_MESA_copy_sub_buffer");
}

void presentByCopy(int x, int y, int width, int height) {
  glXCopySubBufferMESA(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}

struct GlDriverPreload::State {
  std::thread thread;
  Display* display = nullptr;
};

GlDriverPreload::GlDriverPreload() = default;
GlDriverPreload::~GlDriverPreload() { finish(); }

void GlDriverPreload::start() {
  if (state_) return;
  // Where SDL will pick X11: a display to connect to and no other video driver asked for.
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!display || !*display || (driver && *driver && std::string_view(driver) != "x11")) return;
  // Two threads on two connections: Xlib's own shared state (locales, resources) takes its
  // locks. Called before any other Xlib call, as it must be.
  if (!XInitThreads()) return;
  state_ = std::make_unique<State>();
  state_->thread = std::thread([s = state_.get()] {
    const std::vector<std::uintptr_t> before = loadedLibraries();
    s->display = XOpenDisplay(nullptr);
    // The first GLX call on a display loads and starts the driver for its screen.
    if (!s->display) return;
    glXQueryExtensionsString(s->display, DefaultScreen(s->display));
    // Linking and starting a software driver reads far more of its libraries than it uses
    // again: LLVM's relocation tables (9 MB), and its static constructors spread over its 50 MB
    // of code. Those pages would stay in the game's memory, a fifth of it at the first frame.
    // Given back, what the driver uses from here on (about 20 MB of LLVM's code while it builds
    // the first frame's shaders) comes back from the file cache as it is touched.
    releaseReadOnlyPagesSince(before);
  });
}

void GlDriverPreload::finish() {
  if (!state_) return;
  state_->thread.join();
  if (state_->display) XCloseDisplay(state_->display);
  state_.reset();
}

}  // namespace tt

#else

namespace tt {

bool canPresentByCopy() { return false; }
void presentByCopy(int, int, int, int) {}
struct GlDriverPreload::State {};
GlDriverPreload::GlDriverPreload() = default;
GlDriverPreload::~GlDriverPreload() = default;
void GlDriverPreload::start() {}
void GlDriverPreload::finish() {}

}  // namespace tt

#endif
