#!/usr/bin/env python3
"""The moving and acting level pieces (lifts, cages, switches, turntables, stoppers, crates on
rails, the split ball), used by make_levels.py, and the split-ball variant of the shared level
pieces it writes itself:

  scenes/prefabs/level_common_split.json
                                    level_common.json with split balls on the stand and in the
                                    spawner, for levels built around the split ball

The room, the throw and the level screen come from make_loop_scenes.py; this adds the pieces
that move or act. Everything that moves or acts wears yellow-and-black "hazard" stripes.
Run from the repository root; the output is committed, this script is how it was made. With
--check it writes nothing and fails if the committed prefab differs from what it would write (it
follows level_common.json, so a change there asks for a run of this script)."""
import copy
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_loop_scenes as loop  # noqa: E402  (the shared level pieces and the can helpers)

renderer = loop.renderer
METAL = "#9aa3ad"


def r3(v):
    return [round(x, 4) for x in v]


def part(name, pos=None, scale=None, comps=(), rot=None, children=(), **extra):
    """One scene object; only what is given is written."""
    o = {"name": name}
    o.update(extra)
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def bar_collider():
    return {"type": "CylinderCollider"}


# ---------------------------------------------------------------------------------------------
# Moving shelf: a wooden top with a striped front edge on a carriage with two wheels, running on
# a metal track between its two ends. The shelf object carries the collider, the tag "lift" (so
# cans ride on it) and the lift itself; its looks are children, so it moves as one piece.

def lift_shelf(ident, a, b, speed, width=1.6, depth=0.7, flip=True):
    top = a[1]
    along_x = abs(b[0] - a[0]) >= abs(b[2] - a[2])
    # Two wheels one behind the other on the track, their axles across it.
    wheels = [part("Wheel", [sx * width * 0.2, -0.2, 0] if along_x else [0, -0.2, sx * depth * 0.2],
                   [0.12, 0.04, 0.12], [renderer("cylinder", "#2f3338", "", 0.4)],
                   rot=[90, 0, 0] if along_x else [0, 0, 90]) for sx in (-1, 1)]
    shelf = part("Lift Shelf", [a[0], top - 0.06, a[2]], id=ident, tag="lift", comps=[
        {"type": "BoxCollider", "size": [width, 0.12, depth]},
        {"type": "lift", "platFormTran": "@" + ident, "targetTran": "@" + ident + "End",
         "moveSpeed": speed, "flipMove": flip}],
        children=[
            part("Top", [0, 0, 0], [width, 0.12, depth],
                 [renderer("box", "#ffffff", "wood", 0.25, tiling=[2, 0.3])]),
            part("Front Stripe", [0, 0, -depth / 2 - 0.012], [width + 0.02, 0.1, 0.025],
                 [renderer("box", "#ffffff", "hazard", 0.3, tiling=[width * 2, 0.25])]),
            part("Carriage", [0, -0.12, 0], [width * 0.5, 0.12, depth * 0.6],
                 [renderer("box", "#59616b", "metal", 0.6)]),
        ] + wheels)
    end = part("Lift Shelf End", [b[0], top - 0.06, b[2]], id=ident + "End")
    # The track under the wheels, from end to end along the way the shelf runs (sideways, or
    # toward the player), on a post at each end.
    rail_y = top - 0.06 - 0.27
    axis = 0 if along_x else 2
    lo, hi = min(a[axis], b[axis]) - 0.5, max(a[axis], b[axis]) + 0.5

    def on_track(t, y):
        return [t, y, a[2]] if along_x else [a[0], y, t]

    size = [hi - lo, 0.05, 0.08] if along_x else [0.08, 0.05, hi - lo]
    track = [part("Lift Track", on_track((lo + hi) / 2, rail_y), size, [renderer("box", "#6d747c", "metal", 0.6)])]
    for t in (lo + 0.05, hi - 0.05):
        track.append(part("Lift Track Post", on_track(t, rail_y / 2), [0.08, rail_y / 2, 0.08],
                          [renderer("cylinder", METAL, "metal", 0.6)]))
    return [shelf, end] + track


# ---------------------------------------------------------------------------------------------
# Cage: metal bars on three sides and the front, a striped top frame and bottom rail, standing
# on a table over its cans. The cage object moves (cageScript on it), its bars go with it.

