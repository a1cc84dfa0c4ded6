#include "platform/app/script.h"

#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tt {

namespace {

nlohmann::json toJson(const FieldValue& v) {
  struct Visitor {
    nlohmann::json operator()(int64_t x) const { return x; }
    nlohmann::json operator()(double x) const { return x; }
    nlohmann::json operator()(bool x) const { return x; }
    nlohmann::json operator()(const std::string& x) const { return x; }
    nlohmann::json operator()(const Vec2& x) const { return {x.x, x.y}; }
    nlohmann::json operator()(const Vec3& x) const { return {x.x, x.y, x.z}; }
    nlohmann::json operator()(const Color& x) const { return {x.r, x.g, x.b, x.a}; }
    nlohmann::json operator()(Object* o) const {
      if (!o) return nullptr;
      if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
      if (auto* c = dynamic_cast<Component*>(o))
        return c->gameObject().path() + ":" + (c->type() ? c->type()->name : "?");
      return "?";
    }
  };
  return std::visit(Visitor{}, v);
}

bool fieldJson(Engine& engine, const std::string& query, nlohmann::json& out, std::string& error) {
  const size_t dot = query.find('.');
  if (dot == std::string::npos) {
    error = "\"" + query + "\" is not Component.field";
    return false;
  }
  const std::string typeName = query.substr(0, dot), fieldName = query.substr(dot + 1);
  const ComponentType* type = Registry::global().find(typeName);
  if (!type) {
    error = "no component type \"" + typeName + "\"";
    return false;
  }
  const FieldDesc* f = type->field(fieldName);
  if (!f) {
    error = typeName + " has no field \"" + fieldName + "\"";
    return false;
  }
  Component* found = nullptr;
  engine.forEach<Component>([&](Component& c) {
    if (!found && c.type() == type) found = &c;
  });
  if (!found) {
    out = nullptr;  // no such component in the scene right now
    return true;
  }
  if (f->list) {
    out = nlohmann::json::array();
    for (size_t i = 0; i < f->size(*found); ++i) out.push_back(toJson(f->get(*found, i)));
  } else {
    out = toJson(f->get(*found, 0));
  }
  return true;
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
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  double last = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string timeText, verb;
    if (!(ls >> timeText) || timeText[0] == '#') continue;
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
    last = e.time;
    if (!(ls >> verb)) return bad("missing verb after the time");
    if (verb == "press" || verb == "drag" || verb == "release") {
      e.verb = verb == "press" ? ScriptEvent::Verb::Press
               : verb == "drag" ? ScriptEvent::Verb::Drag
                                : ScriptEvent::Verb::Release;
      std::string xs, ys;
      if (!(ls >> xs >> ys)) return bad(verb + " takes X Y in viewport coordinates");
      try {
        size_t ux = 0, uy = 0;
        e.point = Vec2(std::stof(xs, &ux), std::stof(ys, &uy));
        if (ux != xs.size() || uy != ys.size() || !std::isfinite(e.point.x) || !std::isfinite(e.point.y)) throw 0;
      } catch (...) {
        return bad(verb + " takes X Y in viewport coordinates");
      }
      if (e.point.x < 0 || e.point.x > 1 || e.point.y < 0 || e.point.y > 1)
        return bad("viewport coordinates run from 0 to 1");
    } else if (verb == "key") {
      std::string k;
      ls >> k;
      if (k != "escape") return bad("key takes escape (the back key)");
      e.verb = ScriptEvent::Verb::Key;
    } else if (verb == "click") {
      e.verb = ScriptEvent::Verb::Click;
      std::getline(ls >> std::ws, e.path);
      if (e.path.empty()) return bad("click takes the path of a button object");
    } else if (verb == "dump") {
      e.verb = ScriptEvent::Verb::Dump;
      std::string f;
      while (ls >> f) {
        if (f != "scene" && f.find('.') == std::string::npos)
          return bad("dump takes Component.field names or scene, not \"" + f + "\"");
        e.fields.push_back(f);
      }
      if (e.fields.empty()) return bad("dump takes at least one field");
    } else if (verb == "quit") {
      e.verb = ScriptEvent::Verb::Quit;
    } else {
      return bad("unknown verb \"" + verb + "\" (press, drag, release, key, click, dump, quit)");
    }
    std::string extra;
    if (e.verb != ScriptEvent::Verb::Click && e.verb != ScriptEvent::Verb::Dump && (ls >> extra))
      return bad("unexpected \"" + extra + "\" at the end of the line");
    events_.push_back(std::move(e));
  }
  return true;
}

void ScriptPlayer::apply(double now, RawInput& raw, Engine& engine) {
  const Vec2 screen = engine.screenSize;
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9 && runError_.empty()) {
    const ScriptEvent& e = events_[next_++];
    switch (e.verb) {
      case ScriptEvent::Verb::Press:
        held_ = true;
        pointer_ = e.point * screen;
        break;
      case ScriptEvent::Verb::Drag:
        pointer_ = e.point * screen;
        break;
      case ScriptEvent::Verb::Release:
        pointer_ = e.point * screen;
        held_ = false;
        break;
      case ScriptEvent::Verb::Key:
        raw.keysTapped.push_back(e.key);
        break;
      case ScriptEvent::Verb::Click: {
        GameObject* o = engine.findByPath(e.path);
        std::string err;
        if (!o) {
          runError_ = name_ + ":" + std::to_string(e.line) + ": no object at \"" + e.path + "\"";
        } else if (!click || !click(*o, err)) {
          runError_ = name_ + ":" + std::to_string(e.line) + ": " + (err.empty() ? "cannot click \"" + e.path + "\"" : err);
        }
        break;
      }
      case ScriptEvent::Verb::Dump:
        dump(e, now, engine);
        break;
      case ScriptEvent::Verb::Quit:
        engine.quitRequested = true;
        break;
    }
  }
  raw.pointerPresent = true;
  raw.pointer = pointer_;
  raw.pointerHeld = held_;
}

void ScriptPlayer::dump(const ScriptEvent& e, double now, Engine& engine) {
  nlohmann::ordered_json line;
  line["t"] = std::round(now * 1e6) / 1e6;
  for (const std::string& f : e.fields) {
    if (f == "scene") {
      nlohmann::json bodies = nlohmann::json::array();
      const ComponentType* rb = Registry::global().find("Rigidbody");
      engine.forEach<Component>([&](Component& c) {
        if (!rb || c.type() != rb) return;
        const Vec3 p = c.transform().position();
        bodies.push_back({{"path", c.gameObject().path()}, {"position", {p.x, p.y, p.z}}});
      });
      line["scene"] = bodies;
      continue;
    }
    nlohmann::json v;
    std::string err;
    if (!fieldJson(engine, f, v, err)) {
      runError_ = name_ + ":" + std::to_string(e.line) + ": " + err;
      return;
    }
    line[f] = v;
  }
  (out ? *out : std::cout) << line.dump() << "\n";
  (out ? *out : std::cout).flush();
}

}  // namespace tt
