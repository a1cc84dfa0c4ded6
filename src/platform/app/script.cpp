#include "platform/app/script.h"

#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#ifdef TT_HAVE_INPUT
#include "platform/render/camera.h"
#endif
#ifdef TT_HAVE_UI
#include "platform/ui/actions.h"
#include "platform/ui/button.h"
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

Json refJson(Object* o) {
  if (!o) return nullptr;
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().path() + ":" + (c->type() ? c->type()->name : "?");
  return "?";
}

Json toJson(const FieldValue& v) {
  struct Visitor {
    Json operator()(int64_t x) const { return x; }
    Json operator()(double x) const { return x; }
    Json operator()(bool x) const { return x; }
    Json operator()(const std::string& x) const { return x; }
    Json operator()(const Vec2& x) const { return {x.x, x.y}; }
    Json operator()(const Vec3& x) const { return {x.x, x.y, x.z}; }
    Json operator()(const Color& x) const { return {x.r, x.g, x.b, x.a}; }
    Json operator()(Object* o) const { return refJson(o); }
  };
  return std::visit(Visitor{}, v);
}

// ---- dump queries: Type.field[.field...], a list entry as field[i] ----

struct Segment {
  std::string name;
  bool indexed = false;
  size_t index = 0;
};

bool splitQuery(const std::string& q, std::vector<Segment>& out, std::string& why) {
  out.clear();
  std::istringstream in(q);
  std::string part;
  while (std::getline(in, part, '.')) {
    Segment s;
    if (const size_t b = part.find('['); b != std::string::npos) {
      const std::string digits = part.substr(b + 1, part.size() - b - 2);
      if (part.back() != ']' || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
          digits.size() > 6) {
        why = "\"" + q + "\": \"" + part + "\" is not field[INDEX]";
        return false;
      }
      s.indexed = true;
      s.index = std::stoul(digits);
      part.resize(b);
    }
    if (part.empty()) {
      why = "\"" + q + "\" is not Component.field[.field...]";
      return false;
    }
    s.name = part;
    out.push_back(std::move(s));
  }
  if (out.size() < 2 || q.back() == '.') {
    why = "\"" + q + "\" is not Component.field[.field...]";
    return false;
  }
  return true;
}

bool isObjectProperty(const std::string& n) {
  return n == "active" || n == "name" || n == "tag" || n == "position";
}

std::string prefix(const std::vector<Segment>& segs, size_t k) {
  std::string p;
  for (size_t i = 0; i < k; ++i) {
    if (i) p += ".";
    p += segs[i].name;
    if (segs[i].indexed) p += "[" + std::to_string(segs[i].index) + "]";
  }
  return p;
}

// Walks the names through the registry before the run, so a misspelt step is caught at once.
// Past a reference to a component type the registry does not know, the run checks the rest.
bool checkQuery(const std::vector<Segment>& segs, std::string& why) {
  const ComponentType* type = Registry::global().find(segs[0].name);
  if (!type) {
    why = "no component type \"" + segs[0].name + "\"";
    return false;
  }
  if (segs[0].indexed) {
    why = "\"" + prefix(segs, 1) + "\": a component type takes no [INDEX]";
    return false;
  }
  enum class On { Component, Object, Value } on = On::Component;
  for (size_t k = 1; k < segs.size(); ++k) {
    const Segment& s = segs[k];
    const std::string here = prefix(segs, k);
    switch (on) {
      case On::Value:
        why = "\"" + here + "\" is a value; it has no \"" + s.name + "\"";
        return false;
      case On::Object:
        if (s.indexed) {
          why = "\"" + prefix(segs, k + 1) + "\": only a list field takes [INDEX]";
          return false;
        }
        if (isObjectProperty(s.name)) {
          on = On::Value;
        } else if ((type = Registry::global().find(s.name))) {
          on = On::Component;
        } else {
          why = "\"" + here + "\" is an object: it has active, name, tag, position or a component by type name, not \"" + s.name + "\"";
          return false;
        }
        break;
      case On::Component: {
        const FieldDesc* f = type->field(s.name);
        if (!f) {
          if (isObjectProperty(s.name) && !s.indexed) {
            on = On::Value;
            break;
          }
          why = type->name + " has no field \"" + s.name + "\"";
          return false;
        }
        if (s.indexed && !f->list) {
          why = "\"" + prefix(segs, k + 1) + "\": " + type->name + "." + s.name + " is not a list";
          return false;
        }
        if (f->kind == FieldKind::Object || f->kind == FieldKind::Prefab) {
          on = On::Object;
        } else if (f->kind == FieldKind::Component) {
          type = Registry::global().of(f->refType);
          if (!type) return true;  // a base type (Collider...): the run looks at what it holds
        } else {
          on = On::Value;
        }
        break;
      }
    }
  }
  return true;
}

