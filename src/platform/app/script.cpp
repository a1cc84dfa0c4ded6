/*
 * Turns lines of text into events sorted by time and plays them into the raw input of each frame.
 * parse() and add() both go through parseLine(), which refuses a malformed line before its event
 * is stored; what depends on the scene is looked up when the event plays. apply() walks events_
 * from next_, and the pointer, keys and stick it sets stay as they are from frame to frame, while
 * clicks, slides and dumps act on the engine at once. A failure while playing is kept in
 * runError_, which stops the walk.
 */
#include "platform/app/script.h"

#include "platform/app/script_query.h"

#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#ifdef TT_HAVE_INPUT
#include "platform/render/camera.h"
#endif
#ifdef TT_HAVE_UI
#include "platform/ui/actions.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#endif

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tt {

namespace {

using Json = nlohmann::json;
using script_query::Segment;
using script_query::checkQuery;
using script_query::firstOf;
using script_query::queryJson;
using script_query::splitQuery;

// "Text" in double quotes with \" and \\; false when it is not one whole quoted text.
bool unquote(const std::string& s, std::string& out) {
  if (s.size() < 2 || s.front() != '"') return false;
  out.clear();
  for (size_t i = 1; i < s.size(); ++i) {
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // text: "a\"b" gives a"b. A backslash that comes last is added itself, and the text then
    // counts as unclosed.
    if (s[i] == '\\' && i + 1 < s.size()) out += s[++i];
    else if (s[i] == '"') return i + 1 == s.size();
    else out += s[i];
  }
  return false;
}

}  // namespace

bool ScriptPlayer::load(const std::string& path, std::string& error) {
  std::string text;
  if (!readTextFile(path, text)) {
    error = path + ": cannot open the script";
    return false;
  }
  return parse(text, path, error);
}

// Stops at the first bad line with its message in error; the events of the lines before it stay in
// events_, so a caller has to heed the result.
bool ScriptPlayer::parse(const std::string& text, const std::string& name, std::string& error) {
  name_ = name;
  events_.clear();
  next_ = 0;
  lines_ = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!parseLine(line, error)) return false;
  return true;
}

// A refused line is not recorded in written_, but it still uses up a line number, as parseLine()
// counts before it reads.
bool ScriptPlayer::add(const std::string& line, std::string& error) {
  if (!parseLine(line, error, true)) return false;
  written_.push_back(line);
  return true;
}

