/*
 * Builds a scene from JSON files in two passes. loadSceneFile has a Loader read the top file and,
 * in place, the files it includes, creating dormant objects and components and setting plain
 * fields at once; references are queued, as their target may come later. When reading succeeds,
 * resolve looks the queued ids up in one table shared by the whole load. The first problem stops
 * the load: fail fills the caller's DataError and the objects created so far are destroyed. Source
 * lines are noted on the way, and LoadedScene::placeOf turns them back into a file and line.
 */
#include "platform/core/scene_file.h"

#include "platform/core/json.h"
#include "platform/core/registry.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace tt {

std::string DataError::str() const {
  std::ostringstream o;
  o << file;
  if (line > 0) o << ":" << line;
  o << ":";
  if (!object.empty()) o << " object \"" << object << "\":";
  if (!field.empty()) o << " field \"" << field << "\":";
  o << " " << message;
  return o.str();
}

// Goes from the exact place to wider ones: the field as named, the whole list when an item such as
// "Stars[5]" has no entry, the object or component itself, and for a component the object it sits
// on. A default SourcePlace comes back when none of these was recorded.
SourcePlace LoadedScene::placeOf(const Object* o, const std::string& field) const {
  auto at = [&](const Object* obj, const std::string& f, SourcePlace& out) {
    auto it = places.find({obj, f});
    if (it == places.end()) return false;
    out = {files[static_cast<size_t>(it->second.first)], it->second.second};
    return true;
  };
  SourcePlace p;
  if (!field.empty()) {
    if (at(o, field, p)) return p;
    if (const size_t b = field.find('['); b != std::string::npos && at(o, field.substr(0, b), p)) return p;
  }
  if (at(o, "", p)) return p;
  if (auto* c = dynamic_cast<const Component*>(o); c && at(&c->gameObject(), "", p)) return p;
  return p;
}