bool walk(Object* o, const std::vector<Segment>& segs, size_t k, Json& out, std::string& why);

bool walkValue(const FieldValue& v, const std::vector<Segment>& segs, size_t k, Json& out, std::string& why) {
  if (auto* o = std::get_if<Object*>(&v)) return walk(*o, segs, k, out, why);
  if (k < segs.size()) {
    why = "\"" + prefix(segs, k) + "\" is a value; it has no \"" + segs[k].name + "\"";
    return false;
  }
  out = toJson(v);
  return true;
}

bool walk(Object* o, const std::vector<Segment>& segs, size_t k, Json& out, std::string& why) {
  if (k == segs.size() || !o) {
    out = refJson(o);  // an empty reference reads null, whatever follows it
    return true;
  }
  const Segment& s = segs[k];
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    if (s.name == "active") out = g->activeSelf();
    else if (s.name == "name") out = g->name;
    else if (s.name == "tag") out = g->tag;
    else if (s.name == "position") {
      const Vec3 p = g->transform().position();
      out = {p.x, p.y, p.z};
    } else {
      return walk(g->getComponentByTypeName(s.name), segs, k + 1, out, why);
    }
    if (k + 1 < segs.size()) return walkValue(FieldValue{0.0}, segs, k + 1, out, why);
    return true;
  }
  auto* c = dynamic_cast<Component*>(o);
  const FieldDesc* f = c && c->type() ? c->type()->field(s.name) : nullptr;
  if (!f) {
    if (c && isObjectProperty(s.name) && !s.indexed) return walk(&c->gameObject(), segs, k, out, why);
    why = (c && c->type() ? c->type()->name : std::string("that component")) + " has no field \"" + s.name + "\"";
    return false;
  }
  if (!f->list) return walkValue(f->get(*c, 0), segs, k + 1, out, why);
  const size_t n = f->size(*c);
  if (s.indexed) {
    if (s.index >= n) {
      why = "\"" + prefix(segs, k + 1) + "\": " + c->type()->name + "." + f->name + " has " + std::to_string(n) + " entries";
      return false;
    }
    return walkValue(f->get(*c, s.index), segs, k + 1, out, why);
  }
  out = Json::array();
  for (size_t i = 0; i < n; ++i) {
    Json e;
    if (!walkValue(f->get(*c, i), segs, k + 1, e, why)) return false;
    out.push_back(std::move(e));
  }
  return true;
}

// The first live, active component of a registered type.
Component* firstOf(Engine& engine, const ComponentType* type) {
  Component* found = nullptr;
  engine.forEach<Component>([&](Component& c) {
    if (!found && c.type() == type) found = &c;
  });
  return found;
}

bool queryJson(Engine& engine, const std::string& query, Json& out, std::string& why) {
  std::vector<Segment> segs;
  if (!splitQuery(query, segs, why)) return false;
  const ComponentType* type = Registry::global().find(segs[0].name);
  if (!type) {
    why = "no component type \"" + segs[0].name + "\"";
    return false;
  }
  Component* c = firstOf(engine, type);
  if (!c) {
    out = nullptr;  // no such component in the scene right now
    return true;
  }
  return walk(c, segs, 1, out, why);
}