bool ScriptPlayer::parseLine(std::string line, std::string& error, bool added) {
  // Counted before anything can return, so blank lines and comments count too and the numbers in
  // messages match the lines of the file.
  const int lineNo = ++lines_;
  const std::string& name = name_;
  // A file's lines come in time order; a line added while playing goes among the lines still
  // to come, after those of its own time, but never before what has been played.
  const double last = added ? (next_ > 0 ? events_[next_ - 1].time : 0.0) : events_.empty() ? 0.0 : events_.back().time;
  {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string timeText, verb;
    // A blank line or a comment is a success that adds no event.
    if (!(ls >> timeText) || timeText[0] == '#') return true;
    auto bad = [&](const std::string& m) {
      error = name + ":" + std::to_string(lineNo) + ": " + m;
      return false;
    };
    ScriptEvent e;
    e.line = lineNo;
    try {
      size_t used = 0;
      e.time = std::stod(timeText, &used);
      // stod stops quietly at the first character it cannot use, so "1.5s" would pass as 1.5
      // without the length test, and it accepts "inf" and "nan", hence isfinite. The throw joins
      // stod's own exceptions in the one message below.
      if (used != timeText.size() || !std::isfinite(e.time) || e.time < 0) throw 0;
    } catch (...) {
      return bad("\"" + timeText + "\" is not a time in seconds");
    }
    // Equal times are allowed and play in the order they were given. For an added line the bound
    // is the last event played: after one at 2.0, a line for 1.9 is refused even if later events
    // are still waiting.
    if (e.time < last) return bad("events must come in time order");
    if (!(ls >> verb)) return bad("missing verb after the time");
    bool rest = false;  // the verb read the rest of the line
    if (verb == "press" || verb == "drag" || verb == "release") {
      e.verb = verb == "press" ? ScriptEvent::Verb::Press
               : verb == "drag" ? ScriptEvent::Verb::Drag
                                : ScriptEvent::Verb::Release;
      const std::string takes = verb + " takes X Y in viewport coordinates, spot or the path of an object";
      std::string xs, ys;
      if (!(ls >> xs)) return bad(takes);
      // A first word that reads as a number starts X Y; anything else is a path to the end of
      // the line (object names have spaces: "Can Table 1 1.2").
      auto number = [](const std::string& t, float& v) {
        // stof throws both on text that is no number and on one out of range; here either means
        // "not a number", which for the first word makes it the start of a path.
        try {
          size_t used = 0;
          v = std::stof(t, &used);
          return used == t.size() && std::isfinite(v);
        } catch (...) {
          return false;
        }
      };
      if (xs == "spot") {
        e.aim = ScriptEvent::Aim::Spot;
        e.point = Vec2(0, 0);
        // An optional offset from the spot, in viewport units: "release spot 0 0.08".
        std::string dx, dy;
        if (ls >> dx) {
          // The offset is kept in point and stays a fraction of the screen until aim() adds it to
          // the spot's position, so it can be negative, unlike the X Y of the next branch.
          if (!(ls >> dy) || !number(dx, e.point.x) || !number(dy, e.point.y) || std::fabs(e.point.x) > 1 ||
              std::fabs(e.point.y) > 1)
            return bad(verb + " spot takes nothing or an offset DX DY in viewport units (-1 to 1)");
        }
      } else if (number(xs, e.point.x)) {
        if (!(ls >> ys) || !number(ys, e.point.y)) return bad(takes);
        if (e.point.x < 0 || e.point.x > 1 || e.point.y < 0 || e.point.y > 1)
          return bad("viewport coordinates run from 0 to 1");
      } else {
        e.aim = ScriptEvent::Aim::Object;
        rest = true;
        std::string tail;
        std::getline(ls, tail);
        // The tail still begins with the space that ended the first word, so joining the two
        // restores the name as written, inner spaces included. The first word has at least one
        // character that is not a space, which ends the trimming below before back() could meet an
        // empty string.
        e.target = xs + tail;
        while (std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
        // Refuses "/Room", "Room/" and "Room//Can" while the script is read, as aimedAt() compares
        // whole paths and would report them as missing objects in the middle of a run.
        if (e.target.front() == '/' || e.target.back() == '/' || e.target.find("//") != std::string::npos)
          return bad(verb + " \"" + e.target + "\": an object path has a name between each '/'");
      }
    } else if (verb == "key" || verb == "pad") {
      static const std::vector<std::pair<std::string, Key>> kKeys = {
          {"escape", Key::Escape}, {"enter", Key::Enter}, {"space", Key::Space}, {"tab", Key::Tab},
          {"shift", Key::Shift},   {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},
          {"down", Key::Down},     {"w", Key::W},         {"s", Key::S},         {"plus", Key::Plus},
          {"minus", Key::Minus},   {"f11", Key::F11}};
      // B and Start are the back key, as the desktop backend reports them.
      static const std::vector<std::pair<std::string, Key>> kPad = {
          {"a", Key::PadA},        {"b", Key::Escape},      {"start", Key::Escape},
          {"x", Key::PadX},        {"y", Key::PadY},        {"up", Key::PadUp},
          {"down", Key::PadDown},  {"left", Key::PadLeft},  {"right", Key::PadRight},
          {"lb", Key::PadLeftShoulder}, {"rb", Key::PadRightShoulder},
          {"lt", Key::PadLeftTrigger},  {"rt", Key::PadRightTrigger}};
      const auto& names = verb == "key" ? kKeys : kPad;
      std::string k, how;
      ls >> k;
      std::string list;
      // The names in the error message come from the table itself, so a key added to the table is
      // both accepted and listed.
      for (auto& [n, key] : names) list += (list.empty() ? "" : ", ") + n;
      // Tested before the table lookup because stick takes two numbers and has no Key; "key stick"
      // falls through to the lookup and is refused there.
      if (verb == "pad" && k == "stick") {
        e.verb = ScriptEvent::Verb::Stick;
        std::string xs, ys;
        auto number = [](const std::string& t, float& v) {
          try {
            size_t used = 0;
            v = std::stof(t, &used);
            return used == t.size() && std::isfinite(v);
          } catch (...) {
            return false;
          }
        };
        if (!(ls >> xs >> ys) || !number(xs, e.point.x) || !number(ys, e.point.y) || std::fabs(e.point.x) > 1 ||
            std::fabs(e.point.y) > 1)
          return bad("pad stick takes X Y, each from -1 to 1");
      } else {
        // With no word after the verb k is empty and matches no entry, so a bare "key" gets the
        // same message without the "not" part.
        auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == k; });
        if (it == names.end())
          return bad(verb + " takes " + (verb == "pad" ? "stick X Y or a button: " : "a key: ") + list +
                     (k.empty() ? "" : " (not \"" + k + "\")"));
        e.verb = ScriptEvent::Verb::Key;
        e.key = it->second;
        // Without a third word keyHow keeps the event's default, the tap named in the message
        // below.
        if (ls >> how) {
          if (how == "down") e.keyHow = ScriptEvent::KeyHow::Down;
          else if (how == "up") e.keyHow = ScriptEvent::KeyHow::Up;
          else return bad(verb + " " + k + " takes nothing (a tap), down or up, not \"" + how + "\"");
        }
      }
    } else if (verb == "click") {
      e.verb = ScriptEvent::Verb::Click;
      rest = true;
      // Reads to the end of the line, as paths and labels may hold spaces; std::ws drops the
      // spaces before the first word and the loop below those after the last.
      std::getline(ls >> std::ws, e.target);
      while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
      if (e.target.empty()) return bad("click takes the path of a button, \"LABEL\" or Type.Operation");
#ifdef TT_HAVE_UI
      // Decides how click() will look for the widget: a leading quote means a label, a text
      // without '/' that splitCall() accepts means a call, and the rest is left as a path. A '('
      // without any '/' can hardly be a path, so it is reported with the reason splitCall() gave
      // rather than looked up as an object.
      CallText call;
      std::string why;
      if (e.target[0] == '"') {
        e.clickBy = ScriptEvent::ClickBy::Label;
        std::string label;
        if (!unquote(e.target, label)) return bad("click \"LABEL\": the label needs its closing quote, and nothing after it");
        // From here on the target is the bare label, without quotes or escapes, as click()
        // compares it with the text on the widget.
        e.target = label;
      } else if (e.target.find('/') == std::string::npos && splitCall(e.target, call, why)) {
        e.clickBy = ScriptEvent::ClickBy::Call;
        ActionArg arg;
        // The argument is checked when the action is registered; a call with an unknown name
        // passes here and fails in click() if no widget is bound to it.
        if (const Action* a = Actions::global().find(call.name); a && !parseArg(a->arg, call, arg, why))
          return bad(why);
      } else if (e.target.find('(') != std::string::npos && e.target.find('/') == std::string::npos) {
        return bad(why);  // meant as a call, but not one
      }
#else
      if (e.target[0] == '"') return bad("this build has no buttons to click");
#endif
    } else if (verb == "slide") {
      e.verb = ScriptEvent::Verb::Slide;
      std::string v, extra;
      if (!(ls >> e.target >> v)) return bad("slide takes Type.field VALUE");
      std::vector<Segment> segs;
      std::string why;
      // Exactly a type and a field, neither with an index: slide() splits the target at its first
      // dot and reads element 0 of the field.
      if (!splitQuery(e.target, segs, why) || segs.size() != 2 || segs[0].indexed || segs[1].indexed) return bad("slide takes Type.field VALUE");
      const ComponentType* type = Registry::global().find(segs[0].name);
      if (!type) return bad("no component type \"" + segs[0].name + "\"");
      const FieldDesc* f = type->field(segs[1].name);
      if (!f) return bad(type->name + " has no field \"" + segs[1].name + "\"");
      const ComponentType* held = f->kind == FieldKind::Component ? Registry::global().of(f->refType) : nullptr;
      // A Component field states its type, so one that refers to something other than a Slider is
      // refused now. An Object field may hold anything, and slide() looks at what it holds when
      // the event plays.
      if (f->list || segs[1].indexed || !(f->kind == FieldKind::Object || (held && held->name == "Slider")))
        return bad(e.target + " does not hold a slider");
      try {
        size_t used = 0;
        e.value = std::stof(v, &used);
        if (used != v.size() || !std::isfinite(e.value)) throw 0;
      } catch (...) {
        return bad("slide " + e.target + ": \"" + v + "\" is not a number");
      }
    } else if (verb == "dump") {
      e.verb = ScriptEvent::Verb::Dump;
      rest = true;
      std::string f;
      while (ls >> f) {
        // The words scene and focus have no dot and are handled by name in dump(); the other
        // fields are checked as queries here, so a misspelt one is found before the run starts.
        if (f != "scene" && f != "focus") {
          std::vector<Segment> segs;
          std::string why;
          if (f.find('.') == std::string::npos)
            return bad("dump takes Component.field names, scene or focus, not \"" + f + "\"");
          if (!splitQuery(f, segs, why) || !checkQuery(segs, why)) return bad("dump " + why);
        }
        e.fields.push_back(f);
      }
      if (e.fields.empty()) return bad("dump takes at least one field");
    } else if (verb == "quit") {
      e.verb = ScriptEvent::Verb::Quit;
    } else {
      return bad("unknown verb \"" + verb + "\" (press, drag, release, key, pad, click, slide, dump, quit)");
    }
    std::string extra;
    // Catches leftovers such as "5 quit now". Verbs that read to the end of the line set rest and
    // skip this.
    if (!rest && (ls >> extra)) return bad("unexpected \"" + extra + "\" at the end of the line");
    if (added) {
      // The search starts at next_, so the new event cannot land among those already played. It
      // stops at the first later time: with 1, 2, 2 and 3 still waiting, a new 2 goes just before
      // the 3, behind its equals.
      auto at = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), e.time,
                                 [](double t, const ScriptEvent& x) { return t < x.time; });
      events_.insert(at, std::move(e));
    } else {
      events_.push_back(std::move(e));
    }
  }
  return true;
}

