#include "platform/app/sdl_present.h"

#include "platform/app/library_pages.h"
#include "platform/render/renderer.h"

#if !defined(__EMSCRIPTEN__) && defined(TT_HAVE_X11) && __has_include(<epoxy/glx.h>)
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <X11/Xlib.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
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

bool currentWindowSize(int& width, int& height) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, drawable, &root, &x, &y, &w, &h, &border, &depth) || w == 0 || h == 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

namespace {

bool threadsSafe = false;  // XInitThreads was called

class GlxWorker final : public GlWorker {
 public:
  GlxWorker(Display* display, GLXFBConfig config, GLXContext share)
      : thread_([this, display, config, share] { serve(display, config, share); }) {}
  ~GlxWorker() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  std::future<bool> run(std::function<void()> job) override {
    Job j{std::move(job), {}};
    std::future<bool> done = j.done.get_future();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(j));
    }
    wake_.notify_one();
    return done;
  }

 private:
  struct Job {
    std::function<void()> work;
    std::promise<bool> done;
  };
  void serve(Display* display, GLXFBConfig config, GLXContext share) {
    const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 3,
                              GLX_CONTEXT_PROFILE_MASK_ARB, GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    // A 3.3 core context needs no window to be current: it only makes textures.
    GLXContext context = glXCreateContextAttribsARB(display, config, share, True, attributes);
    const bool ready = context && glXMakeContextCurrent(display, None, None, context);
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      if (ready) {
        job.work();
        // Finished, not only sent: the window's context reads it next.
        glFinish();
      }
      job.done.set_value(ready);
    }
    if (ready) glXMakeContextCurrent(display, None, None, nullptr);
    if (context) glXDestroyContext(display, context);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<GlWorker> startGlxWorker() {
  Display* display = glXGetCurrentDisplay();
  GLXContext context = glXGetCurrentContext();
  if (!threadsSafe || !display || !context) return nullptr;
  const int screen = DefaultScreen(display);
  if (!epoxy_has_glx_extension(display, screen, "GLX_ARB_create_context") ||
      !epoxy_has_glx_extension(display, screen, "GLX_ARB_create_context_profile"))
    return nullptr;
  // The configuration the window's context was made with.
  int id = 0;
  if (glXQueryContext(display, context, GLX_FBCONFIG_ID, &id) != Success) return nullptr;
  const int wanted[] = {GLX_FBCONFIG_ID, id, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, screen, wanted, &count);
  if (!configs || count < 1) {
    if (configs) XFree(configs);
    return nullptr;
  }
  GLXFBConfig config = configs[0];
  XFree(configs);
  return std::make_unique<GlxWorker>(display, config, context);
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
  threadsSafe = true;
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
bool currentWindowSize(int&, int&) { return false; }
std::unique_ptr<GlWorker> startGlxWorker() { return nullptr; }
struct GlDriverPreload::State {};
GlDriverPreload::GlDriverPreload() = default;
GlDriverPreload::~GlDriverPreload() = default;
void GlDriverPreload::start() {}
void GlDriverPreload::finish() {}

}  // namespace tt

#endif
