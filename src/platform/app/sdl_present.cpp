#include "platform/app/sdl_present.h"

#if !defined(__EMSCRIPTEN__) && __has_include(<epoxy/glx.h>)
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstring>
#include <string_view>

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

}  // namespace tt

#else

namespace tt {

bool canPresentByCopy() { return false; }
void presentByCopy(int, int, int, int) {}

}  // namespace tt

#endif
