#include "platform/render/shader.h"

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

}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::build(const std::string& name, std::string_view vertex, std::string_view fragment, GlslDialect dialect,
                   std::string* log) {
  GLuint vs = compile(GL_VERTEX_SHADER, shaderSource(vertex, dialect, false), name, log);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, shaderSource(fragment, dialect, true), name, log);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(prog, len, nullptr, buf.data());
    if (log) *log = name + " (link): " + buf.data();
    glDeleteProgram(prog);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = prog;
  locations_.clear();
  return true;
}

GLint Shader::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace tt
