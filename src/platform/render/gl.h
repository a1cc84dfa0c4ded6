#pragma once
// GL entry points, for the renderer's files only (nothing outside platform/render includes GL):
// libepoxy's for GL 3.3 core on the desktop, Emscripten's GLES 3.0 in the browser.
#ifdef __EMSCRIPTEN__
// The browser build: WebGL 2 through Emscripten's GLES 3.0 entry points, linked directly.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>  // GL_TEXTURE_MAX_ANISOTROPY_EXT

#include <cstring>

// libepoxy's extension query, for the few places that ask.
inline bool epoxy_has_gl_extension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}
#else
#include <epoxy/gl.h>
#endif
