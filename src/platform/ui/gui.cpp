#include "platform/ui/gui.h"

#include "platform/core/engine.h"

#include <cassert>

namespace tt {

namespace {

// The commands of one engine's GUI pass.
class GUIRecorder : public Subsystem {
 public:
  explicit GUIRecorder(Engine&) {}
  std::vector<GUICommand> commands;
  bool recording = false;
};

GUIRecorder& recorder() {
  GUIRecorder& r = Engine::current().subsystem<GUIRecorder>();
  assert(r.recording && "GUI calls belong in OnGUI");
  return r;
}

}  // namespace

GUIStyle GUI::boxStyle() {
  GUIStyle s;
  s.alignment = TextAnchor::UpperCenter;
  return s;
}

void GUI::box(const Rect& rect, const std::string& text) {
  recorder().commands.push_back({GUICommand::Kind::Box, rect, text, boxStyle()});
}

void GUI::label(const Rect& rect, const std::string& text, const GUIStyle& style) {
  recorder().commands.push_back({GUICommand::Kind::Label, rect, text, style});
}

const std::vector<GUICommand>& GUI::record(Engine& engine) {
  GUIRecorder& r = engine.subsystem<GUIRecorder>();
  r.commands.clear();
  r.recording = true;
  engine.runGUI();
  r.recording = false;
  return r.commands;
}

const std::vector<GUICommand>& GUI::commands(Engine& engine) {
  return engine.subsystem<GUIRecorder>().commands;
}

}  // namespace tt
