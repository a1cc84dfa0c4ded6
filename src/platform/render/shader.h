#pragma once
// A GL program built from one vertex and one fragment source written in the common subset of
// GLSL 330 core and GLSL ES 300: the version line (and ES precision defaults) is prepended at
// load, so the same files run on Android later.
#include "platform/render/gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace tt {

enum class GlslDialect { Core330, Es300 };

// The source as the driver gets it: version line, precision defaults for ES, then the body.
std::string shaderSource(std::string_view body, GlslDialect dialect, bool fragment);

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links (or loads the program this driver linked from the same sources at an
  // earlier start, see shader.cpp); on failure returns false and fills `log` with the driver's
  // messages prefixed by `name`.
  bool build(const std::string& name, std::string_view vertex, std::string_view fragment, GlslDialect dialect,
             std::string* log);
  void use() const { glUseProgram(program_); }
  GLuint id() const { return program_; }
  // Location of a uniform, cached; -1 (ignored by glUniform*) when the driver optimised it out.
  GLint uniform(const char* name);

 private:
  void adopt(GLuint prog);
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace tt
