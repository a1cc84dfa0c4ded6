#include "platform/render/shader.h"

#include "platform/render/picture_cache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tt {

std::string shaderSource(std::string_view body, GlslDialect dialect, bool fragment) {
  std::string s;
  if (dialect == GlslDialect::Core330) {
    s = "#version 330 core\n";
  } else {
    s = "#version 300 es\n";
    // ES has no default float precision in fragment shaders; shadow samplers need one too.
    s += fragment ? "precision highp float;\nprecision highp sampler2DShadow;\n" : "precision highp float;\n";
  }
  s += body;
  return s;
}

namespace {

GLuint compile(GLenum type, const std::string& src, const std::string& name, std::string* log) {
  GLuint sh = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(sh, 1, &p, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(sh, len, nullptr, buf.data());
    if (log) *log = name + (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + buf.data();
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}

// Programs the driver linked at an earlier start are kept in the user's cache folder in its
// own binary form. Loading one skips the compiler altogether: the first compile of a run sets
// up the driver's GLSL compiler with its built-in functions (about 6 ms of the first frame's
// wait with the software driver, and 8 MB), even when the driver finds the shader itself in its
// own cache. The files are per driver build (its name and version), and the driver checks each
// binary it is given (its build and a checksum) on top of the cache file's own checks: one it
// refuses is compiled from source and written again. A driver that cannot hand its programs
// back, or has no cache of its own, offers no binary format, and everything is compiled.
#ifndef __EMSCRIPTEN__
constexpr std::string_view kProgramKind = "programs";
#endif

// The driver's build, 0 when its programs cannot be kept; `formats` gets the binary formats
// it takes.
uint64_t driverBuild(std::vector<GLint>& formats) {
#ifdef __EMSCRIPTEN__
  (void)formats;
  return 0;  // WebGL has no program binaries
#else
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  if (count <= 0) return 0;
  formats.assign(static_cast<size_t>(count), 0);
  glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  std::string id;
  for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
    const GLubyte* s = glGetString(e);
    id += s ? reinterpret_cast<const char*>(s) : "?";
    id += '\n';
  }
  return pictures::hashBytes(id.data(), id.size());
#endif
}

std::string programKey(const std::string& vertex, const std::string& fragment) {
  uint64_t h = pictures::hashBytes(vertex.data(), vertex.size());
  h = pictures::hashBytes(fragment.data(), fragment.size(), h ^ vertex.size());
  char key[32];
  std::snprintf(key, sizeof key, "program-%016llx", static_cast<unsigned long long>(h));
  return key;
}

bool linked(GLuint prog) {
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  return ok != 0;
}

// The program kept under `key`, or 0.
GLuint loadProgram(const std::string& key, uint64_t build, const std::vector<GLint>& formats) {
#ifdef __EMSCRIPTEN__
  (void)key, (void)build, (void)formats;
  return 0;
#else
  std::vector<uint8_t> payload;
  if (!build || !pictures::readCached(key, build, payload, kProgramKind)) return 0;
  pictures::Reader r(payload);
  const GLenum format = r.u32();
  const std::string binary = r.text();
  if (!r.atEnd() || binary.empty()) return 0;
  // A format the driver does not take would be a GL error, not a refused binary.
  if (std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) == formats.end()) return 0;
  GLuint prog = glCreateProgram();
  glProgramBinary(prog, format, binary.data(), static_cast<GLsizei>(binary.size()));
  if (linked(prog)) return prog;
  glDeleteProgram(prog);
  return 0;
#endif
}

void keepProgram(GLuint prog, const std::string& key, uint64_t build) {
#ifdef __EMSCRIPTEN__
  (void)prog, (void)key, (void)build;
#else
  if (!build) return;
  GLint length = 0;
  glGetProgramiv(prog, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::string binary(static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(prog, length, &written, &format, binary.data());
  if (written <= 0 || written > length) return;
  binary.resize(static_cast<size_t>(written));
  pictures::Writer w;
  w.u32(format);
  w.text(binary);
  pictures::writeCached(key, build, w.out, kProgramKind);
#endif
}

}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::build(const std::string& name, std::string_view vertex, std::string_view fragment, GlslDialect dialect,
                   std::string* log) {
  const std::string vertexSource = shaderSource(vertex, dialect, false);
  const std::string fragmentSource = shaderSource(fragment, dialect, true);
  std::vector<GLint> formats;
  const uint64_t build = pictures::cacheFolder().empty() ? 0 : driverBuild(formats);
  const std::string key = build ? programKey(vertexSource, fragmentSource) : std::string();
  if (GLuint kept = loadProgram(key, build, formats)) {
    adopt(kept);
    return true;
  }
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, log);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, log);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
#ifndef __EMSCRIPTEN__
  if (build) glProgramParameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(prog);
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!linked(prog)) {
    GLint len = 0;
    glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(prog, len, nullptr, buf.data());
    if (log) *log = name + " (link): " + buf.data();
    glDeleteProgram(prog);
    return false;
  }
  keepProgram(prog, key, build);
  adopt(prog);
  return true;
}

void Shader::adopt(GLuint prog) {
  if (program_) glDeleteProgram(program_);
  program_ = prog;
  locations_.clear();
}

GLint Shader::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace tt