// On failure out keeps its old content. Binary mode keeps the bytes as they are on disk, and an
// empty file counts as read, with empty text.
bool readTextFile(const std::string& path, std::string& out) {
  // A folder opens as a stream too, and reads as nothing.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

namespace {

constexpr int kMaxIncludeDepth = 16;

// A reference waiting for resolve. field points into the registered type's own field table, so
// that type must not be registered again while a load is running. File, line and object path are
// kept because the reader has moved on by the time an error can show.
struct PendingRef {
  Component* component;
  const FieldDesc* field;
  size_t index;
  std::string id;
  std::string file;
  int line;
  std::string objectPath;
};

// Serves one load, includes and all. Since ids_ spans the files, an id must be unique over the
// whole load, and a reference may cross from one file to another.
class Loader {
 public:
  Loader(Engine& e, DataError& err, LoadedScene& scene) : engine_(e), err_(err), scene_(scene) {}

  // Reads one file and, through readObject, whatever it includes. parent, asTemplate and pose come
  // from the include entry and are passed on to the file's objects; line is where that entry
  // stands in the including file, so a file that cannot be opened is reported where it was asked
  // for.
  bool loadFile(const std::string& path, GameObject* parent, bool asTemplate, const JsonValue* pose,
                std::vector<GameObject*>* roots, std::vector<GameObject*>* templates, int line) {
    std::error_code ec;
    // Two spellings of one path must compare equal, or a cycle written as "a.json" and
    // "x/../a.json" would not be noticed here. If the path cannot be resolved, the spelling given
    // is used.
    std::string canon = fs::weakly_canonical(path, ec).string();
    if (ec) canon = path;
    // Looks just at files still being read, so including the same file twice side by side is no
    // cycle. Any ids in it would then clash in registerId, though.
    for (auto& s : stack_)
      if (s == canon) return fail(currentFile(), line, "", "", "include cycle through \"" + path + "\"");
    // The top file counts too: with 16 files open a further one is refused, which leaves room for
    // 15 levels of includes below the top.
    if (static_cast<int>(stack_.size()) >= kMaxIncludeDepth)
      return fail(currentFile(), line, "", "", "includes nested deeper than 16 files");
    std::string text;
    if (!readTextFile(path, text)) {
      // With nothing on the stack this is the top file, so no including line exists and the path
      // itself is reported.
      if (stack_.empty()) return fail(path, 0, "", "", "cannot open the scene file");
      return fail(currentFile(), line, "", "", "cannot open included file \"" + path + "\"");
    }
    auto doc = std::make_unique<JsonValue>();
    JsonError je;
    if (!parseJson(text, *doc, je)) return fail(path, je.line, "", "", "syntax error: " + je.message);
    stack_.push_back(canon);
    scene_.files.push_back(path);
    // An include adds to docs_ while root is still in use. The reference survives the vector
    // growing because the documents are held by pointer.
    const JsonValue& root = *docs_.emplace_back(std::move(doc));
    // Remembers this file's own index, since includes append to scene_.files and the last entry
    // there soon belongs to another file.
    fileIndex_.push_back(static_cast<int>(scene_.files.size()) - 1);
    bool ok = readDocument(root, path, parent, asTemplate, pose, roots, templates);
    fileIndex_.pop_back();
    stack_.pop_back();
    return ok;
  }

  // Must run after the whole tree has been read, when ids_ is complete. Stops at the first
  // reference that names nothing or does not fit its field.
  bool resolve() {
    for (auto& r : refs_) {
      auto it = ids_.find(r.id);
      if (it == ids_.end())
        return fail(r.file, r.line, r.objectPath, fieldName(r), "no object, component or template has the id \"" + r.id + "\"");
      // Turns the named object into what the field holds: an object's id in a component field
      // becomes that object's component of the right type, or null if it has none.
      Object* target = r.field->adapt(it->second);
      if (!target) {
        std::string want = r.field->kind == FieldKind::Component ? componentName(*r.field) : "";
        return fail(r.file, r.line, r.objectPath, fieldName(r),
                    "\"@" + r.id + "\" is not " +
                        (want.empty() ? std::string(fieldKindName(r.field->kind)) : "a " + want) +
                        (r.field->kind == FieldKind::Component ? " (nor an object that has one)" : ""));
      }
      // adapt accepts any GameObject for a Prefab field, so being a template has to be tested
      // separately.
      if (r.field->kind == FieldKind::Prefab) {
        auto* g = dynamic_cast<GameObject*>(target);
        if (!g || !g->isTemplate())
          return fail(r.file, r.line, r.objectPath, fieldName(r), "\"@" + r.id + "\" is not a template");
      }
      // The result needs no test: adapt has already produced an object of the field's type.
      r.field->set(*r.component, r.index, FieldValue{target});
    }
    return true;
  }

  std::vector<GameObject*> created;

 private:
  static std::string componentName(const FieldDesc& f) {
    auto* t = Registry::global().of(f.refType);
    return t ? t->name : "component of the right type";
  }
  static std::string fieldName(const PendingRef& r) {
    return (r.component->type() ? r.component->type()->name : "?") + "." + r.field->name;
  }
  // The file being read (not the include read last: that one is finished).
  std::string currentFile() const {
    return fileIndex_.empty() ? std::string() : scene_.files[static_cast<size_t>(fileIndex_.back())];
  }
  // Records where an entry of the file being read is (the file read last is the current one:
  // includes are read whole before the including file goes on).
  void place(const Object* o, const std::string& field, int line) {
    scene_.places[{o, field}] = {fileIndex_.back(), line};
  }
  // Records the value under its key and, for an array, each item too: "Stars" with three entries
  // adds "Stars[0]" to "Stars[2]". The check is on the JSON, so the numbers of a vector field get
  // entries as well.
  void placeField(const Component* c, const std::string& key, const JsonValue& v) {
    place(c, key, v.line);
    if (v.isArray())
      for (size_t i = 0; i < v.array.size(); ++i) place(c, key + "[" + std::to_string(i) + "]", v.array[i].line);
  }

  // Returns false so that a caller can report and give up in one statement.
  bool fail(const std::string& file, int line, const std::string& obj, const std::string& field,
            const std::string& msg) {
    err_.file = file;
    err_.line = line;
    err_.object = obj;
    err_.field = field;
    err_.message = msg;
    return false;
  }

  // The order objects, templates, overrides is fixed here, whatever the order of the keys in the
  // file. An override looks its target up at once, so the ids have to be registered by then.
  bool readDocument(const JsonValue& root, const std::string& path, GameObject* parent,
                    bool asTemplate, const JsonValue* pose, std::vector<GameObject*>* roots,
                    std::vector<GameObject*>* templates) {
    if (!root.isObject()) return fail(path, root.line, "", "", "a scene file holds one JSON object");
    // Refuses unknown keys before anything is created, so a misspelt "objects" is an error rather
    // than an empty scene.
    for (auto& [key, v] : root.object) {
      if (key == "notes" && !v.isString()) return fail(path, v.line, "", "", "\"notes\" must be a string");
      if (key != "objects" && key != "templates" && key != "overrides" && key != "comment" && key != "notes")
        return fail(path, v.line, "", "", "unknown key \"" + key + "\" (expected objects, templates, overrides)");
    }
    if (auto* objs = root.get("objects")) {
      if (!objs->isArray()) return fail(path, objs->line, "", "", "\"objects\" must be a list");
      for (auto& o : objs->array)
        if (!readObject(o, path, parent, asTemplate, pose, roots, templates)) return false;
    }
    if (auto* tpls = root.get("templates")) {
      // Templates get neither the parent nor the pose of an include entry. The templates list is
      // passed in the place of roots too, which is how a parentless template ends up in it.
      if (!tpls->isArray()) return fail(path, tpls->line, "", "", "\"templates\" must be a list");
      for (auto& o : tpls->array)
        if (!readObject(o, path, nullptr, true, nullptr, templates, templates)) return false;
    }
    if (auto* ovs = root.get("overrides")) {
      if (!ovs->isArray()) return fail(path, ovs->line, "", "", "\"overrides\" must be a list");
      for (auto& o : ovs->array)
        if (!readOverride(o, path)) return false;
    }
    return true;
  }

  // { "on": "@id", "type": "playerHealth", "totalCan": 9 }: sets fields of a component that an
  // included file made (a level's numbers on the shared tracker), after the file's objects.
  bool readOverride(const JsonValue& o, const std::string& file) {
    if (!o.isObject()) return fail(file, o.line, "", "", "an override must be a JSON object");
    auto* on = o.get("on");
    // The length test refuses a bare "@", which would leave an empty id.
    if (!on || !on->isString() || on->string.size() < 2 || on->string[0] != '@')
      return fail(file, o.line, "", "", "an override needs \"on\": \"@id\"");
    auto* t = o.get("type");
    if (!t || !t->isString()) return fail(file, o.line, "", "", "an override needs a \"type\"");
    const ComponentType* type = Registry::global().find(t->string);
    if (!type) return fail(file, t->line, "", "", "unknown component type \"" + t->string + "\"");
    auto it = ids_.find(on->string.substr(1));
    if (it == ids_.end())
      return fail(file, on->line, "", "", "no object or component has the id \"" + on->string.substr(1) + "\"");
    // The id may name the component itself or its object. In the second case the object is
    // searched for a component of the given type.
    Component* comp = dynamic_cast<Component*>(it->second);
    if (auto* g = dynamic_cast<GameObject*>(it->second)) comp = g->getComponentByTypeName(type->name);
    // Compares the registry entries themselves, so a component id whose type differs from "type"
    // is refused.
    if (!comp || comp->type() != type)
      return fail(file, on->line, "", "", "\"" + on->string + "\" has no " + type->name);
    const std::string path = comp->gameObject().path();
    for (auto& [key, v] : o.object) {
      if (key == "on" || key == "type" || key == "comment") continue;
      const FieldDesc* f = type->field(key);
      if (!f) return fail(file, v.line, path, type->name + "." + key, "unknown field of " + type->name);
      // The override replaces the references the field was given before, null included.
      std::erase_if(refs_, [&](const PendingRef& r) { return r.component == comp && r.field == f; });
      // Findings about the field point at the override, the value in force.
      // (`name`, not `key`: the browser build's clang 14 cannot capture a structured binding.)
      std::erase_if(scene_.places, [&, &name = key](const auto& e) {
        // The character after the name decides: overriding "Stars" drops "Stars" and "Stars[2]"
        // but keeps "StarsMax".
        return e.first.first == comp && e.first.second.starts_with(name) &&
               (e.first.second.size() == name.size() || e.first.second[name.size()] == '[');
      });
      placeField(comp, key, v);
      if (!readField(*comp, *f, v, file, path, type->name + "." + key)) return false;
    }
    return true;
  }

  // Only "scale" may be a single number instead of a list. The pose helpers name the key inside
  // the message and leave the field part of the error empty.
  bool readVec3(const JsonValue& v, const std::string& file, const std::string& obj,
                const std::string& what, Vec3& out) {
    if (v.isNumber() && what == "scale") {
      out = Vec3(static_cast<float>(v.number));
      return true;
    }
    if (!v.isArray() || v.array.size() != 3)
      return fail(file, v.line, obj, "", "\"" + what + "\" must be a list of 3 numbers");
    for (int i = 0; i < 3; ++i) {
      if (!v.array[i].isNumber())
        return fail(file, v.line, obj, "", "\"" + what + "\" must be a list of 3 numbers");
      out[i] = static_cast<float>(v.array[i].number);
    }
    // Tested after narrowing, because a number such as 1e39 is finite as a double but too large
    // for a float.
    if (!isFinite(out)) return fail(file, v.line, obj, "", "\"" + what + "\" is not finite");
    return true;
  }

  // A key that is absent leaves that part of the transform alone. readObject relies on this when
  // it calls twice: an include entry with just a position moves the object and keeps its own
  // rotation and scale.
  bool applyPose(const JsonValue& o, const std::string& file, GameObject& g) {
    Vec3 v;
    if (auto* p = o.get("position")) {
      if (!readVec3(*p, file, g.path(), "position", v)) return false;
      g.transform().setLocalPosition(v);
    }
    if (auto* p = o.get("rotation")) {
      if (!readVec3(*p, file, g.path(), "rotation", v)) return false;
      g.transform().setLocalEulerAngles(v);
    }
    if (auto* p = o.get("scale")) {
      if (!readVec3(*p, file, g.path(), "scale", v)) return false;
      g.transform().setLocalScale(v);
    }
    return true;
  }

  // emplace never replaces an entry, so the first owner of an id keeps it and the second use is
  // reported.
  bool registerId(const JsonValue& idv, const std::string& file, const std::string& obj, Object* target) {
    if (!idv.isString() || idv.string.empty())
      return fail(file, idv.line, obj, "", "\"id\" must be a non-empty string");
    if (!ids_.emplace(idv.string, target).second)
      return fail(file, idv.line, obj, "", "the id \"" + idv.string + "\" is used twice");
    return true;
  }

  // Handles both kinds of entry: an include, which hands over to loadFile and creates nothing
  // itself, and a plain object, which is created and then filled in. Children come back here with
  // their parent set and with no pose or roots list.
  bool readObject(const JsonValue& o, const std::string& file, GameObject* parent, bool asTemplate,
                  const JsonValue* pose, std::vector<GameObject*>* roots,
                  std::vector<GameObject*>* templates) {
    if (!o.isObject()) return fail(file, o.line, "", "", "an object entry must be a JSON object");
    if (auto* inc = o.get("include")) {
      if (!inc->isString()) return fail(file, inc->line, "", "", "\"include\" must be a file name");
      for (auto& [key, v] : o.object)
        if (key != "include" && key != "position" && key != "rotation" && key != "scale" && key != "comment")
          return fail(file, v.line, "", "", "an include entry takes only position, rotation and scale, not \"" + key + "\"");
      // Relative to the folder of the including file, not the working directory: "b.json" named in
      // levels/a.json is looked for in levels.
      const std::string incPath = (fs::path(file).parent_path() / inc->string).string();
      // The entry itself is passed as the pose, so its position, rotation and scale can be applied
      // once the included objects exist.
      return loadFile(incPath, parent, asTemplate, &o, roots, templates, inc->line);
    }
    std::string name = "GameObject";
    if (auto* n = o.get("name")) {
      if (!n->isString()) return fail(file, n->line, "", "", "\"name\" must be a string");
      name = n->string;
    }
    GameObject* g = engine_.createDormant(name, parent, asTemplate);
    // Noted before anything below can fail, since loadSceneFile finds what to destroy through this
    // list.
    created.push_back(g);
    place(g, "", o.line);
    if (!parent && roots) roots->push_back(g);
    const std::string path = g->path();
    // Reads the small settings and refuses unknown keys. The keys skipped are handled before or
    // after the loop in a fixed order, so their order in the file does not matter.
    for (auto& [key, v] : o.object) {
      if (key == "name" || key == "position" || key == "rotation" || key == "scale" ||
          key == "components" || key == "children" || key == "comment")
        continue;
      if (key == "id") {
        if (!registerId(v, file, path, g)) return false;
      } else if (key == "tag") {
        if (!v.isString()) return fail(file, v.line, path, "", "\"tag\" must be a string");
        g->tag = v.string;
      } else if (key == "active") {
        if (!v.isBool()) return fail(file, v.line, path, "", "\"active\" must be true or false");
        g->setActive(v.boolean);
      } else {
        return fail(file, v.line, path, "", "unknown key \"" + key + "\"");
      }
    }
    if (!applyPose(o, file, *g)) return false;
    // The pose written on an include entry wins over the included root's own.
    if (pose && !applyPose(*pose, file, *g)) return false;
    if (auto* comps = o.get("components")) {
      if (!comps->isArray()) return fail(file, comps->line, path, "", "\"components\" must be a list");
      for (auto& c : comps->array)
        if (!readComponent(c, file, *g)) return false;
    }
    if (auto* ch = o.get("children")) {
      if (!ch->isArray()) return fail(file, ch->line, path, "", "\"children\" must be a list");
      // Children take over asTemplate, so everything below a template is a template too. An
      // include among them attaches its objects to g.
      for (auto& c : ch->array)
        if (!readObject(c, file, g, asTemplate, nullptr, nullptr, templates)) return false;
    }
    return true;
  }

  // Creates the component, hands it to the object and then fills its fields in the order the file
  // gives them.
  bool readComponent(const JsonValue& c, const std::string& file, GameObject& g) {
    const std::string path = g.path();
    if (!c.isObject()) return fail(file, c.line, path, "", "a component entry must be a JSON object");
    auto* t = c.get("type");
    if (!t || !t->isString()) return fail(file, c.line, path, "", "a component needs a \"type\"");
    const ComponentType* type = Registry::global().find(t->string);
    if (!type) return fail(file, t->line, path, "", "unknown component type \"" + t->string + "\"");
    auto comp = type->create();
    // The object owns the component after attach, so the rest works through this plain pointer.
    Component* raw = comp.get();
    g.attach(std::move(comp));  // dormant object: no callback runs
    place(raw, "", c.line);
    for (auto& [key, v] : c.object) {
      if (key == "type" || key == "comment") continue;
      if (key == "id") {
        if (!registerId(v, file, path, raw)) return false;
        continue;
      }
      if (key == "enabled") {
        if (!v.isBool()) return fail(file, v.line, path, type->name + ".enabled", "expected true or false");
        raw->setEnabled(v.boolean);
        continue;
      }
      const FieldDesc* f = type->field(key);
      // A misspelt field name is an error here and not silently dropped.
      if (!f) return fail(file, v.line, path, type->name + "." + key, "unknown field of " + type->name);
      placeField(raw, key, v);
      if (!readField(*raw, *f, v, file, path, type->name + "." + key)) return false;
    }
    return true;
  }

  // Converts one JSON value to the field's kind and stores it at idx, which is 0 for a field that
  // is not a list. References are the exception: they are only queued.
  bool readElement(Component& c, const FieldDesc& f, size_t idx, const JsonValue& v,
                   const std::string& file, const std::string& path, const std::string& fname) {
    auto wrong = [&] {
      return fail(file, v.line, path, fname,
                  std::string("expected ") + fieldKindName(f.kind) + ", got " + v.typeName());
    };
    FieldValue fv;
    switch (f.kind) {
      case FieldKind::Int:
        if (!v.isNumber() || !v.isInteger) return wrong();
        // An int field narrows the 64-bit value when it is set, so anything outside 32 bits has to
        // be refused first.
        if (v.number < -2147483648.0 || v.number > 2147483647.0)
          return fail(file, v.line, path, fname, "whole number out of range");
        fv = static_cast<int64_t>(v.number);
        break;
      case FieldKind::Float:
        if (!v.isNumber()) return wrong();
        // The bound lies a little under the largest float, about 3.4e38, because a float field
        // narrows the value. A double field registers as the same kind and gets the same bound.
        if (!std::isfinite(v.number) || std::abs(v.number) > 3.0e38)
          return fail(file, v.line, path, fname, "number out of range");
        fv = v.number;
        break;
      case FieldKind::Bool:
        if (!v.isBool()) return wrong();
        fv = v.boolean;
        break;
      case FieldKind::String:
        if (!v.isString()) return wrong();
        fv = v.string;
        break;
      case FieldKind::Vec2:
      case FieldKind::Vec3: {
        // Both kinds share the loop; a Vec2 fills the first two slots and ignores the third.
        const size_t n = f.kind == FieldKind::Vec2 ? 2 : 3;
        if (!v.isArray() || v.array.size() != n) return wrong();
        float xs[3] = {0, 0, 0};
        for (size_t i = 0; i < n; ++i) {
          if (!v.array[i].isNumber() || !std::isfinite(v.array[i].number)) return wrong();
          xs[i] = static_cast<float>(v.array[i].number);
        }
        if (n == 2) fv = Vec2(xs[0], xs[1]);
        else fv = Vec3(xs[0], xs[1], xs[2]);
        break;
      }
      case FieldKind::Color: {
        Color col;
        if (!parseColor(v, col)) return wrong();
        fv = col;
        break;
      }
      case FieldKind::Object:
      case FieldKind::Prefab:
      case FieldKind::Component:
        // Null queues nothing and leaves the field as it stands. In an override this is enough to
        // cancel a reference given earlier, since readOverride has dropped the queued one.
        if (v.type == JsonValue::Type::Null) return true;
        if (!v.isString() || v.string.size() < 2 || v.string[0] != '@') return wrong();
        // The id is stored without its "@", the form in which ids_ holds it.
        refs_.push_back({&c, &f, idx, v.string.substr(1), file, v.line, path});
        return true;
    }
    std::string why;
    // Sees plain values only, as references have returned above.
    if (f.check && !f.check(fv, why)) return fail(file, v.line, path, fname, why);
    if (!f.set(c, idx, fv)) {
      // The kind was right but the field refused the value (a name from a fixed list).
      if (v.isString()) return fail(file, v.line, path, fname, "\"" + v.string + "\" is not one of the accepted values");
      return fail(file, v.line, path, fname, "value not accepted");
    }
    return true;
  }

  // Gives -1 for a character that is not a hex digit, which parseColor takes as a refusal.
  static int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  }
  // Accepts "#rrggbb", "#rrggbbaa" or a list of 3 or 4 numbers from 0 to 1. Alpha is 1 when left
  // out, and c is written only on success.
  static bool parseColor(const JsonValue& v, Color& c) {
    if (v.isString()) {
      const std::string& s = v.string;
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
      float ch[4] = {1, 1, 1, 1};
      // Takes a pair of digits per round, three for 7 characters and four for 9. "#ff8000" gives
      // 255/255 = 1, 128/255 = about 0.5 and 0.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      c = {ch[0], ch[1], ch[2], ch[3]};
      return true;
    }
    if (v.isArray() && (v.array.size() == 3 || v.array.size() == 4)) {
      float ch[4] = {1, 1, 1, 1};
      for (size_t i = 0; i < v.array.size(); ++i) {
        // List entries are fractions, so a colour written as 0 to 255 is refused here.
        if (!v.array[i].isNumber() || v.array[i].number < 0 || v.array[i].number > 1) return false;
        ch[i] = static_cast<float>(v.array[i].number);
      }
      c = {ch[0], ch[1], ch[2], ch[3]};
      return true;
    }
    return false;
  }

  bool readField(Component& c, const FieldDesc& f, const JsonValue& v, const std::string& file,
                 const std::string& path, const std::string& fname) {
    if (!f.list) return readElement(c, f, 0, v, file, path, fname);
    if (!v.isArray())
      return fail(file, v.line, path, fname,
                  std::string("expected a list of ") + fieldKindName(f.kind) + ", got " + v.typeName());
    // Sized first, because setting an item past the end is refused. In an override this also cuts
    // a longer list down: two entries over an earlier three leave two.
    f.resize(c, v.array.size());
    for (size_t i = 0; i < v.array.size(); ++i)
      if (!readElement(c, f, i, v.array[i], file, path, fname + "[" + std::to_string(i) + "]"))
        return false;
    return true;
  }

  Engine& engine_;
  DataError& err_;
  LoadedScene& scene_;
  // Grows and shrinks together with stack_: this one holds indexes into scene_.files for messages
  // and places, the other resolved paths for the cycle test.
  std::vector<int> fileIndex_;
  std::vector<std::string> stack_;
  std::vector<std::unique_ptr<JsonValue>> docs_;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<PendingRef> refs_;
};

}  // namespace

// On success out is replaced as a whole. On failure err tells what went wrong, and out changes in
// its file list alone.
bool loadSceneFile(Engine& engine, const std::string& path, LoadedScene& out, DataError& err) {
  LoadedScene scene;
  Loader loader(engine, err, scene);
  // resolve is skipped when reading failed, so err keeps the first error.
  bool ok = loader.loadFile(path, nullptr, false, nullptr, &scene.roots, &scene.templates, 0) &&
            loader.resolve();
  if (!ok) {
    // Holds the files parsed so far. One that could not be opened or parsed is not in it.
    out.files = scene.files;
    // Remove every root made so far; children go with them, so find the roots before deleting.
    std::vector<GameObject*> roots;
    for (GameObject* g : loader.created)
      if (!g->transform().parent()) roots.push_back(g);
    for (GameObject* g : roots) engine.destroyImmediate(g);
    return false;
  }
  out = std::move(scene);
  return true;
}

}  // namespace tt
