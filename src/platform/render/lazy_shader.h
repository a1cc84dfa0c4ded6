#pragma once
// A program built the first time it is asked for: a failure is printed, and the program then
// draws nothing. For the programs a frame may never need (sparks come with the first hit).
#include "platform/core/log.h"
#include "platform/render/shader.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt {

class LazyShader {
 public:
  Shader& get(const std::string& name, std::string_view vertex, std::string_view fragment, GlslDialect dialect) {
    if (shader_) return *shader_;
    std::string log;
    if (!shader_.emplace().build(name, vertex, fragment, dialect, &log)) tt::log::warn("tintoss: %s\n", log.c_str());
    return *shader_;
  }
  // Built now; false with the driver's messages in `log`.
  bool build(const std::string& name, std::string_view vertex, std::string_view fragment, GlslDialect dialect,
             std::string* log) {
    return shader_.emplace().build(name, vertex, fragment, dialect, log);
  }
  bool built() const { return shader_.has_value(); }
  // Once built.
  Shader& shader() { return *shader_; }
  // Deletes the program (a lost context: the id goes); built again when next asked for.
  void release() { shader_.reset(); }

 private:
  std::optional<Shader> shader_;
};

}  // namespace tt