void ScriptPlayer::fail(const ScriptEvent& e, const std::string& message) {
  // Keeps the first failure, the one that stopped the script, so a later call cannot hide the
  // cause.
  if (runError_.empty()) runError_ = name_ + ":" + std::to_string(e.line) + ": " + message;
}

// Reports something worth knowing without setting runError_, so the script plays on; fail() is for
// what must end it.
void ScriptPlayer::note(const ScriptEvent& e, const std::string& message) {
  (notes ? *notes : std::cerr) << "tintoss: " << name_ << ":" << e.line << ": " << message << "\n";
}

// The one active object at the path. Paths are names from the root, so objects may share one
// (a spawned copy, a leg of a table): an inactive one is passed over, several active ones are
// an error, as a click on several buttons is.
GameObject* ScriptPlayer::aimedAt(const ScriptEvent& e, Engine& engine) {
  // The last name is compared first, so path() is asked of the few objects that share it and not
  // of the whole scene.
  const size_t slash = e.target.rfind('/');
  const std::string leaf = slash == std::string::npos ? e.target : e.target.substr(slash + 1);
  std::vector<GameObject*> found;
  bool inactive = false;
  for (const auto& o : engine.objects()) {
    if (o->isTemplate() || o->destroyRequested() || o->name != leaf || o->path() != e.target) continue;
    if (o->activeInHierarchy()) found.push_back(o.get());
    else inactive = true;
  }
  if (found.size() == 1) return found[0];
  if (found.empty()) fail(e, inactive ? "\"" + e.target + "\" is not active" : "no object at \"" + e.target + "\"");
  else fail(e, std::to_string(found.size()) + " active objects at \"" + e.target + "\"");
  return nullptr;
}

