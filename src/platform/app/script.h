#pragma once
// The input script, the game's replay format (tests, the level solver, bug reports). One event a
// line, `TIME VERB ARGS`, TIME in seconds of real time since the first scene started:
//   0.50 press 0.5 0.2      viewport coordinates 0..1 from the bottom-left
//   0.60 drag 0.52 0.35
//   0.70 release 0.52 0.35
//   1.00 key escape
//   2.00 click Canvas/PausePanel/Resume    press the UI button at that object path
//   3.00 dump GameManager.Score playerHealth.remainingBall    one JSON line on stdout
//   3.00 dump scene         path and world position of every active rigid body
//   9.00 quit
// Blank lines and lines starting with # are ignored. Events apply at the first frame whose time
// reaches them, in file order; with a fixed --dt a script replays identically.
#include "platform/core/engine.h"
#include "platform/input/raw_input.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tt {

struct ScriptEvent {
  double time = 0;
  enum class Verb { Press, Drag, Release, Key, Click, Dump, Quit } verb = Verb::Quit;
  Vec2 point{0, 0};
  Key key = Key::Escape;
  std::string path;
  std::vector<std::string> fields;
  int line = 0;
};

class ScriptPlayer {
 public:
  // Parses the whole file first; false with "FILE:LINE: message" on a bad line.
  bool load(const std::string& path, std::string& error);
  bool parse(const std::string& text, const std::string& name, std::string& error);

  // Applies the events due at `now` (seconds since the first scene started) to `raw` and the
  // engine. A problem that only shows at run time (a click on a path that is not a button)
  // stops the run with `error` set.
  void apply(double now, RawInput& raw, Engine& engine);
  bool finished() const { return next_ >= events_.size(); }
  bool failed() const { return !runError_.empty(); }
  const std::string& runError() const { return runError_; }

  // Presses a UI button; the executable fills it (the UI library sits above this one).
  std::function<bool(GameObject& button, std::string& error)> click;
  std::ostream* out = nullptr;  // where dumps go (stdout by default)

 private:
  void dump(const ScriptEvent& e, double now, Engine& engine);
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::string name_;
  std::string runError_;
  bool held_ = false;
  Vec2 pointer_{0, 0};
};

}  // namespace tt