def cage(ident, base, lift_by, speed, width=1.2, depth=0.6, height=1.4):
    bars = []
    front = 8
    for i in range(front):
        x = -width / 2 + width * i / (front - 1)
        bars.append(part("Bar", [x, height / 2, -depth / 2], [0.035, height / 2, 0.035],
                         [renderer("cylinder", "#c9ced4", "metal", 0.8), bar_collider()]))
    for sx in (-1, 1):
        for k in range(1, 4):
            z = -depth / 2 + depth * k / 3
            bars.append(part("Bar", [sx * width / 2, height / 2, z], [0.035, height / 2, 0.035],
                             [renderer("cylinder", "#c9ced4", "metal", 0.8), bar_collider()]))
    frame = part("Top Frame", [0, height + 0.03, 0], [width + 0.08, 0.06, depth + 0.08],
                 [renderer("box", "#ffffff", "hazard", 0.3, tiling=[width * 2, 0.3]),
                  {"type": "BoxCollider"}])
    rail = part("Bottom Rail", [0, 0.03, -depth / 2], [width + 0.08, 0.06, 0.06],
                [renderer("box", "#ffffff", "hazard", 0.3, tiling=[width * 2, 0.2])])
    top = [base[0], base[1] + lift_by, base[2]]
    return [part("Cage", base, id=ident, comps=[
                {"type": "cageScript", "platFormTran": "@" + ident, "targetTran": "@" + ident + "Top",
                 "moveSpeed": speed, "flipMove": False}],
                 children=bars + [frame, rail]),
            part("Cage Top", top, id=ident + "Top")]


# ---------------------------------------------------------------------------------------------
# Switch: a big red push button facing the player on a striped post. The thrown ball pressing
# it hides it and shows the pressed look beside it: a flat green button and a green lamp.

def switch(ident, pos, cages):
    x, y, z = pos  # the button's centre
    post = part("Switch Post", [x, y / 2 - 0.1, z + 0.12], [0.3, y - 0.2, 0.3], tag="wall",
                comps=[renderer("box", "#ffffff", "hazard", 0.3, tiling=[0.6, y * 1.6]),
                       {"type": "BoxCollider"}])
    plate = part("Plate", [0, 0, 0.02], [0.44, 0.02, 0.44],
                 [renderer("cylinder", "#3a3f45", "metal", 0.6)], rot=[90, 0, 0])
    up = part("Switch", pos, id=ident, comps=[
        {"type": "BoxCollider", "size": [0.44, 0.44, 0.3], "center": [0, 0, -0.1]},
        {"type": "switchScript", "switchOff": "@" + ident + "Pressed", "theCage": ["@" + c for c in cages]}],
        children=[plate,
                  part("Button", [0, 0, -0.06], [0.3, 0.07, 0.3],
                       [renderer("cylinder", "#e8262b", "", 0.9)], rot=[90, 0, 0]),
                  part("Dome", [0, 0, -0.17], [0.27, 0.27, 0.12], [renderer("sphere", "#ff4a4a", "", 0.9)])])
    down = part("Switch Pressed", pos, id=ident + "Pressed", active=False, children=[
        copy.deepcopy(plate),
        part("Button", [0, 0, -0.02], [0.3, 0.02, 0.3], [renderer("cylinder", "#3ccf4e", "", 0.9)], rot=[90, 0, 0]),
        part("Lamp", [0, 0.3, -0.03], [0.09, 0.09, 0.09], [renderer("sphere", "#8dff7a", "", 1.0)])])
    return [post, up, down]


# ---------------------------------------------------------------------------------------------
# Turntable: a disc on a column with wedges on its top and tabs around its rim, so its slow turn
# shows from the throw spot. Tagged "lift": the cans on it ride along.

def turntable(ident, centre, top, radius=0.85):
    x, z = centre
    column = part("Turntable Column", [x, (top - 0.08) / 2, z], [0.3, (top - 0.08) / 2, 0.3],
                  [renderer("cylinder", METAL, "metal", 0.6), {"type": "CylinderCollider"}])
    tabs = [part("Rim Tab", [radius * 0.985 * math.sin(k * math.pi / 4), 0, -radius * 0.985 * math.cos(k * math.pi / 4)],
                 [0.16, 0.1, 0.04], [renderer("box", "#ffffff" if k % 2 else "#ffcc0d", "", 0.5)],
                 rot=[0, -k * 45, 0]) for k in range(8)]
    disc = part("Turntable", [x, top - 0.04, z], id=ident, tag="lift", comps=[
        {"type": "CylinderCollider", "radius": radius, "height": 0.08},
        {"type": "liftRound"}],
        children=[part("Disc", [0, 0, 0], [radius * 2, 0.04, radius * 2],
                       [renderer("cylinder", "#2e86de", "turntable", 0.4)])] + tabs)
    return [column, disc]


# ---------------------------------------------------------------------------------------------
# Stopper: a block of glass in a striped frame that gives way once the ball has pressed on it for
# seven physics steps (one long press, or several short ones). Thick enough that a ball covering
# 0.3 m a step cannot pass through it between two steps.

def stopper(pos, width, height):
    x, y, z = pos  # bottom centre
    return [part("Glass Stopper", [x, y + height / 2, z], comps=[
        {"type": "BoxCollider", "size": [width, height, 0.3], "bounciness": 0},
        {"type": "ballStoper"}],
        children=[
            part("Glass", [0, 0, 0], [width, height, 0.3], [renderer("box", "#bfe6ff80", "", 1.0, castShadows=False)]),
            part("Frame Top", [0, height / 2, 0], [width + 0.06, 0.06, 0.32],
                 [renderer("box", "#ffffff", "hazard", 0.3, tiling=[width * 2, 0.25])]),
        ] + [part("Frame Side", [sx * width / 2, 0, 0], [0.06, height, 0.32],
                  [renderer("box", "#ffffff", "hazard", 0.3, tiling=[0.25, height * 2])]) for sx in (-1, 1)])]