// Finds the screen position, in pixels, for an event aimed at the spot or at an object. When it
// returns false it has called fail() with the reason and left screen untouched.
bool ScriptPlayer::aim(const ScriptEvent& e, Engine& engine, Vec2& screen) {
#ifdef TT_HAVE_INPUT
  const bool atSpot = e.aim == ScriptEvent::Aim::Spot;
  GameObject* where = nullptr;
  if (atSpot) {
    // By name: the platform knows no game header.
    const ComponentType* type = Registry::global().find("GameManager");
    Component* gm = type ? firstOf(engine, type) : nullptr;
    if (!gm) {
      fail(e, "spot: no GameManager in the scene");
      return false;
    }
    const FieldDesc* f = type->field("spawnPos");
    // A missing field, a list, a field of another kind and an empty reference all leave where
    // null, and so end in the one error below.
    FieldValue v = f && !f->list ? f->get(*gm, 0) : FieldValue{};
    auto* o = std::get_if<Object*>(&v);
    where = o ? dynamic_cast<GameObject*>(*o) : nullptr;
    if (!where) {
      fail(e, "spot: GameManager.spawnPos names no object");
      return false;
    }
  } else if (!(where = aimedAt(e, engine))) {
    return false;
  }
  Camera* cam = Camera::main();
  if (!cam) {
    fail(e, atSpot ? "spot: the scene has no camera" : "\"" + e.target + "\": the scene has no camera");
    return false;
  }
  const Vec3 p = cam->worldToScreenPoint(where->transform().position());
  // Written as a negation so that a depth that is not a number is refused too; p.z <= 0 would let
  // it through.
  if (!(p.z > 0)) {
    fail(e, atSpot ? "spot: the throw spot is behind the camera" : "\"" + e.target + "\" is behind the camera");
    return false;
  }
  // Tests the object's own position, not its outline: an object partly in view is refused when
  // that point lies outside. The edges themselves count as on the screen.
  if (p.x < 0 || p.y < 0 || p.x > engine.screenSize.x || p.y > engine.screenSize.y) {
    fail(e, atSpot ? "spot: the throw spot is not on the screen" : "\"" + e.target + "\" is not on the screen");
    return false;
  }
  screen = Vec2(p.x, p.y);
  // Added after the bounds test, so an offset may carry the pointer past the edge. On a 1280 by
  // 720 screen, "spot 0 0.08" moves it by 57.6 pixels in y.
  if (atSpot) screen += e.point * engine.screenSize;  // the offset asked for, if any
#ifdef TT_HAVE_UI
  // A player pressing there would touch the screen element instead; say so, press anyway.
  if (e.verb == ScriptEvent::Verb::Press)
    if (auto* ui = engine.findSubsystem<UISystem>())
      if (Graphic* g = ui->raycast(screen))
        note(e, (atSpot ? "spot: the throw spot" : "\"" + e.target + "\"") + " is under " + g->gameObject().path() +
                    ", which takes the press");
#endif
  return true;
#else
  (void)engine;
  (void)screen;
  fail(e, e.aim == ScriptEvent::Aim::Spot ? "spot: this build has no camera" : "\"" + e.target + "\": this build has no camera");
  return false;
#endif
}

