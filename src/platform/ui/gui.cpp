#include "platform/ui/gui.h"

#include "platform/core/engine.h"

#include <utility>

namespace tt {

namespace {

// The commands of one engine's GUI pass.
class GUIRecorder : public Subsystem {
 public:
  explicit GUIRecorder(Engine&) {}
  std::vector<GUICommand> commands;
  bool recording = false;
};

// Calls outside GUI::record (an OnGUI run by engine.runGUI() alone, as a headless run does)
// draw nothing and are dropped, so nothing piles up frame after frame.
void put(GUICommand c) {
  GUIRecorder& r = Engine::current().subsystem<GUIRecorder>();
  if (r.recording) r.commands.push_back(std::move(c));
}

}  // namespace

GUIStyle GUI::boxStyle() {
  GUIStyle s;
  s.alignment = TextAnchor::UpperCenter;
  return s;
}

void GUI::box(const Rect& rect, const std::string& text) {
  put({GUICommand::Kind::Box, rect, text, boxStyle()});
}

void GUI::label(const Rect& rect, const std::string& text, const GUIStyle& style) {
  put({GUICommand::Kind::Label, rect, text, style});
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
