/*
 * Builds a scene's game objects from a JSON file and the files it includes, and remembers where in
 * those files things were written. loadSceneFile drives a Loader in two passes. The first reads
 * documents recursively, creating dormant objects and components and filling plain fields at once,
 * while "@id" references are queued in refs_. The second, resolve, looks the queued ids up in a
 * tree of id scopes and sets the fields. Places and include sites gathered on the way live in
 * LoadedScene, so that errors and later findings can name a file, a line and the chain of
 * includes. Failures travel up as false with the DataError filled in, and the objects made so far
 * are then destroyed.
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

// Joins the parts that are set into one line, such as: a.json:12: object "Door": field
// "Mover.speed": unknown field of Mover (included at b.json:3). A line of 0 means that no line is
// known, and it is left out along with its colon.
std::string DataError::str() const {
  std::ostringstream o;
  o << file;
  if (line > 0) o << ":" << line;
  o << ":";
  if (!object.empty()) o << " object \"" << object << "\":";
  if (!field.empty()) o << " field \"" << field << "\":";
  o << " " << message;
  if (!via.empty()) o << " (" << via << ")";
  return o.str();
}

std::string LoadedScene::via(int site, bool skipShared) const {
  std::string out;
  for (int s = site; s >= 0 && s < static_cast<int>(sites.size()); s = sites[static_cast<size_t>(s)].parent) {
    const Site& st = sites[static_cast<size_t>(s)];
    // Only the shared site itself is left out; the walk still goes on to its parents.
    if (skipShared && st.shared) continue;
    if (!out.empty()) out += ", ";
    out += (st.setOn ? "set on " : "included at ") +
           fs::path(files[static_cast<size_t>(st.file)]).lexically_normal().string() + ":" + std::to_string(st.line);
  }
  return out;
}

// Falls back from the exact to the general: the field itself, then the whole list for an element,
// then the object, then the game object that holds the component. If none has a recorded place,
// the result is a default SourcePlace, so callers have to expect an empty file name.
SourcePlace LoadedScene::placeOf(const Object* o, const std::string& field) const {
  auto at = [&](const Object* obj, const std::string& f, SourcePlace& out) {
    auto it = places.find({obj, f});
    if (it == places.end()) return false;
    // A shared piece (the room every level includes) reads the same from each scene.
    out = {files[static_cast<size_t>(it->second.file)], it->second.line, via(it->second.site, true)};
    return true;
  };
  SourcePlace p;
  if (!field.empty()) {
    if (at(o, field, p)) return p;
    // For "points[2]" this tries "points", which helps when the list has no recorded entry for
    // that index.
    if (const size_t b = field.find('['); b != std::string::npos && at(o, field.substr(0, b), p)) return p;
  }
  if (at(o, "", p)) return p;
  if (auto* c = dynamic_cast<const Component*>(o); c && at(&c->gameObject(), "", p)) return p;
  return p;
}

// Returns false without touching `out` when the path is a folder or cannot be opened. Binary mode
// keeps the bytes as they are on disk, with no line-end translation.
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

// Counts the files open at one time, the scene's own file included: with 16 on the stack, a
// further include is refused. Files included side by side do not add up.
constexpr int kMaxIncludeDepth = 16;

// A reference read from JSON but not yet set. It is kept until resolve because the id may belong
// to an object that comes later in the files. Since the reading stacks are empty by then, it
// carries its own file, line, scope and site for the error message.
struct PendingRef {
  Component* component;
  const FieldDesc* field;
  // Position in a list field; 0 for a field that is not a list.
  size_t index;
  std::string id;
  std::string file;
  int line;
  std::string objectPath;
  int scope;  // where "@id" is looked up: the scope of the file that wrote it
  int site;
};

// The ids of one instance (or of the scene's own file), the instances it holds by their ids, and
// the scope of the file that includes it, where a look-up goes on.
struct IdScope {
  // The values are game objects or components. The id of an instance is entered here too, pointing
  // at its first root, so "@door" can name the object while "@door/handle" goes inside.
  std::unordered_map<std::string, Object*> ids;
  // The value is an index into Loader::scopes_, not a pointer, since that vector moves its
  // elements as it grows.
  std::unordered_map<std::string, int> instances;
  // -1 ends the outward look-up; the scope of the scene's own file has it.
  int parent = -1;
};

// Holds the state of one load. stack_, fileIndex_, siteStack_ and scopeStack_ describe the files
// being read at this moment, innermost last, and must grow and shrink together. scopes_, docs_ and
// created only grow during a load, so an index taken from scopes_ or created stays valid to the
// end.
class Loader {
 public:
  // Keeps references to the three arguments, so they have to outlive the loader.
  Loader(Engine& e, DataError& err, LoadedScene& scene) : engine_(e), err_(err), scene_(scene) {}

  // Reads `path` in place of an include entry (`entry`, null for the scene's own file), in the
  // id scope `scope` (a new one for an instance, the includer's for a shared include).
  bool loadFile(const std::string& path, GameObject* parent, bool asTemplate, const JsonValue* entry,
                std::vector<GameObject*>* roots, std::vector<GameObject*>* templates, int line, int scope) {
    // Resolves links and ".." so that two spellings of one file compare equal in the cycle check.
    // If that fails, the path is compared as written.
    std::error_code ec;
    std::string canon = fs::weakly_canonical(path, ec).string();
    if (ec) canon = path;
    // Only files still being read are on the stack, so the same prefab can be included many times
    // in a row, but not from within itself.
    for (auto& s : stack_)
      if (s == canon) return fail(currentFile(), line, "", "", "include cycle through \"" + path + "\"");
    if (static_cast<int>(stack_.size()) >= kMaxIncludeDepth)
      return fail(currentFile(), line, "", "", "includes nested deeper than 16 files");
    std::string text;
    if (!readTextFile(path, text)) {
      // With an empty stack this is the scene's own file, and there is no include line to blame.
      // Otherwise the error points at the entry that asked for the file.
      if (stack_.empty()) return fail(path, 0, "", "", "cannot open the scene file");
      return fail(currentFile(), line, "", "", "cannot open included file \"" + path + "\"");
    }
    auto doc = std::make_unique<JsonValue>();
    JsonError je;
    // Has to run before the pushes below: fileIndex_ and currentSite() still describe the
    // including file, which is where the entry stands and what becomes the parent site.
    const int site = entry ? addSite(fileIndex_.back(), line, currentSite(), false) : -1;
    // An instance gets a scope of its own, so an equal scope can only mean a shared include. The
    // null test comes first because currentScope() needs a file on the stack, and the scene's own
    // file has none below it.
    if (entry && scope == currentScope()) scene_.sites[static_cast<size_t>(site)].shared = true;
    // The new site is not on siteStack_ yet, so failAt is given it directly; plain fail would
    // leave this include out of the chain.
    if (!parseJson(text, *doc, je)) return failAt(site, path, je.line, "", "", "syntax error: " + je.message);
    stack_.push_back(canon);
    scene_.files.push_back(path);
    // The document sits behind a unique_ptr, so `root` stays valid when nested includes add to
    // docs_ and the vector moves its elements.
    const JsonValue& root = *docs_.emplace_back(std::move(doc));
    fileIndex_.push_back(static_cast<int>(scene_.files.size()) - 1);
    siteStack_.push_back(site);
    scopeStack_.push_back(scope);
    // The result is kept rather than returned at once, so that the four stacks are popped on
    // failure too. The error text is already complete by then, as fail reads the site stack when
    // it is called.
    bool ok = readDocument(root, path, parent, asTemplate, roots, templates);
    scopeStack_.pop_back();
    siteStack_.pop_back();
    fileIndex_.pop_back();
    stack_.pop_back();
    return ok;
  }

  // Adding a scope can move the others in memory, so hold scopes by index and not by reference
  // across this call.
  int newScope(int parent) {
    scopes_.push_back({});
    scopes_.back().parent = parent;
    return static_cast<int>(scopes_.size()) - 1;
  }

  // Must run after the whole tree of files is read, when ids and instances are all entered and
  // overrides have dropped the references they replace. Stops at the first reference that cannot
  // be set.
  bool resolve() {
    for (auto& r : refs_) {
      std::string why;
      Object* found = lookUp(r.scope, r.id, why);
      if (!found) return failAt(r.site, r.file, r.line, r.objectPath, fieldName(r), why);
      // The object to store may differ from the one the id names, as when a component field is
      // given the id of an object that has such a component. Null means the found object does not
      // fit the field.
      Object* target = r.field->adapt(found);
      if (!target) {
        std::string want = r.field->kind == FieldKind::Component ? componentName(*r.field) : "";
        return failAt(r.site, r.file, r.line, r.objectPath, fieldName(r),
                    "\"@" + r.id + "\" is not " +
                        (want.empty() ? std::string(fieldKindName(r.field->kind)) : "a " + want) +
                        (r.field->kind == FieldKind::Component ? " (nor an object that has one)" : ""));
      }
      // A Prefab field takes game objects made as templates only; an ordinary scene object is
      // refused here even though adapt let it through.
      if (r.field->kind == FieldKind::Prefab) {
        auto* g = dynamic_cast<GameObject*>(target);
        if (!g || !g->isTemplate())
          return failAt(r.site, r.file, r.line, r.objectPath, fieldName(r), "\"@" + r.id + "\" is not a template");
      }
      r.field->set(*r.component, r.index, FieldValue{target});
    }
    return true;
  }

  // Game objects in the order they were made, children and templates included. readInclude uses a
  // range of it to find what one include made, and loadSceneFile uses it to clean up after a
  // failure.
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
    // A second call for the same object and field replaces the earlier place.
    scene_.places[{o, field}] = {fileIndex_.back(), line, currentSite()};
  }
  // Records the field and, for a list, its elements by index: a "points" list of two gives
  // "points", "points[0]" and "points[1]", the keys that placeOf looks for.
  void placeField(const Component* c, const std::string& key, const JsonValue& v) {
    place(c, key, v.line);
    if (v.isArray())
      for (size_t i = 0; i < v.array.size(); ++i) place(c, key + "[" + std::to_string(i) + "]", v.array[i].line);
  }

  // Fills the whole error and returns false, so callers can write `return fail(...)`. The include
  // chain is that of the file being read now.
  bool fail(const std::string& file, int line, const std::string& obj, const std::string& field,
            const std::string& msg) {
    err_.file = file;
    err_.line = line;
    err_.object = obj;
    err_.field = field;
    err_.message = msg;
    err_.via = scene_.via(currentSite());
    return false;
  }
  // For errors that belong to another site than the current one, as in resolve, where the site
  // stack is empty. The chain set by fail is overwritten.
  bool failAt(int site, const std::string& file, int line, const std::string& obj, const std::string& field,
              const std::string& msg) {
    fail(file, line, obj, field, msg);
    err_.via = scene_.via(site);
    return false;
  }

  int currentSite() const { return siteStack_.empty() ? -1 : siteStack_.back(); }
  // Needs a file being read; the stack must not be empty.
  int currentScope() const { return scopeStack_.back(); }
  int addSite(int file, int line, int parent, bool setOn) {
    scene_.sites.push_back({file, line, parent, setOn});
    return static_cast<int>(scene_.sites.size()) - 1;
  }

  // "@id" from a file of `scope`: "a" is looked up in the scope, then outward; "a/b" is "b"
  // inside the instance "a" (found the same way), and so on.
  Object* lookUp(int scope, const std::string& id, std::string& why) const {
    const size_t slash = id.find('/');
    const std::string head = id.substr(0, slash);
    // The nearest scope wins, so an id in an included file hides the same id in the file that
    // includes it.
    for (int s = scope; s >= 0; s = scopes_[static_cast<size_t>(s)].parent) {
      const IdScope& sc = scopes_[static_cast<size_t>(s)];
      if (slash == std::string::npos) {
        if (auto it = sc.ids.find(head); it != sc.ids.end()) return it->second;
        continue;
      }
      // The first instance found under this name settles the search. If the rest of the path fails
      // inside it, outer scopes are not tried. For "a/b/c", the loop below finds instance "b"
      // inside "a" and then the id "c" inside "b".
      auto it = sc.instances.find(head);
      if (it == sc.instances.end()) continue;
      // Inside the instance, only its own ids (and its own instances) count.
      int inner = it->second;
      std::string rest = id.substr(slash + 1);
      for (;;) {
        const size_t sl = rest.find('/');
        const IdScope& in = scopes_[static_cast<size_t>(inner)];
        if (sl == std::string::npos) {
          if (auto f = in.ids.find(rest); f != in.ids.end()) return f->second;
          // Cuts the rest and the slash before it from the full id: for "a/b/c" with "c" left
          // over, the message names the instance "a/b".
          why = "the instance \"" + id.substr(0, id.size() - rest.size() - 1) + "\" has no id \"" + rest + "\"";
          return nullptr;
        }
        auto f = in.instances.find(rest.substr(0, sl));
        if (f == in.instances.end()) {
          why = "the instance \"" + id.substr(0, id.size() - rest.size() - 1) + "\" holds no instance \"" +
                rest.substr(0, sl) + "\"";
          return nullptr;
        }
        inner = f->second;
        rest = rest.substr(sl + 1);
      }
    }
    why = slash == std::string::npos ? "no object, component or template has the id \"" + id + "\""
                                     : "no instance has the id \"" + head + "\"";
    return nullptr;
  }

  // Reads objects, then templates, then overrides, whatever their order in the file. Overrides
  // come last because they look up ids at once, without waiting for resolve, and so need the
  // file's objects to exist.
  bool readDocument(const JsonValue& root, const std::string& path, GameObject* parent,
                    bool asTemplate, std::vector<GameObject*>* roots, std::vector<GameObject*>* templates) {
    if (!root.isObject()) return fail(path, root.line, "", "", "a scene file holds one JSON object");
    // Checks the keys before anything is created, so a misspelt section is an error and not a
    // silently empty scene.
    for (auto& [key, v] : root.object) {
      if (key == "notes" && !v.isString()) return fail(path, v.line, "", "", "\"notes\" must be a string");
      if (key == "written_by" && !v.isString()) return fail(path, v.line, "", "", "\"written_by\" must be a string");
      if (key != "objects" && key != "templates" && key != "overrides" && key != "comment" && key != "notes" &&
          key != "written_by")
        return fail(path, v.line, "", "", "unknown key \"" + key + "\" (expected objects, templates, overrides)");
    }
    if (auto* objs = root.get("objects")) {
      if (!objs->isArray()) return fail(path, objs->line, "", "", "\"objects\" must be a list");
      for (auto& o : objs->array)
        if (!readObject(o, path, parent, asTemplate, roots, templates)) return false;
    }
    if (auto* tpls = root.get("templates")) {
      if (!tpls->isArray()) return fail(path, tpls->line, "", "", "\"templates\" must be a list");
      // Templates have no parent, even in a file included under an object, and the template list
      // is passed as the root list too, so that they are collected there.
      for (auto& o : tpls->array)
        if (!readObject(o, path, nullptr, true, templates, templates)) return false;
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
    // The size test refuses a bare "@", which has no id after it.
    if (!on || !on->isString() || on->string.size() < 2 || on->string[0] != '@')
      return fail(file, o.line, "", "", "an override needs \"on\": \"@id\"");
    auto* t = o.get("type");
    if (!t || !t->isString()) return fail(file, o.line, "", "", "an override needs a \"type\"");
    const ComponentType* type = Registry::global().find(t->string);
    if (!type) return fail(file, t->line, "", "", "unknown component type \"" + t->string + "\"");
    std::string why;
    Object* found = lookUp(currentScope(), on->string.substr(1), why);
    if (!found)
      return fail(file, on->line, "", "", on->string.find('/') == std::string::npos
                                                ? "no object or component has the id \"" + on->string.substr(1) + "\""
                                                : why);
    // "on" may name the component itself or the object that holds it; for an object, the component
    // is found by its type.
    Component* comp = dynamic_cast<Component*>(found);
    if (auto* g = dynamic_cast<GameObject*>(found)) comp = g->getComponentByTypeName(type->name);
    // A component named by its own id must also be of the given type, or its fields would be read
    // with another type's descriptions.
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
        // Matches the field itself or one of its elements: for "speed" it takes "speed" and
        // "speed[0]" but not "speedMax". Old element places must go, or a list cut from three
        // entries to one would keep places for [1] and [2].
        return e.first.first == comp && e.first.second.starts_with(name) &&
               (e.first.second.size() == name.size() || e.first.second[name.size()] == '[');
      });
      placeField(comp, key, v);
      if (!readField(*comp, *f, v, file, path, type->name + "." + key)) return false;
    }
    return true;
  }

  // A single number is taken for "scale" only and used for the three axes. On failure `out` may
  // already hold some of the numbers, so callers must not use it.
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
    if (!isFinite(out)) return fail(file, v.line, obj, "", "\"" + what + "\" is not finite");
    return true;
  }

  // A missing key leaves that part of the transform as it was, so an include entry that gives only
  // "position" keeps the prefab's rotation and scale.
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

  // Enters the id in the scope of the file being read. Two instances of one file can therefore
  // repeat its ids, while a shared include must not clash with the ids of the file that includes
  // it. "/" is refused because lookUp uses it to step into instances.
  bool registerId(const JsonValue& idv, const std::string& file, const std::string& obj, Object* target) {
    if (!idv.isString() || idv.string.empty() || idv.string.find('/') != std::string::npos)
      return fail(file, idv.line, obj, "", "\"id\" must be a non-empty string without \"/\"");
    if (!scopes_[static_cast<size_t>(currentScope())].ids.emplace(idv.string, target).second)
      return fail(file, idv.line, obj, "", "the id \"" + idv.string + "\" is used twice");
    return true;
  }

  // Creates the object first and then fills it, so a failure part of the way leaves it in
  // `created` for loadSceneFile to remove. Components are read before children, whatever the order
  // of the keys.
  bool readObject(const JsonValue& o, const std::string& file, GameObject* parent, bool asTemplate,
                  std::vector<GameObject*>* roots, std::vector<GameObject*>* templates) {
    if (!o.isObject()) return fail(file, o.line, "", "", "an object entry must be a JSON object");
    if (o.get("include")) return readInclude(o, file, parent, asTemplate, roots, templates);
    std::string name = "GameObject";
    if (auto* n = o.get("name")) {
      if (!n->isString()) return fail(file, n->line, "", "", "\"name\" must be a string");
      name = n->string;
    }
    GameObject* g = engine_.createDormant(name, parent, asTemplate);
    created.push_back(g);
    place(g, "", o.line);
    // Only objects without a parent are listed as roots; the children below are read with a null
    // list.
    if (!parent && roots) roots->push_back(g);
    const std::string path = g->path();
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
    if (auto* comps = o.get("components")) {
      if (!comps->isArray()) return fail(file, comps->line, path, "", "\"components\" must be a list");
      for (auto& c : comps->array)
        if (!readComponent(c, file, *g)) return false;
    }
    if (auto* ch = o.get("children")) {
      if (!ch->isArray()) return fail(file, ch->line, path, "", "\"children\" must be a list");
      for (auto& c : ch->array)
        if (!readObject(c, file, g, asTemplate, nullptr, templates)) return false;
    }
    return true;
  }

  // { "include": ..., "id", "name", "position", "rotation", "scale", "set", "shared" }: an instance
  // of the included file (see scene_file.h).
  bool readInclude(const JsonValue& o, const std::string& file, GameObject* parent, bool asTemplate,
                   std::vector<GameObject*>* roots, std::vector<GameObject*>* templates) {
    // Works in a fixed order: check the entry, load the file, find the roots it made, then apply
    // the entry's name and pose, and last its "set" values. Later steps win, so a "set" goes over
    // both the pose given here and the included file's own overrides.
    const JsonValue* inc = o.get("include");
    if (!inc->isString()) return fail(file, inc->line, "", "", "\"include\" must be a file name");
    static const std::unordered_set<std::string> keys = {"include", "id",  "name", "position", "rotation",
                                                         "scale",   "set", "shared", "comment"};
    for (auto& [key, v] : o.object)
      if (!keys.contains(key))
        return fail(file, v.line, "", "", "an include entry takes id, name, position, rotation, scale, set and shared, not \"" + key + "\"");
    bool shared = false;
    if (auto* sh = o.get("shared")) {
      if (!sh->isBool()) return fail(file, sh->line, "", "", "\"shared\" must be true or false");
      shared = sh->boolean;
    }
    const JsonValue* idv = o.get("id");
    if (idv && (!idv->isString() || idv->string.empty() || idv->string.find('/') != std::string::npos))
      return fail(file, idv->line, "", "", "an instance's \"id\" must be a non-empty string without \"/\"");
    if (idv && shared) return fail(file, idv->line, "", "", "a shared include has no ids of its own to name: drop \"id\" or \"shared\"");
    if (auto* n = o.get("name"); n && !n->isString()) return fail(file, n->line, "", "", "\"name\" must be a string");
    const JsonValue* sets = o.get("set");
    if (sets && !sets->isObject()) return fail(file, sets->line, "", "", "\"set\" must be a JSON object of path: value");
    const int outer = currentScope();
    // A shared include writes its ids straight into the includer's scope, so they can be used
    // there without a prefix. An instance gets an inner scope that is reached through its id.
    const int scope = shared ? outer : newScope(outer);
    if (idv && !scopes_[static_cast<size_t>(outer)].instances.emplace(idv->string, scope).second)
      return fail(file, idv->line, "", "", "the instance id \"" + idv->string + "\" is used twice");
    // What is created from this index on was made by the include.
    const size_t first = created.size();
    // The name is relative to the folder of the including file, not to the working directory:
    // "../room.json" in levels/a.json becomes levels/../room.json.
    const std::string incPath = (fs::path(file).parent_path() / inc->string).string();
    // The index the included file is about to get: loadFile adds it to `files` before reading any
    // include nested in it.
    const size_t incFile = scene_.files.size();
    if (!loadFile(incPath, parent, asTemplate, &o, roots, templates, inc->line, scope)) return false;
    // The instance's roots: what it made directly under `parent`, templates aside.
    std::vector<GameObject*> inst;
    const Transform* under = parent ? &parent->transform() : nullptr;
    // The range also holds deeper children and the file's templates. Comparing the parent and the
    // template flag leaves out the children and, for an ordinary instance, the templates.
    for (size_t i = first; i < created.size(); ++i)
      if (created[i]->transform().parent() == under && created[i]->isTemplate() == asTemplate) inst.push_back(created[i]);
    const std::string prefab = fs::path(incPath).lexically_normal().string();
    // The id was entered as an instance above and is now entered as an object as well, so it
    // clashes with an equal object or component id in the same file.
    if (idv && !inst.empty() && !scopes_[static_cast<size_t>(outer)].ids.emplace(idv->string, inst[0]).second)
      return fail(file, idv->line, "", "", "the id \"" + idv->string + "\" is used twice");
    const bool posed = o.get("name") || o.get("position") || o.get("rotation") || o.get("scale");
    if (posed && inst.empty()) return fail(file, o.line, "", "", "\"" + prefab + "\" makes no object to place or name");
    // Set paths name the roots by the prefab's names, whatever the entry renames.
    std::vector<std::string> rootNames;
    // Copied before the rename below, since applySet matches the first part of a path against
    // these names.
    for (GameObject* r : inst) rootNames.push_back(r->name);
    // The entry's name and pose go to the instance's first root, over the prefab's own.
    if (!inst.empty()) {
      if (auto* n = o.get("name")) inst[0]->name = n->string;
      if (!applyPose(o, file, *inst[0])) return false;
    }
    if (sets)
      for (auto& [key, v] : sets->object)
        if (!applySet(key, v, file, prefab, incFile, inst, rootNames, scope)) return false;
    return true;
  }

  // One "set" entry of an include: "[OBJECT/]WHAT": value.
  bool applySet(const std::string& key, const JsonValue& v, const std::string& file, const std::string& prefab,
                size_t incFile, const std::vector<GameObject*>& inst, const std::vector<std::string>& rootNames,
                int scope) {
    // Names the prefab's place beside the set entry's: what the set reaches, else the prefab.
    auto inPrefab = [&](const Object* at) {
      // Adds to err_.via, so fail must have filled the error before this is called. With the
      // object's place known, the text reads like: in the instance of door.json:7, included at
      // level.json:3.
      std::string there = prefab;
      if (at) {
        const SourcePlace p = scene_.placeOf(at);
        if (!p.file.empty()) there = fs::path(p.file).lexically_normal().string() + ":" + std::to_string(p.line);
      }
      err_.via = "in the instance of " + there + (err_.via.empty() ? "" : ", " + err_.via);
      return false;
    };
    auto bad = [&](const std::string& obj, const std::string& field, const std::string& msg, const Object* at) {
      fail(file, v.line, obj, field, msg);
      return inPrefab(at);
    };
    // Splits at the last slash: "Door/Handle/Mover.speed" gives the object path "Door/Handle" and
    // the setting "Mover.speed". A key without a slash applies to the instance's first root.
    const size_t cut = key.rfind('/');
    const std::string what = cut == std::string::npos ? key : key.substr(cut + 1);
    GameObject* g = nullptr;
    if (cut == std::string::npos) {
      if (inst.empty()) return bad("", "", "set \"" + key + "\": the instance makes no object", nullptr);
      g = inst[0];
    } else {
      const std::string objPath = key.substr(0, cut);
      std::vector<std::string> segs;
      for (size_t a = 0;;) {
        const size_t b = objPath.find('/', a);
        segs.push_back(objPath.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
        a = b + 1;
      }
      // "@id" is looked up in the instance's own scope alone, without going outward, so a set does
      // not reach objects outside it by accident. With a shared include that scope is the
      // includer's.
      if (segs[0].size() > 1 && segs[0][0] == '@') {
        auto& ids = scopes_[static_cast<size_t>(scope)].ids;
        auto it = ids.find(segs[0].substr(1));
        if (it == ids.end()) return bad("", "", "set \"" + key + "\": the instance has no id \"" + segs[0].substr(1) + "\"", nullptr);
        g = dynamic_cast<GameObject*>(it->second);
        // Ids are entered for game objects and components only, so what is not a game object is a
        // component here, and its owner is used.
        if (!g) g = &dynamic_cast<Component*>(it->second)->gameObject();
      } else {
        // If several roots have the same name, the first one made is taken.
        for (size_t i = 0; i < inst.size(); ++i)
          if (rootNames[i] == segs[0]) {
            g = inst[i];
            break;
          }
        if (!g) return bad("", "", "set \"" + key + "\": the instance has no root object \"" + segs[0] + "\"", nullptr);
      }
      // Children are matched by their present names, unlike the roots. A set that renames a child
      // therefore changes the path that the sets applied after it must use.
      for (size_t i = 1; i < segs.size(); ++i) {
        GameObject* next = nullptr;
        for (Transform* c : g->transform().children())
          if (c->gameObject().name == segs[i]) {
            next = &c->gameObject();
            break;
          }
        if (!next) return bad(g->path(), "", "set \"" + key + "\": \"" + g->name + "\" has no child \"" + segs[i] + "\"", g);
        g = next;
      }
    }
    const std::string path = g->path();
    // Findings about what the set changed point at the set entry, with the prefab's place beside it.
    auto placeSet = [&](const Object* o, const std::string& field) {
      int pfile = static_cast<int>(incFile), pline = 0;
      for (const std::string& f : {field, std::string()})
        if (auto it = scene_.places.find({o, f}); it != scene_.places.end()) {
          pfile = it->second.file;
          pline = it->second.line;
          break;
        }
      return addSite(pfile, pline, currentSite(), true);
    };
    if (what == "position" || what == "rotation" || what == "scale") {
      Vec3 vec;
      if (!readVec3(v, file, path, what, vec)) return inPrefab(g);
      if (what == "position") g->transform().setLocalPosition(vec);
      else if (what == "rotation") g->transform().setLocalEulerAngles(vec);
      else g->transform().setLocalScale(vec);
      return true;
    }
    if (what == "name" || what == "tag") {
      if (!v.isString()) return bad(path, "", "set \"" + key + "\": \"" + what + "\" must be a string", g);
      (what == "name" ? g->name : g->tag) = v.string;
      return true;
    }
    if (what == "active") {
      if (!v.isBool()) return bad(path, "", "set \"" + key + "\": \"active\" must be true or false", g);
      g->setActive(v.boolean);
      return true;
    }
    // Splits at the first dot: "Mover.speed" is the type "Mover" and its field "speed".
    const size_t dot = what.find('.');
    if (dot == std::string::npos)
      return bad(path, "", "set \"" + key + "\": expected name, tag, active, position, rotation, scale or Component.field", g);
    const std::string typeName = what.substr(0, dot), fieldName = what.substr(dot + 1);
    const ComponentType* type = Registry::global().find(typeName);
    if (!type) return bad(path, "", "set \"" + key + "\": unknown component type \"" + typeName + "\"", g);
    Component* comp = g->getComponentByTypeName(type->name);
    if (!comp || comp->type() != type) return bad(path, "", "set \"" + key + "\": \"" + g->name + "\" has no " + type->name, g);
    // The enabled flag belongs to the component itself and is handled before the look-up among the
    // type's fields.
    if (fieldName == "enabled") {
      if (!v.isBool()) return bad(path, type->name + ".enabled", "expected true or false", comp);
      comp->setEnabled(v.boolean);
      return true;
    }
    const FieldDesc* f = type->field(fieldName);
    if (!f) return bad(path, what, "unknown field of " + type->name, comp);
    // Must come before the erase below, which removes the prefab's place that this site records.
    const int site = placeSet(comp, fieldName);
    // The set replaces the references the prefab gave the field, null included, and findings
    // about the field point at the set entry.
    std::erase_if(refs_, [&](const PendingRef& r) { return r.component == comp && r.field == f; });
    std::erase_if(scene_.places, [&](const auto& e) {
      return e.first.first == comp && e.first.second.starts_with(fieldName) &&
             (e.first.second.size() == fieldName.size() || e.first.second[fieldName.size()] == '[');
    });
    placeField(comp, fieldName, v);
    // placeField has stored the includer's site; replace it with the set's own site for the field
    // and its elements, so that the chain shows the prefab's line as well.
    for (auto& [k, pl] : scene_.places)
      if (k.first == comp && (k.second == fieldName || k.second.starts_with(fieldName + "["))) pl.site = site;
    // An "@id" in the value is looked up from the scope of the file that holds the set entry, not
    // from inside the prefab. To refer to something inside the instance, the value has to go
    // through its id, as in "@door/handle".
    if (!readField(*comp, *f, v, file, path, what)) return inPrefab(comp);
    return true;
  }

  bool readComponent(const JsonValue& c, const std::string& file, GameObject& g) {
    const std::string path = g.path();
    if (!c.isObject()) return fail(file, c.line, path, "", "a component entry must be a JSON object");
    auto* t = c.get("type");
    if (!t || !t->isString()) return fail(file, c.line, path, "", "a component needs a \"type\"");
    const ComponentType* type = Registry::global().find(t->string);
    if (!type) return fail(file, t->line, path, "", "unknown component type \"" + t->string + "\"");
    auto comp = type->create();
    // Taken before the move below, since `comp` is empty once the object owns the component.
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
      if (!f) return fail(file, v.line, path, type->name + "." + key, "unknown field of " + type->name);
      placeField(raw, key, v);
      if (!readField(*raw, *f, v, file, path, type->name + "." + key)) return false;
    }
    return true;
  }

  // Reads one value, for a plain field or for one slot of a list. Plain kinds are converted,
  // checked and set at once; reference kinds are only queued and return early, before the check
  // and set at the end.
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
        // Keeps the value within 32 bits signed, although it is passed on as an int64_t.
        if (v.number < -2147483648.0 || v.number > 2147483647.0)
          return fail(file, v.line, path, fname, "whole number out of range");
        fv = static_cast<int64_t>(v.number);
        break;
      case FieldKind::Float:
        if (!v.isNumber()) return wrong();
        // The limit lies a little under the largest float, about 3.4e38, so the value still fits
        // when it is narrowed.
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
        // Null queues nothing, so the field or slot keeps the value it has.
        if (v.type == JsonValue::Type::Null) return true;
        if (!v.isString() || v.string.size() < 2 || v.string[0] != '@') return wrong();
        // Stores pointers to the component and the field description, which must stay valid until
        // resolve has run. Scope and site are copied now because they change as reading goes on.
        refs_.push_back({&c, &f, idx, v.string.substr(1), file, v.line, path, currentScope(), currentSite()});
        return true;
    }
    std::string why;
    // The field's own check runs before the value is set and supplies its own message.
    if (f.check && !f.check(fv, why)) return fail(file, v.line, path, fname, why);
    if (!f.set(c, idx, fv)) {
      // The kind was right but the field refused the value (a name from a fixed list).
      if (v.isString()) return fail(file, v.line, path, fname, "\"" + v.string + "\" is not one of the accepted values");
      return fail(file, v.line, path, fname, "value not accepted");
    }
    return true;
  }

  // Returns -1 for a character that is not a hex digit; parseColor relies on this to refuse bad
  // text.
  static int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  }
  // Takes "#" with 6 or 8 hex digits, or a list of 3 or 4 numbers from 0 to 1. The fourth channel
  // is 1 when it is not given. `c` is written only on success.
  static bool parseColor(const JsonValue& v, Color& c) {
    if (v.isString()) {
      const std::string& s = v.string;
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
      float ch[4] = {1, 1, 1, 1};
      // Two digits make one channel: "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0.
      // Seven characters make three rounds and nine make four, so the index stays within ch.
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
        if (!v.array[i].isNumber() || v.array[i].number < 0 || v.array[i].number > 1) return false;
        ch[i] = static_cast<float>(v.array[i].number);
      }
      c = {ch[0], ch[1], ch[2], ch[3]};
      return true;
    }
    return false;
  }

  // A field that is not a list is read as element 0. For a list, the elements carry their index in
  // error messages, as in "Mover.points[1]".
  bool readField(Component& c, const FieldDesc& f, const JsonValue& v, const std::string& file,
                 const std::string& path, const std::string& fname) {
    if (!f.list) return readElement(c, f, 0, v, file, path, fname);
    if (!v.isArray())
      return fail(file, v.line, path, fname,
                  std::string("expected a list of ") + fieldKindName(f.kind) + ", got " + v.typeName());
    // Sized before the elements are read, so the slots exist when they are set, and a list that
    // replaces a longer one does not keep its tail. An empty list ends up with size 0.
    f.resize(c, v.array.size());
    for (size_t i = 0; i < v.array.size(); ++i)
      if (!readElement(c, f, i, v.array[i], file, path, fname + "[" + std::to_string(i) + "]"))
        return false;
    return true;
  }

  Engine& engine_;
  DataError& err_;
  LoadedScene& scene_;
  // Indices into scene_.files for the files being read. That list also keeps finished files, so
  // its last entry need not be the current one.
  std::vector<int> fileIndex_;
  // Paths in the form the cycle check compares; their number is the include depth.
  std::vector<std::string> stack_;
  std::vector<std::unique_ptr<JsonValue>> docs_;
  // The include entry through which each file being read was reached, -1 for the scene's own file.
  std::vector<int> siteStack_;
  std::vector<int> scopeStack_;
  // Scopes stay after their file is finished, because resolve still looks ids up in them.
  std::vector<IdScope> scopes_;
  std::vector<PendingRef> refs_;
};

}  // namespace

// Fills `out` completely only on success. On failure `err` holds the reason, and `out` gets the
// file list and nothing else.
bool loadSceneFile(Engine& engine, const std::string& path, LoadedScene& out, DataError& err) {
  LoadedScene scene;
  Loader loader(engine, err, scene);
  // The scene's own file gets a new scope without a parent. resolve runs only if reading
  // succeeded, so references are not set in a half-read scene.
  bool ok = loader.loadFile(path, nullptr, false, nullptr, &scene.roots, &scene.templates, 0, loader.newScope(-1)) &&
            loader.resolve();
  if (!ok) {
    // The list holds the files that were opened and parsed before the failure; loadFile adds a
    // file only after its syntax is accepted.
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