// Whichever way the widget is named, it must come down to a single button or toggle, which is then
// tapped directly: the pointer's position and held state are not touched.
void ScriptPlayer::click(const ScriptEvent& e, Engine& engine) {
#ifdef TT_HAVE_UI
  // Buttons and toggles take taps; a slider's depends on where it lands (see slide).
  auto tappable = [](Selectable* s) { return dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s); };
  Selectable* widget = nullptr;
  if (e.clickBy == ScriptEvent::ClickBy::Path) {
    GameObject* o = engine.findByPath(e.target);
    if (!o) return fail(e, "no object at \"" + e.target + "\"");
    widget = o->getComponent<Selectable>();
    if (!widget || !tappable(widget)) return fail(e, "\"" + e.target + "\" is not a button or toggle");
  } else {
    CallText want;
    std::string why;
    // The result is not tested because parseLine() chose Call after splitCall() had accepted this
    // same text.
    if (e.clickBy == ScriptEvent::ClickBy::Call) splitCall(e.target, want, why);
    std::vector<Selectable*> found;
    engine.forEach<Selectable>([&](Selectable& w) {
      if (!tappable(&w)) return;
      // A flag rather than a push inside the loops: a button with two matching texts or operations
      // must be counted once, or it would be reported as several buttons.
      bool match = false;
      if (e.clickBy == ScriptEvent::ClickBy::Label) {
        for (Text* t : w.gameObject().getComponentsInChildren<Text>())
          if (t->isActiveAndEnabled() && t->text == e.target) match = true;
      } else {
        // Both sides are split and compared as calls rather than as strings; an operation that
        // does not split is passed over.
        for (const std::string& op : w.operations()) {
          CallText have;
          if (splitCall(op, have, why) && sameCall(want, have)) match = true;
        }
      }
      if (match) found.push_back(&w);
    });
    const bool byLabel = e.clickBy == ScriptEvent::ClickBy::Label;
    if (found.empty()) return fail(e, "no active button " + (byLabel ? "reads \"" + e.target + "\"" : "is bound to " + e.target));
    // Taking the first of several would make the script depend on the order of the objects, so
    // their paths are listed for the writer to choose from.
    if (found.size() > 1) {
      std::string list;
      for (Selectable* w : found) list += (list.empty() ? "" : ", ") + w->gameObject().path();
      return fail(e, std::to_string(found.size()) + " active buttons " +
                         (byLabel ? "read \"" + e.target + "\"" : "are bound to " + e.target) + ": " + list);
    }
    widget = found[0];
  }
  // A widget that does not take presses right now ignores the tap, as it would a finger.
  if (!widget->tap()) note(e, "\"" + widget->gameObject().path() + "\" did not take the click");
