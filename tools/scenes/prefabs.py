"""The level pieces written once as prefabs (scenes/prefabs/*.json) and a level's objects written
as instances of them: an include entry with the object's name and pose and a "set" entry for
each field that differs from the prefab's (a can's colour and design, a table's tiling).

`instance(obj)` gives the include entry when one prefab makes exactly `obj` (checked by
expanding the entry again); an object no prefab makes (a bomb riding a shelf, a cage) stays
written out. The loader makes the same objects with the same values in the same order either
way, so the physics sees the same bodies.
"""
import copy
import json

from make_loop_scenes import bomb, box, can

WRITTEN_BY = "tools/scenes/make_levels.py"

# name -> (the prefab's one root object, its notes)
PREFABS = {
    "can": (can("Can", [0, 0, 0], 0),
            "A can standing upright, 0.3 m across and 0.4 m tall; a level sets its colour and design."),
    "bomb": (bomb("Bomb", [0, 0, 0]), "A bomb can: blows up when a ball touches it, counts as a fallen can."),
    "table": (box("Table", [0, 0, 0], [2.4, 0.1, 0.7], "#ffffff", "wood", tag="wall", tiling=[3, 1]),
              "A wooden table top; a level gives its size as the scale and sets its legs beside it."),
    "table_leg": (box("Table Leg", [0, 0, 0], [0.07, 0.9, 0.07], "#6b4a2e", "wood"),
                  "One leg of a wooden table; a level gives its height as the scale."),
}
POSE = ("position", "rotation", "scale")


def prefab_doc(name):
    root, notes = PREFABS[name]
    return {"written_by": WRITTEN_BY, "notes": notes, "objects": [root]}


def expand(entry, prefab):
    """The object the loader makes for `entry` (an instance of `prefab`), as a scene object."""
    o = copy.deepcopy(prefab)
    if "name" in entry:
        o["name"] = entry["name"]
    for k in POSE:
        if k in entry:
            o[k] = entry[k]
    for path, v in entry.get("set", {}).items():
        obj_path, _, what = path.rpartition("/")
        target = o
        for seg in filter(None, obj_path.split("/")):
            target = next(c for c in target["children"] if c["name"] == seg)
        if "." in what:
            t, f = what.split(".", 1)
            next(c for c in target["components"] if c["type"] == t)[f] = v
        else:
            target[what] = v
    return o


def _same_keys_order(a, b):
    """Keys in the same order: the loader reads an object's keys (pose first, then the rest) the
    same way whatever their order, but a component's fields are set in the file's order."""
    return list(a) == list(b)


def _diff(pre, obj, prefix, sets):
    """Adds to `sets` what turns the prefab object `pre` into `obj`; False when a set cannot."""
    if "id" in obj or "id" in pre:
        return False
    for k in pre:
        if k not in obj:
            return False
    for k, v in obj.items():
        if k in ("components", "children"):
            continue
        if k == "active" and pre.get(k) != v:
            return False
        if pre.get(k) != v:
            sets[prefix + k] = v
    pc, oc = pre.get("components", []), obj.get("components", [])
    if [c["type"] for c in pc] != [c["type"] for c in oc]:
        return False
    types = [c["type"] for c in oc]
    for i, (a, b) in enumerate(zip(pc, oc)):
        changed = {f: v for f, v in b.items() if a.get(f) != v}
        if any(f not in b for f in a):
            return False
        if changed and types.index(a["type"]) != i:
            return False  # a set reaches an object's first component of a type
        for f, v in changed.items():
            if f == "enabled":
                return False
            sets[f"{prefix}{a['type']}.{f}"] = v
    pk, ok = pre.get("children", []), obj.get("children", [])
    if [c.get("name") for c in pk] != [c.get("name") for c in ok]:
        return False
    names = [c.get("name") for c in pk]
    for a, b in zip(pk, ok):
        if len(set(names)) != len(names) or not _diff(a, b, f"{prefix}{a.get('name')}/", sets):
            return False
    return True


def instance(obj, prefix="../prefabs/"):
    """The include entry that makes `obj` from a prefab, or None."""
    for name, (pre, _) in PREFABS.items():
        sets = {}
        if not _diff(pre, obj, "", sets):
            continue
        entry = {"include": f"{prefix}{name}.json"}
        for k in ("name",) + POSE:
            if k in sets:
                entry[k] = sets.pop(k)
        if sets:
            entry["set"] = sets
        # The loader's order: the prefab's keys, then the set ones; same values, same object.
        if json.dumps(expand(entry, pre), sort_keys=True) == json.dumps(obj, sort_keys=True):
            return entry
    return None


def instances(objects):
    return [instance(o) or o for o in objects]
