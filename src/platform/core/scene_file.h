#pragma once
// Reading a scene file into dormant objects. The format (scenes/*.json):
//
//   { "objects":   [ OBJECT, ... ],      // the scene's trees, in creation order
//     "templates": [ OBJECT, ... ],      // objects that code copies; never live themselves
//     "overrides": [ { "on": "@id", "type": "playerHealth", "totalCan": 9 }, ... ],
//     "notes": "..." }                   // free text for the designers (so is any "comment")
//   OBJECT = { "name": "Can", "id": "can1", "tag": "cane", "active": true,
//              "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z] | s,
//              "components": [ { "type": "Rigidbody", "id": "rb", "mass": 0.2, ... } ],
//              "children": [ OBJECT, ... ] }
//          | { "include": "prefabs/level_ui.json", "position": ..., "rotation": ..., "scale": ... }
//
// An include puts the included file's objects (and its templates) in its place; a pose on the
// include entry replaces the pose of each included root. Ids are shared by a file and all it
// includes; "@id" names an object, a component or a template, and the field's type decides which.
// An override sets fields of a component that the file or one of its includes made, once that
// file's objects are read: a level sets its numbers on the shared tracker this way.
#include "platform/core/engine.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tt {

// Bad data from outside: where it is and what is wrong, as one line for the designer.
struct DataError {
  std::string file;
  int line = 0;
  std::string object;  // path of the object, when the error is inside one
  std::string field;   // "Component.field", when the error is in a field
  std::string message;
  std::string str() const;
};

// Where a piece of a scene came from: the file (the scene's own or an included prefab) and line.
struct SourcePlace {
  std::string file;
  int line = 0;
};

struct LoadedScene {
  std::vector<GameObject*> roots;      // scene objects, dormant
  std::vector<GameObject*> templates;  // template roots

  // The place of every object and component entry (field "") and of every field written in the
  // file ("ballCount", and "ballCount[2]" for a list's element), so checks made after loading
  // can point the designer at a line. Falls back from the element to the field, to the
  // component's entry, to its object's; an empty file when the object was not read from a file.
  SourcePlace placeOf(const Object* o, const std::string& field = "") const;
  std::vector<std::string> files;
  std::map<std::pair<const Object*, std::string>, std::pair<int, int>> places;  // file index, line
};

// Creates every object of the file dormant (no callbacks run). On failure deletes what it made
// and fills `err` (`out.files` still lists what was read, so a watcher knows what to watch). The caller makes the roots live (Engine::makeLive) once the old scene is gone.
bool loadSceneFile(Engine& engine, const std::string& path, LoadedScene& out, DataError& err);

// Reads a whole file; false when it cannot be opened.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace tt