#else
  (void)engine;
  fail(e, "this build has no buttons to click");
#endif
}

void ScriptPlayer::slide(const ScriptEvent& e, Engine& engine) {
#ifdef TT_HAVE_UI
  // parseLine() has already resolved the type and the field by name, which is why f is used
  // without a test. Whether the scene has such a component, and what its field holds, is known
  // only now.
  const size_t dot = e.target.find('.');
  const ComponentType* type = Registry::global().find(e.target.substr(0, dot));
  Component* holder = type ? firstOf(engine, type) : nullptr;
  if (!holder) return fail(e, "no " + e.target.substr(0, dot) + " in the scene");
  const FieldDesc* f = type->field(e.target.substr(dot + 1));
  FieldValue v = f->get(*holder, 0);
  auto* o = std::get_if<Object*>(&v);
  Slider* s = nullptr;
  if (o && *o) {
    // The field may refer to the slider itself or to the object that carries it; both are
    // accepted.
    s = dynamic_cast<Slider*>(*o);
    if (auto* g = dynamic_cast<GameObject*>(*o); g && !s) s = g->getComponent<Slider>();
  }
  if (!s) return fail(e, e.target + " holds no slider");
  // What a drag to that value does: clamped and rounded as the slider keeps its values, the
  // change event when it changed; a slider that takes no presses stays where it is.
  if (!s->accepts()) return note(e, "\"" + s->gameObject().path() + "\" did not take the slide");
  s->setValue(e.value);
#else
  (void)engine;
  fail(e, "this build has no sliders");
#endif
}

