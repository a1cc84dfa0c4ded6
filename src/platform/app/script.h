#pragma once
// The input script, the game's replay format (tests, the level solver, bug reports). One event a
// line, `TIME VERB ARGS`, TIME in seconds of real time since the first scene started:
//   0.50 press 0.5 0.2      viewport coordinates 0..1 from the bottom-left
//   0.50 press spot         the screen point of the ball on the throw spot (GameManager.spawnPos
//                           seen by the main camera), whatever the level's camera
//   0.60 drag 0.52 0.35     (drag and release take `spot` too, with an optional offset in
//                           viewport units, `release spot 0 0.08`; a note goes to stderr when a
//                           screen element covers the spot and so takes the press)
//   0.70 release 0.52 0.35
//   0.70 release Can Table 1 1.2   the screen point of the active object at that path (the rest
//                           of the line), as the main camera sees it when the event applies:
//                           a bot aims at a can by name. None, several, or one behind the
//                           camera or off the screen stops the run with the script's line
//   1.00 key escape
//   2.00 click Canvas/PausePanel/Resume    a player's press on the button at that object path
//   2.00 click "Next"                      ... on the one active button whose label reads Next
//   2.00 click GameManager.NextLevel       ... on the one active button bound to that call
//   2.00 click MainMenu.SelectMode(true)       (scene bindings and named handlers code added)
//   2.50 slide GameManager.speedSlider 3.5 moves the slider held in that field, as a drag would
//   3.00 dump GameManager.Score playerHealth.player.ballCount GameManager.gameOverMenu.active
//                           one JSON line on stdout, from the first active component of the
//                           type (null when there is none); references are followed, an
//                           object has active, name, tag, position and its components by type
//                           name, a list maps the rest over its entries or takes [i]
//   3.00 dump scene         path, world position and screen point of every active rigid body
//                           (viewport coordinates as press takes them, null behind the camera)
//   9.00 quit
// Blank lines and lines starting with # are ignored. Events apply at the first frame whose time
// reaches them, in file order (a press, drag or release in the frame whose span holds it, dated
// within it); with a fixed --dt a script replays identically.
//
// A click argument in double quotes is a label; Type.Operation with an optional (ARG) and no '/'
// is a call; anything else is an object path. Clicks tap buttons and toggles (a toggle flips). One that does not
// accept presses ignores the click (a note goes to stderr); none or several matching stops the
// run with the script's line.
#include "platform/core/engine.h"
#include "platform/input/raw_input.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tt {

struct ScriptEvent {
  double time = 0;
  enum class Verb { Press, Drag, Release, Key, Click, Slide, Dump, Quit } verb = Verb::Quit;
  Vec2 point{0, 0};
  // press/drag/release: at `point`, at the throw spot, or at the object at the path `target`
  enum class Aim { Point, Spot, Object } aim = Aim::Point;
  Key key = Key::Escape;
  enum class ClickBy { Path, Label, Call } clickBy = ClickBy::Path;
  std::string target;  // click: the path, label or call; slide: Type.field; aim: the path
  float value = 0;     // slide
  std::vector<std::string> fields;  // dump queries
  int line = 0;
};

class ScriptPlayer {
 public:
  // Parses the whole file first; false with "FILE:LINE: message" on a bad line. Names of
  // component types and fields are checked against the registry, so register first.
  bool load(const std::string& path, std::string& error);
  bool parse(const std::string& text, const std::string& name, std::string& error);

  // Applies the events due at `now` (seconds since the first scene started) to `raw` and the
  // engine. A problem that only shows at run time (no button reads that label) stops the run
  // with `runError()` set.
  // `span` is the real time the coming frame will cover: a press, drag or release that falls
  // inside it applies in this frame, dated within it (RawInput::pointerEventAge), because the
  // frame's physics steps simulate exactly that span; every other event waits for a frame
  // that starts at or after its time.
  void apply(double now, RawInput& raw, Engine& engine) { apply(now, 0, raw, engine); }
  void apply(double now, double span, RawInput& raw, Engine& engine);
  bool finished() const { return next_ >= events_.size() && !writer; }

  // A player that writes its script as it plays (the solver's careful player): called at the
  // start of every apply with the script time reached; it looks at the game and adds the lines
  // it decides on, timed from then on. False with a message stops the run.
  using Writer = std::function<bool(double now, Engine& engine, ScriptPlayer& script, std::string& error)>;
  Writer writer;
  // Parses one more line and plays it in its turn, among the lines still to come; its time may
  // not come before what has been played. False with "NAME:LINE: message".
  bool add(const std::string& line, std::string& error);
  // The lines add() took, in order: the script that replays the same run.
  const std::vector<std::string>& written() const { return written_; }
  bool failed() const { return !runError_.empty(); }
  const std::string& runError() const { return runError_; }

  std::ostream* out = nullptr;  // where dumps go (stdout by default)
  std::ostream* notes = nullptr;  // where ignored presses are noted (stderr by default)

 private:
  bool parseLine(std::string line, std::string& error, bool added = false);
  void dump(const ScriptEvent& e, double now, Engine& engine);
  void click(const ScriptEvent& e, Engine& engine);
  void slide(const ScriptEvent& e, Engine& engine);
  bool aim(const ScriptEvent& e, Engine& engine, Vec2& screen);
  GameObject* aimedAt(const ScriptEvent& e, Engine& engine);
  void fail(const ScriptEvent& e, const std::string& message);
  void note(const ScriptEvent& e, const std::string& message);
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::string name_;
  int lines_ = 0;
  std::vector<std::string> written_;
  std::string runError_;
  bool held_ = false;
  Vec2 pointer_{0, 0};
  bool drivesPointer_ = false;  // a press, drag or release has been played
};

}  // namespace tt