// "Text" in double quotes with \" and \\; false when it is not one whole quoted text.
bool unquote(const std::string& s, std::string& out) {
  if (s.size() < 2 || s.front() != '"') return false;
  out.clear();
  for (size_t i = 1; i < s.size(); ++i) {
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

bool ScriptPlayer::add(const std::string& line, std::string& error) {
  if (!parseLine(line, error, true)) return false;
  written_.push_back(line);
  return true;
}

bool ScriptPlayer::parseLine(std::string line, std::string& error, bool added) {
  const int lineNo = ++lines_;
  const std::string& name = name_;
  // A file's lines come in time order; a line added while playing goes among the lines still
  // to come, after those of its own time, but never before what has been played.
  const double last = added ? (next_ > 0 ? events_[next_ - 1].time : 0.0) : events_.empty() ? 0.0 : events_.back().time;
  {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string timeText, verb;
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
      if (used != timeText.size() || !std::isfinite(e.time) || e.time < 0) throw 0;
    } catch (...) {
      return bad("\"" + timeText + "\" is not a time in seconds");
    }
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
        e.target = xs + tail;
        while (std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
        if (e.target.front() == '/' || e.target.back() == '/' || e.target.find("//") != std::string::npos)
          return bad(verb + " \"" + e.target + "\": an object path has a name between each '/'");
      }
    } else if (verb == "key") {
      std::string k;
      ls >> k;
      if (k != "escape") return bad("key takes escape (the back key)");
      e.verb = ScriptEvent::Verb::Key;
    } else if (verb == "click") {
      e.verb = ScriptEvent::Verb::Click;
      rest = true;
      std::getline(ls >> std::ws, e.target);
      while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
      if (e.target.empty()) return bad("click takes the path of a button, \"LABEL\" or Type.Operation");
#ifdef TT_HAVE_UI
      CallText call;
      std::string why;
      if (e.target[0] == '"') {
        e.clickBy = ScriptEvent::ClickBy::Label;
        std::string label;
        if (!unquote(e.target, label)) return bad("click \"LABEL\": the label needs its closing quote, and nothing after it");
        e.target = label;
      } else if (e.target.find('/') == std::string::npos && splitCall(e.target, call, why)) {
        e.clickBy = ScriptEvent::ClickBy::Call;
        ActionArg arg;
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
      if (!splitQuery(e.target, segs, why) || segs.size() != 2 || segs[0].indexed || segs[1].indexed) return bad("slide takes Type.field VALUE");
      const ComponentType* type = Registry::global().find(segs[0].name);
      if (!type) return bad("no component type \"" + segs[0].name + "\"");
      const FieldDesc* f = type->field(segs[1].name);
      if (!f) return bad(type->name + " has no field \"" + segs[1].name + "\"");
      const ComponentType* held = f->kind == FieldKind::Component ? Registry::global().of(f->refType) : nullptr;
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
        if (f != "scene") {
          std::vector<Segment> segs;
          std::string why;
          if (f.find('.') == std::string::npos)
            return bad("dump takes Component.field names or scene, not \"" + f + "\"");
          if (!splitQuery(f, segs, why) || !checkQuery(segs, why)) return bad("dump " + why);
        }
        e.fields.push_back(f);
      }
      if (e.fields.empty()) return bad("dump takes at least one field");
    } else if (verb == "quit") {
      e.verb = ScriptEvent::Verb::Quit;
    } else {
      return bad("unknown verb \"" + verb + "\" (press, drag, release, key, click, slide, dump, quit)");
    }
    std::string extra;
    if (!rest && (ls >> extra)) return bad("unexpected \"" + extra + "\" at the end of the line");
    if (added) {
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
  if (runError_.empty()) runError_ = name_ + ":" + std::to_string(e.line) + ": " + message;
}

void ScriptPlayer::note(const ScriptEvent& e, const std::string& message) {
  (notes ? *notes : std::cerr) << "tintoss: " << name_ << ":" << e.line << ": " << message << "\n";
}

// The one active object at the path. Paths are names from the root, so objects may share one
// (a spawned copy, a leg of a table): an inactive one is passed over, several active ones are
// an error, as a click on several buttons is.
GameObject* ScriptPlayer::aimedAt(const ScriptEvent& e, Engine& engine) {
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
  if (!(p.z > 0)) {
    fail(e, atSpot ? "spot: the throw spot is behind the camera" : "\"" + e.target + "\" is behind the camera");
    return false;
  }
  if (p.x < 0 || p.y < 0 || p.x > engine.screenSize.x || p.y > engine.screenSize.y) {
    fail(e, atSpot ? "spot: the throw spot is not on the screen" : "\"" + e.target + "\" is not on the screen");
    return false;
  }
  screen = Vec2(p.x, p.y);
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
    if (e.clickBy == ScriptEvent::ClickBy::Call) splitCall(e.target, want, why);
    std::vector<Selectable*> found;
    engine.forEach<Selectable>([&](Selectable& w) {
      if (!tappable(&w)) return;
      bool match = false;
      if (e.clickBy == ScriptEvent::ClickBy::Label) {
        for (Text* t : w.gameObject().getComponentsInChildren<Text>())
          if (t->isActiveAndEnabled() && t->text == e.target) match = true;
      } else {
        for (const std::string& op : w.operations()) {
          CallText have;
          if (splitCall(op, have, why) && sameCall(want, have)) match = true;
        }
      }
      if (match) found.push_back(&w);
    });
    const bool byLabel = e.clickBy == ScriptEvent::ClickBy::Label;
    if (found.empty()) return fail(e, "no active button " + (byLabel ? "reads \"" + e.target + "\"" : "is bound to " + e.target));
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
  const size_t dot = e.target.find('.');
  const ComponentType* type = Registry::global().find(e.target.substr(0, dot));
  Component* holder = type ? firstOf(engine, type) : nullptr;
  if (!holder) return fail(e, "no " + e.target.substr(0, dot) + " in the scene");
  const FieldDesc* f = type->field(e.target.substr(dot + 1));
  FieldValue v = f->get(*holder, 0);
  auto* o = std::get_if<Object*>(&v);
  Slider* s = nullptr;
  if (o && *o) {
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
  if (writer) {
    std::string error;
    if (!writer(now, engine, *this, error)) runError_ = error;
  }
  const Vec2 screen = engine.screenSize;
  bool pressed = false;
  Vec2 pressAt{0, 0};
  double pointerEventAt = -1;  // script time of the newest press or release applied now
  const double end = now + std::max(0.0, span);
  auto pointerVerb = [](const ScriptEvent& e) {
    return e.verb == ScriptEvent::Verb::Press || e.verb == ScriptEvent::Verb::Drag ||
           e.verb == ScriptEvent::Verb::Release;
  };
  while (next_ < events_.size() && runError_.empty() &&
         events_[next_].time <= (pointerVerb(events_[next_]) ? end : now) + 1e-9) {
    const ScriptEvent& e = events_[next_++];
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
        pointer_ = at;
        drivesPointer_ = true;
        break;
      case ScriptEvent::Verb::Release:
        pointer_ = at;
        held_ = false;
        pointerEventAt = e.time;
        drivesPointer_ = true;
        break;
      case ScriptEvent::Verb::Key:
        raw.keysTapped.push_back(e.key);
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
        engine.quitRequested = true;
        break;
    }
  }
  // Until the script presses, drags or releases, the pointer is the player's own: a script of
  // dumps can watch a game that someone plays by hand (the browser test's touch throw).
  if (!drivesPointer_) return;
  raw.pointerPresent = true;
  raw.pointer = pointer_;
  raw.pointerHeld = held_;
  // Pressed and let go within one frame (a long frame, a quick tap): a tap, as a device says.
  if (pressed && !held_) raw.pointerTapped = true;
  if (pressed) {
    raw.pressPointKnown = true;
    raw.pressPoint = pressAt;
  }
  // Dated from the end of the frame's span, as a device dates what it reports: the throw is
  // timed from the event's own moment, so a script plays the same at every frame step.
  if (pointerEventAt >= 0) raw.pointerEventAge = std::max(0.0, end - pointerEventAt);
}

void ScriptPlayer::dump(const ScriptEvent& e, double now, Engine& engine) {
  nlohmann::ordered_json line;
  line["t"] = std::round(now * 1e6) / 1e6;
  for (const std::string& f : e.fields) {
    if (f == "scene") {
      Json bodies = Json::array();
      const ComponentType* rb = Registry::global().find("Rigidbody");
#ifdef TT_HAVE_INPUT
      const Camera* cam = Camera::main();
#endif
      engine.forEach<Component>([&](Component& c) {
        if (!rb || c.type() != rb) return;
        const Vec3 p = c.transform().position();
        // Where press PATH would put the pointer, in the viewport coordinates press X Y takes.
        Json screen = nullptr;
#ifdef TT_HAVE_INPUT
        if (cam)
          if (const Vec3 v = cam->worldToViewportPoint(p); v.z > 0) screen = {v.x, v.y};
#endif
        bodies.push_back({{"path", c.gameObject().path()}, {"position", {p.x, p.y, p.z}}, {"screen", screen}});
      });
      line["scene"] = bodies;
      continue;
    }
    Json v;
    std::string err;
    if (!queryJson(engine, f, v, err)) return fail(e, "dump " + err);
    line[f] = v;
  }
  (out ? *out : std::cout) << line.dump() << "\n";
  (out ? *out : std::cout).flush();
}

}  // namespace tt
