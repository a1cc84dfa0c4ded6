#pragma once
// Reading a scene file into dormant objects. The format (scenes/*.json):
//
//   { "objects":   [ OBJECT, ... ],      // the scene's trees, in creation order
//     "templates": [ OBJECT, ... ],      // objects that code copies; never live themselves
//     "overrides": [ { "on": "@id", "type": "playerHealth", "totalCan": 9 }, ... ],
//     "notes": "...",                    // free text for the designers (so is any "comment")
//     "written_by": "tools/scenes/make_levels.py" }  // the script that wrote a generated file
//   OBJECT = { "name": "Can", "id": "can1", "tag": "cane", "active": true,
//              "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z] | s,
//              "components": [ { "type": "Rigidbody", "id": "rb", "mass": 0.2, ... } ],
//              "children": [ OBJECT, ... ] }
//          | { "include": "../prefabs/can.json", "id": "can3", "name": "Can 3",
//              "position": ..., "rotation": ..., "scale": ...,
//              "set": { "MeshRenderer.color": "#ff0000", "Fuse/scale": [1, 2, 1],
//                       "@leg1/position": [0, 0.4, 0] },
//              "shared": true }
//
// An include is an instance of the included file (a prefab): its objects (and its templates) are
// made in its place, then the entry's name and pose go to the instance's first root and each
// "set" entry changes one thing inside the instance. A set path is "[OBJECT/]WHAT": OBJECT is a
// root of the instance by name (the first root when left out) or "@id" (an id of the instance),
// then child names, "/" between; WHAT is name, tag, active, position, rotation, scale or
// "Component.field" (the object's first component of that type; "enabled" too).
// Ids are scoped: each instance has its own, so one prefab is included many times. "@id" is
// looked up in the file's own instance first, then in the instances that include it, outward;
// "@can3/lid" names the id "lid" inside the instance "can3" of this file ("@can3" alone its
// first root). "shared": true puts the included file's ids in the includer's scope instead (a
// level's shared pieces: its camera, tracker and screen). "@id" names an object, a component or
// a template, and the field's type decides which. Set values that are references are looked up
// from the file that writes them.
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
  std::string via;     // the include entries that brought the place in: "included at F:L, ..."
  std::string str() const;
};

// Where a piece of a scene came from: the file (the scene's own or an included prefab) and line.
struct SourcePlace {
  std::string file;
  int line = 0;
  std::string via;  // as DataError::via: inside an instance, the include entries that made it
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
  struct Place {
    int file = 0;
    int line = 0;
    int site = -1;  // index in `sites`: how the file came in (-1: the scene's own file)
  };
  // An include entry ("included at") or, for a place a "set" wrote, the prefab's own place of
  // what it changed ("set on"); `parent` is the site of the file that holds the entry.
  struct Site {
    int file = 0;
    int line = 0;
    int parent = -1;
    bool setOn = false;
    bool shared = false;  // a shared include: part of every scene that includes it
  };
  std::map<std::pair<const Object*, std::string>, Place> places;
  std::vector<Site> sites;
  // "included at F:L, set on F:L, ...", inner first; `skipShared` leaves out shared includes.
  std::string via(int site, bool skipShared = false) const;
};

// Creates every object of the file dormant (no callbacks run). On failure deletes what it made
// and fills `err` (`out.files` still lists what was read, so a watcher knows what to watch). The caller makes the roots live (Engine::makeLive) once the old scene is gone.
bool loadSceneFile(Engine& engine, const std::string& path, LoadedScene& out, DataError& err);

// Reads a whole file; false when it cannot be opened.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace tt
