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

import make_mechanics_levels as mech_parts
from make_loop_scenes import bomb, box, can

WRITTEN_BY = "tools/scenes/make_levels.py"

# name -> (the prefab's one root object, its notes)
PREFABS = {
    "can": ([can("Can", [0, 0, 0], 0)],
            "A can standing upright, 0.3 m across and 0.4 m tall; a level sets its colour and design."),
    "bomb": ([bomb("Bomb", [0, 0, 0])], "A bomb can: blows up when a ball touches it, counts as a fallen can."),
    "table": ([box("Table", [0, 0, 0], [2.4, 0.1, 0.7], "#ffffff", "wood", tag="wall", tiling=[3, 1])],
              "A wooden table top; a level gives its size as the scale and sets its legs beside it."),
    "table_leg": ([box("Table Leg", [0, 0, 0], [0.07, 0.9, 0.07], "#6b4a2e", "wood")],
                  "One leg of a wooden table; a level gives its height as the scale."),
    # The post, the button and its pressed look; a level sets the cages it lifts.
    "switch": (mech_parts.switch("switch", [0, 1.0, 0], []),
               "A red push button on a striped post (its position and scale the post's); pressed by a ball, "
               "it shows its pressed look and lifts the cages a level sets in Switch/switchScript.theCage."),
}
POSE = ("position", "rotation", "scale")


def prefab_doc(name):
    root, notes = PREFABS[name]
    return {"written_by": WRITTEN_BY, "notes": notes, "objects": root}


def _find_root(roots, seg):
    if seg.startswith("@"):
        return next((r for r in roots if r.get("id") == seg[1:]), None)
    named = [r for r in roots if r.get("name") == seg]
    return named[0] if len(named) == 1 else None


def expand(entry, prefab_roots):
    """The objects the loader makes for `entry` (an instance of a prefab with these roots)."""
    roots = copy.deepcopy(prefab_roots)
    for path, v in entry.get("set", {}).items():
        segs = path.split("/")
        what = segs.pop()
        target = roots[0] if not segs else _find_root(roots, segs.pop(0))
        for seg in segs:
            target = next(c for c in target["children"] if c["name"] == seg)
        if "." in what:
            t, f = what.split(".", 1)
            next(c for c in target["components"] if c["type"] == t)[f] = v
        else:
            target[what] = v
    for k in ("name",) + POSE:
        if k in entry:
            roots[0][k] = entry[k]
    return roots


def _ids(o, out):
    if "id" in o:
        out.append(o["id"])
    for c in o.get("components", []):
        if "id" in c:
            out.append(c["id"])
    for ch in o.get("children", []):
        _ids(ch, out)
    return out


def _renamed(v, names):
    """`v` with the references "@a" to ids in `names` (a -> b) made "@b"."""
    if isinstance(v, str) and v.startswith("@") and v[1:] in names:
        return "@" + names[v[1:]]
    if isinstance(v, list):
        return [_renamed(x, names) for x in v]
    if isinstance(v, dict):
        return {k: (names.get(x, x) if k == "id" else _renamed(x, names)) for k, x in v.items()}
    return v


def _diff(pre, obj, prefix, sets, local):
    """Adds to `sets` what turns the prefab object `pre` into `obj` (its ids and references
    already the prefab's); False when a set cannot."""
    if obj.get("id") != pre.get("id"):
        return False
    for k in pre:
        if k not in obj:
            return False
    for k, v in obj.items():
        if k in ("components", "children", "id"):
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
        if a.get("id") != b.get("id") or any(f not in b for f in a):
            return False
        changed = {f: v for f, v in b.items() if a.get(f) != v}
        if changed and types.index(a["type"]) != i:
            return False  # a set reaches an object's first component of a type
        for f, v in changed.items():
            if f == "enabled" or _refs(v, set()) & local:
                return False  # a set's reference is the level's: it cannot name an id inside the instance
            sets[f"{prefix}{a['type']}.{f}"] = v
    pk, ok = pre.get("children", []), obj.get("children", [])
    names = [c.get("name") for c in pk]
    if names != [c.get("name") for c in ok]:
        return False
    for a, b in zip(pk, ok):
        if len(set(names)) != len(names) or not _diff(a, b, f"{prefix}{a.get('name')}/", sets, local):
            return False
    return True


def _root_prefix(roots, i):
    if i == 0:
        return ""
    r = roots[i]
    if sum(1 for x in roots if x.get("name") == r.get("name")) == 1:
        return r["name"] + "/"
    return "@" + r["id"] + "/" if "id" in r else None


def instance_of(name, group, outside_refs, prefix="../prefabs/"):
    """The include entry that makes the objects `group` from the prefab `name`, or None."""
    pre, _ = PREFABS[name]
    if len(group) != len(pre):
        return None
    theirs, mine = [], []
    for a, b in zip(group, pre):
        _ids(a, theirs)
        _ids(b, mine)
    if len(theirs) != len(mine) or any(t in outside_refs for t in theirs):
        return None  # an id of the group that the rest of the level names stays written out
    to_local = dict(zip(theirs, mine))
    local = _renamed(group, to_local)
    sets = {}
    for i, (a, b) in enumerate(zip(pre, local)):
        pfx = _root_prefix(pre, i)
        if pfx is None or not _diff(a, b, pfx, sets, set(mine)):
            return None
    entry = {"include": f"{prefix}{name}.json"}
    for k in ("name",) + POSE:
        if k in sets:
            entry[k] = sets.pop(k)
    if sets:
        entry["set"] = sets
    # The loader makes the same objects with the same values (the group's ids are the
    # instance's own now, and named as the prefab names them).
    if json.dumps(expand(entry, pre), sort_keys=True) != json.dumps(local, sort_keys=True):
        return None
    return entry


def _refs(v, out):
    if isinstance(v, str) and v.startswith("@"):
        out.add(v[1:])
    elif isinstance(v, list):
        for x in v:
            _refs(x, out)
    elif isinstance(v, dict):
        for x in v.values():
            _refs(x, out)
    return out


def instances(objects):
    """The objects with each run of them that a prefab makes written as its instance."""
    out, i = [], 0
    while i < len(objects):
        for name, (pre, _) in PREFABS.items():
            group = objects[i:i + len(pre)]
            outside = _refs(objects[:i] + objects[i + len(pre):], set())
            entry = instance_of(name, group, outside) if len(group) == len(pre) else None
            if entry:
                out.append(entry)
                i += len(pre)
                break
        else:
            out.append(objects[i])
            i += 1
    return out