void ScriptPlayer::apply(double now, double span, RawInput& raw, Engine& engine) {
  // The writer goes first, so lines it adds for this moment play in this same frame, and its calls
  // to add() come while no reference into events_ is in use.
  if (writer) {
    std::string error;
    if (!writer(now, engine, *this, error)) runError_ = error;
  }
  const Vec2 screen = engine.screenSize;
  bool pressed = false;
  Vec2 pressAt{0, 0};
  // Script times start at 0, so -1 means none. With now 1.00 and span 0.10, a press at 1.04 is
  // reported with an age of 0.06.
  double pointerEventAt = -1;  // script time of the newest press or release applied now
  const double end = now + std::max(0.0, span);
  auto pointerVerb = [](const ScriptEvent& e) {
    return e.verb == ScriptEvent::Verb::Press || e.verb == ScriptEvent::Verb::Drag ||
           e.verb == ScriptEvent::Verb::Release;
  };
  while (next_ < events_.size() && runError_.empty() &&
         events_[next_].time <= (pointerVerb(events_[next_]) ? end : now) + 1e-9) {
    // Refers into events_, which an insertion may move in memory, so nothing called from this loop
    // may add lines. next_ advances first, and an event that fails is not tried again.
    const ScriptEvent& e = events_[next_++];
    // Right for a plain X Y; for the other aims point is an offset or unused, and aim() replaces
    // this value.
    Vec2 at = e.point * screen;
    if (pointerVerb(e) && e.aim != ScriptEvent::Aim::Point && !aim(e, engine, at))
      break;
    switch (e.verb) {
      case ScriptEvent::Verb::Press:
        held_ = true;
        pointer_ = at;
        pressed = true;  // where it touched down, even if a drag moves it on in this frame
        pressAt = at;
        pointerEventAt = e.time;
        drivesPointer_ = true;
        break;
      case ScriptEvent::Verb::Drag:
        // Moves the pointer without touching held_ or the event's age: a drag with no press before
        // it is a hover.
        pointer_ = at;
        drivesPointer_ = true;
        break;
      case ScriptEvent::Verb::Release:
        pointer_ = at;
        held_ = false;
        pointerEventAt = e.time;
        drivesPointer_ = true;
        break;
      case ScriptEvent::Verb::Key: {
        auto held = std::find(keysHeld_.begin(), keysHeld_.end(), e.key);
        // A second down for a held key is ignored, so keysHeld_ has no duplicates and one up is
        // enough to let go.
        if (e.keyHow == ScriptEvent::KeyHow::Down && held == keysHeld_.end()) keysHeld_.push_back(e.key);
        // A tap lets go as well: after "key w down", a plain "key w" ends the hold.
        if (e.keyHow != ScriptEvent::KeyHow::Down && held != keysHeld_.end()) keysHeld_.erase(held);
        // Let go, or pressed and let go: down and up since the last frame, as a device reports it.
        if (e.keyHow != ScriptEvent::KeyHow::Down) raw.keysTapped.push_back(e.key);
        break;
      }
      case ScriptEvent::Verb::Stick:
        stick_ = e.point;
        drivesStick_ = true;
        break;
      case ScriptEvent::Verb::Click:
        click(e, engine);
        break;
      case ScriptEvent::Verb::Slide:
        slide(e, engine);
        break;
      case ScriptEvent::Verb::Dump:
        dump(e, now, engine);
        break;
      case ScriptEvent::Verb::Quit:
        // Events due in this same frame still play after it, as the loop goes on; a dump at the
        // same time as the quit is written.
        engine.quitRequested = true;
        break;
    }
  }
  // Added to what the devices report, without doubling a key that both hold.
  for (Key k : keysHeld_)
    if (std::find(raw.keysHeld.begin(), raw.keysHeld.end(), k) == raw.keysHeld.end()) raw.keysHeld.push_back(k);
  // Once a script has moved the stick it replaces the device's value in each later frame, until
  // another stick line changes it; "pad stick 0 0" centres it but does not hand it back.
  if (drivesStick_) raw.padStick = stick_;
  // Until the script presses, drags or releases, the pointer is the player's own: a script of
  // dumps can watch a game that someone plays by hand (the browser test's touch throw).
  if (!drivesPointer_) return;
  raw.pointerPresent = true;
  raw.pointer = pointer_;
  raw.pointerHeld = held_;
  // Pressed and let go within one frame (a long frame, a quick tap): a tap, as a device says.
  if (pressed && !held_) raw.pointerTapped = true;
  // Of several presses in one frame the last one's position is reported, and it may differ from
  // raw.pointer when a drag or release followed.
  if (pressed) {
    raw.pressPointKnown = true;
    raw.pressPoint = pressAt;
  }
  // Dated from the end of the frame's span, as a device dates what it reports: the throw is
  // timed from the event's own moment, so a script plays the same at every frame step.
  if (pointerEventAt >= 0) raw.pointerEventAge = std::max(0.0, end - pointerEventAt);
}