# ---------------------------------------------------------------------------------------------
# Axis-locked crate: a crate between two rails that run away from the player. lockPosition holds
# its x, so a ball can only shove it along the rails, into whatever stands behind it.

def rail_crate(x, top, z, length=0.9):
    rails = [part("Crate Rail", [x + dx, top + 0.025, z + length / 2 - 0.25], [0.05, 0.05, length + 0.1],
                  [renderer("box", "#c0c7cf", "metal", 0.7)]) for dx in (-0.21, 0.21)]
    crate = part("Rail Crate", [x, top + 0.2, z], [0.36, 0.36, 0.36], tag="wall", comps=[
        renderer("box", "#d9a566", "wood", 0.2),
        {"type": "BoxCollider", "friction": 0.2},
        {"type": "Rigidbody", "mass": 1.2, "freezeRotationX": True, "freezeRotationY": True,
         "freezeRotationZ": True},
        {"type": "lockPosition", "lockX": True}],
        children=[part("Band", [0, 0, -0.51], [1.02, 0.22, 0.02],
                       [renderer("box", "#ffffff", "hazard", 0.3, tiling=[2, 0.4])])])
    return rails + [crate]


# ---------------------------------------------------------------------------------------------
# The split ball: the level's ball in purple with a bright crack, two markers either side of it
# where its parts appear, and the two part templates (smaller, lighter, tagged "subPlayer").

SPLIT_DELAY = 0.1     # s after the release
PART_MASS = 0.5       # kg
# Force for one 0.02 s step: (side, lift, forward) N -> about (2.8, 2, 7.8) m/s from rest, so the
# parts fly on to the shelves a little wider than the ball, one each side: a little slower
# than the ball (10.5 m/s at speed 2), half a second to the shelves, 1.4 m out to each side.
PART_PUSH = (70.0, 50.0, 196.0)


def split_ball(name, ident):
    b = loop.ball(name, ident)
    b["components"][0] = renderer("sphere", "#8e44ff", "split_ball", 0.85)
    b["components"].append({"type": "magicBall", "magicBallLeft": "@ballPartLeft",
                            "magicBallRight": "@ballPartRight", "leftPos": "@" + ident + "Left",
                            "rightPos": "@" + ident + "Right", "releasTimeRat": SPLIT_DELAY})
    # Children in the ball's own (scaled) space: 1 is the ball's diameter.
    b["children"] = [part("Left Part Spot", [-0.9, 0, 0], id=ident + "Left"),
                     part("Right Part Spot", [0.9, 0, 0], id=ident + "Right")]
    return b


def ball_part(name, ident, side):
    sx, up, fwd = PART_PUSH
    return {"name": name, "id": ident, "tag": "subPlayer", "scale": [0.26, 0.26, 0.26], "components": [
        renderer("sphere", "#b57bff", "split_ball", 0.85),
        {"type": "Rigidbody", "mass": PART_MASS, "angularDrag": 0.3},
        {"type": "SphereCollider", "friction": 0.4},
        {"type": "magicBallPart", "xVelocity": side * sx, "yVelocity": up, "zVelocity": fwd}]}


def level_common_split():
    doc = loop.level_common()

    def swap(objs):
        for o in objs:
            if o.get("id") == "firstBall":
                o.clear()
                o.update(split_ball("Ball", "firstBall"))
            swap(o.get("children", []))

    swap(doc["objects"])
    doc["templates"] = [split_ball("Ball", "ballTemplate") if t.get("id") == "ballTemplate" else t
                        for t in doc["templates"]]
    doc["templates"] += [ball_part("Ball Part Left", "ballPartLeft", -1),
                         ball_part("Ball Part Right", "ballPartRight", 1)]
    doc["notes"] = ("The shared level pieces with split balls: every ball splits 0.1 s after its "
                    "release into two parts that fly on either side of it. " + doc["notes"])
    return doc


# ---------------------------------------------------------------------------------------------
# The levels.

def outputs():
    yield "scenes/prefabs/level_common_split.json", level_common_split()


def main():
    if "--check" not in sys.argv[1:]:
        for path, doc in outputs():
            loop.write(path, doc)
        return
    import json
    stale = []
    for path, doc in outputs():
        try:
            with open(path) as f:
                same = json.load(f) == json.loads(json.dumps(loop.stamped(doc)))
        except (OSError, ValueError):
            same = False
        if not same:
            stale.append(path)
    for path in stale:
        print(f"{path}: not what tools/scenes/make_mechanics_levels.py writes; run it from the "
              "repository root and commit the result", file=sys.stderr)
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