void ScriptPlayer::dump(const ScriptEvent& e, double now, Engine& engine) {
  // Ordered, so the keys come out as the line names them, after t. The line is printed once every
  // field has been read: a query that fails prints nothing of it.
  nlohmann::ordered_json line;
  // Rounded to microseconds, so that 0.30000000000000004 is written as 0.3.
  line["t"] = std::round(now * 1e6) / 1e6;
  for (const std::string& f : e.fields) {
    if (f == "focus") {
      // Stays null when no focus ring is showing, so the key is present either way.
      Json path = nullptr;
#ifdef TT_HAVE_UI
      if (auto* nav = engine.findSubsystem<FocusNavigator>(); nav && nav->ringVisible())
        path = nav->focused()->gameObject().path();
#endif
      line["focus"] = path;
      continue;
    }
    if (f == "scene") {
      Json bodies = Json::array();
      // Looked up by name; when no such type is registered the list is written empty rather than
      // failing the script.
      const ComponentType* rb = Registry::global().find("Rigidbody");
#ifdef TT_HAVE_INPUT
      const Camera* cam = Camera::main();
#endif
      engine.forEach<Component>([&](Component& c) {
        // Compares the exact type, so a component of another type derived from it is not listed.
        if (!rb || c.type() != rb) return;
        const Vec3 p = c.transform().position();
        // Where press PATH would put the pointer, in the viewport coordinates press X Y takes.
        Json screen = nullptr;
#ifdef TT_HAVE_INPUT
        if (cam)
          if (const Vec3 v = cam->worldToViewportPoint(p); v.z > 0) screen = {v.x, v.y};
#endif
        // The JSON library reads braces whose items are all pairs starting with a string as an
        // object, and other braces as an array, so position becomes a list of three numbers.
        bodies.push_back({{"path", c.gameObject().path()}, {"position", {p.x, p.y, p.z}}, {"screen", screen}});
      });
      line["scene"] = bodies;
      continue;
    }
    Json v;
    std::string err;
    if (!queryJson(engine, f, v, err)) return fail(e, "dump " + err);
    // Keyed by the query as written; naming it twice overwrites the first value and leaves one
    // key.
    line[f] = v;
  }
  (out ? *out : std::cout) << line.dump() << "\n";
  (out ? *out : std::cout).flush();
}

}  // namespace tt
