#!/usr/bin/env python3
"""Writes the sixty levels, the bonus stages and scenes/build.json from the short descriptions
in LEVELS and BONUS below. Run from the repository root: python3 tools/scenes/make_levels.py
(--check: exit 1 when a written file would change, without writing; --readme: rewrite the
level table in README.md from the descriptions and the stored solutions). The output is
committed; running it again gives the same bytes.

A level is a name and a list of pieces, each a call that reads as what stands there:

  T(x, top, z, rows)            a wooden table, its top `top` m high, with a stack of cans on it:
                                rows from the bottom, [3, 2, 1] is a pyramid of six
     width=..                      its width (else it fits the stack)
     stacks=[(dx, rows), ...]      several stacks along the table instead of one
     bombs=[(row, k)]              which cans of the (first) stack are bombs
     cage=Cage((sx, sy, sz))       a cage over the stack, lifted by a switch standing there
     stopper=True                  a glass block in front that gives way to a pressing ball
     crate=True                    a crate on rails in front (its x held): a ball shoves it in
  Lf(x, top, z, [n], to=(x2, z2), speed=..)   a shelf with a row of n cans, running to (x2, z2)
                                              and back; to=("up", dy) moves it up and down
  Tt(x, top, z, n)              a turntable with a ring of n cans
  S(x, top, z)                  a bomb (bomb_can=False: a can) on a little stool, a guard
  ball="split"                  every ball splits in two a moment after the throw

Positions are metres: x to the right, z away from the player (tables stand from 2.4 to 4.6),
the throw spot at (0, 1.17, -2.0) and the camera 4.5 m behind it. Cans are 0.3 m across, 0.4 m tall.
Each level also gets its own colours and designs of cans (Look), and the room of its quarter
of the game (rooms.py).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rooms  # noqa: E402  (the four rooms, a quarter of the levels each)
import make_mechanics_levels as mech_parts  # noqa: E402  (lifts, cages, switches, turntables, stoppers, crates)
from make_loop_scenes import bomb, box, can, level, renderer, shelf  # noqa: E402  (room, tables, cans)
import prefabs  # noqa: E402  (cans, bombs and tables written once, levels as their instances)

LEVEL_COUNT = 60
TUTORIAL_FILE = "tutorial.json"
ROW_STEP = 0.401      # height of a row of cans (a hair over a can, so stacks stand without overlap)
CAN_PITCH = 0.31      # centre to centre within a row

# ---------------------------------------------------------------------------------------------
# Looks. Each level draws its can colours and designs from here,
# by its own number, so no two neighbouring levels look alike.

PALETTES = [
    ["#e8412c", "#f2b632", "#2f7de1"], ["#3bb273", "#f07f2e", "#8e5bd6"], ["#2f7de1", "#e84a8a", "#f2d232"],
    ["#d64541", "#3fb6c6", "#ffffff"], ["#f07f2e", "#2e4a9e", "#9bd14b"], ["#8e5bd6", "#f2b632", "#3bb273"],
    ["#1f9e89", "#e8412c", "#f4efe6"], ["#e84a8a", "#2f7de1", "#f07f2e"], ["#4e8f3a", "#f2d232", "#c0392b"],
    ["#5b6ee1", "#ff9f43", "#ee5253"], ["#10ac84", "#feca57", "#5f27cd"], ["#c44569", "#546de5", "#f8a5c2"],
]
DESIGN_SETS = [
    ["can_stripes", "can_band"], ["can_rings", "can_dots"], ["can_wave", "can_plain"],
    ["can_band", "can_dots", "can_wave"], ["can_stripes", "can_rings"], ["can_plain", "can_stripes", "can_dots"],
    ["can_wave", "can_rings"], ["can_dots", "can_band"],
]
FLOOR_Y = 0.0


class Look:
    def __init__(self, n):
        self.colours = PALETTES[(n * 5) % len(PALETTES)]
        self.designs = DESIGN_SETS[(n * 3) % len(DESIGN_SETS)]
        self.count = 0

    def dress(self, obj):
        """Gives a can this level's colour and design, in turn."""
        r = obj["components"][0]
        r["color"] = self.colours[self.count % len(self.colours)]
        r["texture"] = self.designs[(self.count // len(self.colours)) % len(self.designs)]
        self.count += 1
        return obj


# ---------------------------------------------------------------------------------------------
# Pieces. Each piece function returns a Piece: its scene objects, how many cans count, and the
# mechanics it shows. The moving and acting parts are make_mechanics_levels.py's.

class Piece:
    def __init__(self, objects, cans, mechanics=()):
        self.objects, self.cans, self.mechanics = objects, cans, set(mechanics)


class Cage:
    """A cage over the stack of its table, lifted `rise` m (more if its stack is taller) by a
    switch standing at `switch`."""
    def __init__(self, switch, rise=1.45, speed=1.2):
        self.switch, self.rise, self.speed = switch, rise, speed


def r3(v):
    return [round(c, 3) for c in v]


def ring_radius(n):
    """Radius of a ring of n cans standing a can apart (eight make a ring of 0.62 m)."""
    return max(0.4, n * 0.487 / (2 * math.pi))


def stack(name, x, base, z, rows, bombs=(), look=None, ring=False, rides=False):
    """Cans in rows (bottom first) centred on x, standing on a surface at height `base`; with
    `ring` the one row stands in a circle round (x, z) instead. With `rides` the surface moves:
    bombs get the can's ride-along too (a bomb is a can that explodes, and one left behind by
    its shelf or turntable would be shoved off by its neighbours)."""
    objs, count = [], 0
    for r, n in enumerate(rows):
        y = base + 0.2 + r * ROW_STEP
        for k in range(n):
            cx, cz = x + (k - (n - 1) / 2) * CAN_PITCH, z
            if ring:
                a = 2 * math.pi * (k + 0.5) / n
                cx, cz = x + ring_radius(n) * math.sin(a), z - ring_radius(n) * math.cos(a)
            tag = f"{name} {r + 1}.{k + 1}"
            if (r, k) in bombs:
                objs.append(bomb(f"Bomb {tag}", r3([cx, y, cz])))
                if rides:
                    objs[-1]["components"].append({"type": "can"})
            else:
                objs.append(look.dress(can(f"Can {tag}", r3([cx, y, cz]), 0)))
            count += 1
    return objs, count


# A body the code moves (or switches off) rather than the physics: it pushes cans as it goes, and
# a replay's dump of the scene's bodies shows where it is.
KINEMATIC = {"type": "Rigidbody", "isKinematic": True, "useGravity": False}


def table(x, top, z, rows, width=None, bombs=(), cage=None, stopper=False, crate=False, stacks=None,
          look=None, index=0):
    """A wooden table with a stack on it; `stacks` = [(dx, rows), ...] puts several along it.
    With a stopper or a crate the table is deeper: the glass or the crate stands in front."""
    name = f"Table {index + 1}"
    stacks = stacks or [(0, rows)]
    widest = max(max(r) * CAN_PITCH + abs(dx) * 2 for dx, r in stacks)
    width = width or round(widest + 0.5, 2)
    depth, stack_z = (1.3, z + 0.1) if stopper else (1.2, z + 0.45) if crate else (0.7, z)
    mech = {"bomb"} if bombs else set()
    objs = shelf(name, x, top, z, width=width, depth=depth)
    n = 0
    for s_index, (dx, r) in enumerate(stacks):
        cans, c = stack(f"{name}{'abcdef'[s_index] if len(stacks) > 1 else ''}", x + dx, top, stack_z, r,
                        bombs if s_index == 0 else (), look)
        objs += cans
        n += c
    height = len(max((r for _, r in stacks), key=len)) * ROW_STEP
    if cage:
        ident = f"cage{index}"
        # Lifted, the cage's lower edge clears the top of its stack, however tall.
        rise = max(cage.rise, round(height + 0.25, 2))
        bars = mech_parts.cage(ident, [x, top, stack_z], lift_by=rise, speed=cage.speed,
                               width=round(widest + 0.25, 2), depth=0.6, height=round(height + 0.2, 2))
        bars[0]["components"].insert(0, KINEMATIC)
        objs += bars
        objs += mech_parts.switch(f"switch{index}", list(cage.switch), [ident])
        mech.add("cage and switch")
    if stopper:
        glass = mech_parts.stopper([x, top, z - 0.45], round(width - 0.7, 2), round(height + 0.1, 2))
        glass[0]["components"].insert(0, KINEMATIC)
        objs += glass
        mech.add("stopper")
    if crate:
        objs += mech_parts.rail_crate(x, top, z - 0.35)
        mech.add("axis lock")
    return Piece(objs, n, mech)


def lift(x, top, z, rows, to, speed, width=None, bombs=(), look=None, index=0):
    """A shelf that runs from (x, z) to `to` and back: (x2, z2) along the floor on a track, or
    ("up", dy) straight up and down. Only cans standing on the shelf itself ride along, so a
    shelf carries one row: a can standing on a riding can is left to the physics, which shakes
    it off a shelf that slides or bounces it off one that rises."""
    assert len(rows) == 1, "only the cans standing on a moving shelf ride on it: one row"
    ident = f"lift{index}"
    width = width or round(max(rows) * CAN_PITCH + 0.5, 2)
    if to[0] == "up":
        objs = [{"name": f"Lift {index + 1}", "id": ident, "tag": "lift", "position": r3([x, top - 0.06, z]),
                 "components": [{"type": "BoxCollider", "size": [width, 0.12, 0.7]},
                                {"type": "lift", "platFormTran": f"@{ident}", "targetTran": f"@{ident}End",
                                 "moveSpeed": speed, "flipMove": True}],
                 "children": [{"name": "Top", "scale": [width, 0.12, 0.7],
                               "components": [renderer("box", "#ffffff", "wood", 0.25, tiling=[2, 0.3])]},
                              {"name": "Front Stripe", "position": [0, 0, -0.362], "scale": [width + 0.02, 0.1, 0.025],
                               "components": [renderer("box", "#ffffff", "hazard", 0.3, tiling=[width * 2, 0.25])]}]},
                {"name": f"Lift {index + 1} End", "id": f"{ident}End", "position": r3([x, top - 0.06 + to[1], z])}]
        # Two striped poles it slides between.
        for sx in (-1, 1):
            h = top + max(0, to[1]) + 0.5
            objs.append(box(f"Lift {index + 1} Pole", r3([x + sx * (width / 2 + 0.08), h / 2, z]), [0.08, round(h, 3), 0.08],
                            "#ffffff", "hazard", collider=False))
    else:
        objs = mech_parts.lift_shelf(ident, [x, top, z], [to[0], top, to[1]], speed, width=width)
    cans, n = stack(f"Lift {index + 1}", x, top, z, rows, bombs, look, rides=True)
    return Piece(objs + cans, n, {"lift"} | ({"bomb"} if bombs else set()))


def turntable(x, top, z, cans, bombs=(), look=None, index=0):
    """A turning disc with a ring of `cans` (one layer: a can on a can would not turn with it)."""
    objs = mech_parts.turntable(f"turntable{index}", (x, z), top, radius=round(ring_radius(cans) + 0.23, 2))
    ring, n = stack(f"Turntable {index + 1}", x, top, z, [cans], bombs, look, ring=True, rides=True)
    return Piece(objs + ring, n, {"turntable"} | ({"bomb"} if bombs else set()))


def stool(x, top, z, bomb_can=True, look=None, index=0):
    """A single can, a bomb unless told, on a little stool: a guard in front of a stack."""
    objs = [box(f"Stool {index + 1}", r3([x, top / 2, z]), [0.34, top, 0.34],
                "#8d6e63", "wood", tag="wall")]
    if bomb_can:
        objs.append(bomb(f"Bomb Stool {index + 1}", r3([x, top + 0.2, z])))
    else:
        objs.append(look.dress(can(f"Can Stool {index + 1}", r3([x, top + 0.2, z]), 0)))
    return Piece(objs, 1, {"bomb"} if bomb_can else set())


PIECES = {"table": table, "lift": lift, "turntable": turntable, "stool": stool}


# ---------------------------------------------------------------------------------------------
# The descriptions: T a table, Lf a moving shelf, Tt a turntable, S a stool; see the top.

def T(*a, **k):
    return ("table", a, k)


def Lf(*a, **k):
    return ("lift", a, k)


def Tt(*a, **k):
    return ("turntable", a, k)


def S(*a, **k):
    return ("stool", a, k)


class L:
    def __init__(self, name, *pieces, ball="plain", balls=6, total=None):
        self.name, self.pieces, self.ball, self.balls, self.total = name, pieces, ball, balls, total


PYR3 = [3, 2, 1]
PYR4 = [4, 3, 2, 1]
WALL3 = [3, 3]
TOWER = [1, 1, 1]

LEVELS = {
    # A pyramid, then stacks on three tables with a bomb among them.
    1: L("First toss", T(0, 1.0, 3.0, PYR3, width=2.4)),
    2: L("Three tables", T(-1.9, 0.9, 2.6, [2, 1], width=1.6), T(1.9, 0.9, 2.6, [2, 1], width=1.6),
         T(0, 1.2, 3.4, [2, 1], width=2.0, bombs=[(1, 0)])),
    # One mechanic a level.
    3: L("Moving shelf", Lf(-1.6, 1.0, 3.0, [5], to=(1.6, 3.0), speed=0.8, width=1.6)),
    4: L("Caged", T(0, 1.0, 3.0, PYR3, width=2.0, cage=Cage((1.9, 1.35, 2.3)))),
    5: L("Merry-go-round", Tt(0, 1.0, 3.0, 8)),
    6: L("Glass", T(0, 1.0, 3.0, PYR3, width=2.2, stopper=True)),
    7: L("Split", T(0, 1.0, 3.0, None, width=4.6, stacks=[(-1.6, [2, 1]), (0, [2, 1]), (1.6, [2, 1])]), ball="split"),
    # Several tables, tables at depth, and the mechanics again one at a time.
    8: L("Crate", T(0, 1.0, 3.0, PYR3, crate=True)),
    9: L("Near and far", T(-1.3, 1.0, 2.6, PYR3), T(1.4, 1.3, 4.2, [2, 1])),
    10: L("Two towers", T(-1.6, 1.1, 3.0, TOWER), T(1.6, 1.1, 3.0, TOWER)),
    11: L("Step up", T(-1.6, 0.9, 2.6, [2, 1]), T(0, 1.2, 3.2, [2, 1]), T(1.6, 1.5, 3.8, [2, 1])),
    12: L("Big pyramid", T(0.4, 1.0, 3.4, PYR4)),
    13: L("Side lift", T(-1.6, 1.0, 2.8, [2, 1]), Lf(0.2, 1.3, 3.8, [3], to=(1.8, 3.8), speed=0.9)),
    14: L("Guarded", T(0, 1.2, 3.8, PYR3), S(-0.7, 0.9, 2.6), S(0.7, 0.9, 2.6)),
    15: L("Cage and stack", T(-1.4, 1.0, 3.2, PYR3, cage=Cage((0.3, 1.25, 2.5))), T(1.8, 1.2, 3.6, [2, 1])),
    16: L("Wall", T(0, 1.1, 3.6, [4, 4, 4], width=1.9)),
    17: L("Spin and shelf", Tt(-1.3, 1.1, 3.4, 6), T(1.8, 0.9, 2.6, [2, 1])),
    18: L("Up and down", Lf(0, 0.9, 3.4, [5], to=("up", 0.8), speed=0.6), T(-2.2, 1.3, 3.0, [1, 1])),
    19: L("Wide row", T(0, 1.1, 3.6, [9], width=3.4), ball="split"),
    20: L("Deep", T(-1.8, 0.9, 2.4, [2, 1]), T(0.2, 1.2, 3.3, [2, 1]), T(1.9, 1.4, 4.0, [3, 2, 1])),
    21: L("Crates", T(-1.3, 1.0, 3.0, [3, 2], crate=True), T(1.5, 1.2, 3.4, [2, 2], crate=True)),
    22: L("Passing", Lf(-1.0, 1.0, 3.0, [3], to=(1.0, 3.0), speed=0.8), Lf(1.0, 1.4, 4.2, [3], to=(-1.0, 4.2), speed=0.8)),
    23: L("Glass and fire", T(-1.3, 1.0, 3.2, [3], width=1.9, stopper=True, bombs=[(0, 1)]), T(1.5, 1.2, 3.6, PYR3, bombs=[(0, 1)])),
    24: L("Switchback", T(-1.7, 1.0, 3.0, [2, 1], cage=Cage((0, 1.1, 2.4))), T(1.7, 1.0, 3.0, [2, 1])),
    # A column of single cans stands three high; a fourth on top wobbles it down on its own.
    25: L("Towers with tops", T(-2.0, 1.0, 3.0, [1, 1, 1]), T(0, 1.6, 3.6, [1, 1, 1]), T(2.0, 1.0, 3.0, [1, 1, 1]),
          S(0, 0.8, 2.4)),
    26: L("Big wheel", Tt(0, 1.0, 3.4, 10)),
    27: L("Two rows", T(0, 0.9, 2.8, [5], width=2.1), T(0, 1.3, 3.8, [5], width=2.1), ball="split"),
    28: L("High shelf", T(-1.2, 1.6, 4.2, PYR3), T(1.4, 1.6, 4.4, PYR3)),
    29: L("Coming closer", Lf(0, 1.1, 4.4, [4], to=(0, 3.2), speed=0.7), T(-2.2, 1.0, 2.8, [1, 1])),
    30: L("Cage and lift", T(-1.5, 1.0, 3.0, PYR3, cage=Cage((0.2, 1.1, 2.4))),
          Lf(1.4, 1.4, 4.2, [3], to=(2.4, 4.2), speed=0.7)),
    # Mechanics meet each other; more cans, further away.
    31: L("Minefield", T(0, 1.1, 3.6, [4, 3, 2], width=1.8, bombs=[(0, 0), (0, 3)]), S(-1.2, 0.9, 2.6),
          S(1.2, 0.9, 2.6)),
    32: L("Two wheels", Tt(-1.4, 1.0, 3.2, 6), Tt(1.4, 1.2, 3.8, 6)),
    # The glass gives way only to a ball that keeps pressing on it, and a swept ball bounces off
    # at once: breaking one takes a ball or two, so what stands behind a glass is one row.
    33: L("Glass twins", T(-1.4, 1.0, 3.0, [3], width=1.6, stopper=True), T(1.4, 1.0, 3.0, [3], width=1.6, stopper=True)),
    34: L("Crate towers", T(-1.5, 1.0, 3.0, [1, 1, 1, 1], crate=True), T(1.5, 1.0, 3.0, [1, 1, 1, 1], crate=True),
          T(0, 1.4, 4.2, [2, 1])),
    35: L("Fast lane", Lf(-1.2, 1.2, 3.6, [5], to=(1.2, 3.6), speed=1.4)),
    36: L("Far switch", T(0, 1.3, 4.2, PYR4, cage=Cage((-2.4, 1.3, 3.0))), T(2.2, 1.0, 2.8, [1, 1])),
    37: L("Split and fire", T(0, 1.1, 3.4, [8], width=3.0, bombs=[(0, 2), (0, 5)]), S(0, 0.9, 2.4), ball="split"),
    38: L("Five stacks", T(-2.1, 0.9, 2.6, [1]), T(-1.1, 1.1, 3.2, [2, 1]), T(0, 1.3, 3.8, [2, 1]),
          T(1.1, 1.1, 3.2, [2, 1]), T(2.1, 0.9, 2.6, [1])),
    39: L("Wheel and glass", Tt(0.4, 1.1, 3.6, 7), T(-2.0, 1.0, 2.8, [2, 1], width=1.6, stopper=True)),
    40: L("Double cage", T(-1.5, 1.1, 3.6, PYR3, cage=Cage((0, 1.0, 2.4))), T(1.5, 1.1, 3.6, PYR3, cage=Cage((0.5, 1.0, 2.4)))),
    41: L("Lifts and fire", Lf(-1.2, 1.0, 3.0, [4], to=("up", 0.7), speed=0.6, bombs=[(0, 1)]),
          Lf(1.4, 1.2, 3.8, [4], to=("up", -0.5), speed=0.6, bombs=[(0, 2)])),
    42: L("Great wall", T(0, 1.1, 3.8, [5, 5, 5], width=2.2)),
    43: L("Deep lift", T(-1.6, 1.0, 2.6, [2, 1]), Lf(1.0, 1.3, 4.5, [4], to=(1.0, 3.3), speed=0.8)),
    44: L("Wide wheel", Tt(0, 1.0, 3.2, 6), T(0, 1.4, 4.2, [5], width=2.1), ball="split"),
    45: L("All together", T(-2.0, 1.0, 2.8, [2, 1], cage=Cage((-0.7, 1.0, 2.4))), Tt(0.4, 1.3, 3.9, 6),
          T(2.2, 1.0, 2.8, [2, 1], width=1.6, stopper=True)),
    46: L("Swing shift", Lf(-1.6, 1.0, 3.0, [5], to=("up", 0.6), speed=0.5), Lf(1.6, 1.0, 3.0, [5], to=("up", 0.6), speed=0.7)),
    47: L("Bomb tower", T(0, 1.1, 3.6, [3, 3, 3], width=1.5, bombs=[(1, 1)]), S(-1.6, 1.0, 2.8), S(1.6, 1.0, 2.8, bomb_can=False)),
    48: L("Crate wall", T(0, 1.1, 3.4, [4, 4, 4], width=1.9, crate=True)),
    49: L("Carousel row", Tt(-1.5, 1.0, 3.0, 5), Tt(1.5, 1.0, 3.0, 5), T(0, 1.5, 4.5, [5], width=2.1), ball="split"),
    50: L("Bars and glass", T(-1.5, 1.1, 3.6, PYR3, cage=Cage((0, 1.0, 2.4))), T(1.5, 1.1, 3.4, [2, 1], width=1.6, stopper=True)),
    51: L("Rush hour", Lf(-1.0, 1.0, 2.8, [3], to=(1.0, 2.8), speed=0.9), Lf(1.0, 1.3, 3.8, [3], to=(-1.0, 3.8), speed=0.8),
          T(0, 1.5, 4.4, [2, 1])),
    52: L("Sky shelves", T(-1.8, 1.6, 4.0, [2, 1]), T(0, 1.7, 4.6, PYR3), T(1.8, 1.6, 4.0, [2, 1])),
    53: L("Fire line", T(0, 1.0, 3.0, [7], width=2.7, bombs=[(0, 1), (0, 5)]), T(0, 1.4, 4.0, PYR3), ball="split"),
    54: L("Three cages", T(-2.0, 1.0, 3.0, [2, 1], cage=Cage((-1.0, 1.0, 2.4))), T(0, 1.3, 4.0, [2, 1], cage=Cage((0.3, 1.0, 2.6))),
          T(2.0, 1.0, 3.0, [2, 1], cage=Cage((1.1, 1.0, 2.4)))),
    55: L("Wheel and crates", Tt(0, 1.1, 3.6, 8), T(-2.3, 1.0, 2.8, [1, 1, 1], width=1.0, crate=True),
          T(2.3, 1.0, 2.8, [1, 1, 1], width=1.0, crate=True)),
    56: L("Glass maze", T(-1.9, 1.0, 2.8, [2], width=1.6, stopper=True, bombs=[(0, 0)]), T(0, 1.3, 3.8, PYR3, width=1.6),
          T(1.9, 1.0, 2.8, [2], width=1.6, stopper=True, bombs=[(0, 1)])),
    57: L("Elevators", Lf(-1.4, 0.9, 3.4, [5], to=("up", 0.9), speed=0.9), Lf(1.4, 1.8, 3.4, [5], to=("up", -0.9), speed=0.9)),
    58: L("Grand wheel", Tt(0, 1.0, 3.6, 9, bombs=[(0, 4)]), S(-1.8, 0.9, 2.6), S(1.8, 0.9, 2.6)),
    59: L("Final rehearsal", T(-2.0, 1.0, 2.8, PYR3, cage=Cage((-0.8, 1.0, 2.3)), bombs=[(0, 1)]), Lf(0.2, 1.3, 4.0, [3], to=("up", 0.5), speed=0.65),
          T(2.1, 1.0, 2.8, [2], width=1.6)),
    60: L("Grand finale", Tt(-2.2, 1.0, 2.8, 6), T(0, 1.4, 4.2, PYR3, cage=Cage((-1.0, 1.0, 2.4))),
          Lf(2.2, 1.0, 2.8, [3], to=("up", 0.5), speed=0.6, bombs=[(0, 1)])),
}

# Balls each level gives: with the pieces above, what brings a careful player's wins near the
# designed curve below (tools/scenes/tune_difficulty.py measures every count).
BALLS = {
    1: 5, 2: 7, 3: 6, 4: 5, 5: 4, 6: 5, 7: 6, 8: 3, 9: 6, 10: 5,
    11: 8, 12: 5, 13: 5, 14: 5, 15: 7, 16: 6, 17: 5, 18: 5, 19: 7, 20: 7,
    21: 5, 22: 5, 23: 7, 24: 5, 25: 7, 26: 6, 27: 7, 28: 8, 29: 5, 30: 8,
    31: 6, 32: 5, 33: 8, 34: 5, 35: 4, 36: 6, 37: 6, 38: 7, 39: 6, 40: 8,
    41: 6, 42: 6, 43: 4, 44: 7, 45: 8, 46: 8, 47: 5, 48: 4, 49: 7, 50: 7,
    51: 7, 52: 8, 53: 7, 54: 8, 55: 5, 56: 7, 57: 7, 58: 6, 59: 7, 60: 7,
}
for _n, _b in BALLS.items():
    LEVELS[_n].balls = _b

# The designed difficulty: the share of tries a careful player wins (`tintoss solve --difficulty`
# measures it: aim read off the preview, a finger's error of 1 % / 2 % of the screen and 0.1 on
# the speed). It falls evenly from 95 % at level 1 to 30 % at level 60; in the first 15 levels
# no level falls more than 15 points below the one before, no level is under 20 %, and a bonus
# stage stays easy. Written to scenes/difficulty.json beside the levels, which the command
# compares with what it measures.
CURVE_FIRST, CURVE_LAST = 0.95, 0.30
CURVE_RULES = {"first_levels": 15, "largest_step": 0.15, "floor": 0.20, "bonus_floor": 0.80}


def designed_win_rate(n):
    return round(CURVE_FIRST - (CURVE_FIRST - CURVE_LAST) * (n - 1) / (LEVEL_COUNT - 1), 3)


BONUS_WIN_RATE = 0.9


def difficulty_file():
    rates = {str(n): designed_win_rate(n) for n in range(1, LEVEL_COUNT + 1)}
    rates.update({str(b): BONUS_WIN_RATE for b in BONUS})
    doc = {"written_by": "tools/scenes/make_levels.py", "careful_win_rate": rates, "bonus": sorted(BONUS)}
    doc.update(CURVE_RULES)
    return json.dumps(doc, indent=1) + "\n"


# Bonus stages: build index -> (the level that jumps to it, description). Lots of cans and
# nothing to lose: balls are not counted and there are plenty of them.
BONUS = {
    62: (15, L("Can carnival", T(-2.2, 0.9, 2.8, PYR3), T(0, 1.1, 3.4, PYR4), T(2.2, 0.9, 2.8, PYR3),
               T(0, 1.6, 4.6, [5, 4], width=2.1), balls=40, total=26)),
    63: (30, L("Can mountain", T(-1.5, 1.0, 3.2, [5, 4, 3, 2, 1], width=2.0), T(1.6, 1.0, 3.2, [5, 4, 3, 2, 1], width=2.0),
               balls=40, total=26)),
    64: (45, L("Can city", T(-2.4, 0.9, 2.6, [2, 2, 2]), T(-0.8, 1.2, 3.4, [3, 3, 3]), T(0.8, 1.2, 3.4, [3, 3, 3]),
               T(2.4, 0.9, 2.6, [2, 2, 2]), T(0, 1.6, 4.6, [6], width=2.4), balls=40, total=30)),
}


# ---------------------------------------------------------------------------------------------

def build_level(n, desc, bonus_after=None, jump_to=None, bonus=False):
    look = Look(n)
    objects, total, mechanics = [], 0, set()
    for i, (kind, a, k) in enumerate(desc.pieces):
        p = PIECES[kind](*a, look=look, index=i, **k)
        objects += p.objects
        total += p.cans
        mechanics |= p.mechanics
    room, overrides = room_prefab(bonus_after - 1 if bonus else n)
    objects.append({"include": f"../prefabs/{room}.json"})
    if jump_to:
        overrides.append({"on": "@tracker", "type": "playerHealth", "jumpBonouseStage": True,
                          "jumpBonouseStageInt": jump_to})
    if bonus:
        overrides.append({"on": "@tracker", "type": "playerHealth", "AfterBonouseStage": bonus_after})
        objects.append({"name": "Bonus Stage", "components": [{"type": "ballCollEnter"}]})
        # Balls that fly over the tables end at the back wall here; cans fall to the counting floor.
        objects.append({"name": "Bonus Clean-up Volume", "position": [0, 3.2, 5.0], "scale": [40, 1.6, 0.4],
                        "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "bonouseStageCleaner"}]})
    doc = level(prefabs.instances(objects), total_can=desc.total or total, balls=desc.balls,
                notes=f"Level {n}: {desc.name}.", extra_overrides=overrides)
    doc = {"written_by": "tools/scenes/make_levels.py", **doc}
    if desc.ball == "split":
        # The shared pieces with split balls on the stand and in the spawner.
        doc["objects"][0] = {"include": "../prefabs/level_common_split.json", "shared": True}
        mechanics.add("split ball")
    return doc, sorted(mechanics), total


def room_prefab(n):
    """The prefab of level n's room (its walls and pictures; scenes/prefabs/room_NAME.json) and
    the overrides that dress the shared floor, trim, skirting and light as that room."""
    objects, overrides = rooms.backdrop(n)
    name = rooms.ROOMS[rooms.room_of(n)]["name"]
    return f"room_{name.lower()}", overrides


def room_prefab_doc(k):
    objects, _ = rooms.backdrop(k * rooms.LEVELS_PER_ROOM + 1)
    name = rooms.ROOMS[k]["name"]
    return {"written_by": "tools/scenes/make_levels.py",
            "notes": f"The {name.lower()}'s back wall and pictures (tools/scenes/rooms.py); a level that "
                     "includes it sets the shared room's floor, trim, skirting and light with overrides.",
            "objects": objects}


def dumps(doc):
    """JSON with lists of plain values on one line, so a level reads (and diffs) by object."""
    def write(v, ind):
        pad = " " * ind
        if isinstance(v, dict):
            if not v:
                return "{}"
            flat = json.dumps(v)
            if "include" in v and len(flat) <= 180:
                return flat  # an instance on one line
            if len(flat) <= 90 and all(not isinstance(x, dict) and not (isinstance(x, list) and any(
                    isinstance(y, (dict, list)) for y in x)) for x in v.values()):
                return flat
            items = [f'{pad} {json.dumps(k)}: {write(x, ind + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list):
            if all(not isinstance(x, (dict, list)) for x in v):
                return "[" + ", ".join(json.dumps(x) for x in v) + "]"
            return "[\n" + ",\n".join(f"{pad} " + write(x, ind + 1) for x in v) + "\n" + pad + "]"
        return json.dumps(v)
    return write(doc, 0) + "\n"


def solution_header(index):
    """(balls, stars) of the stored solution of a build index, or None."""
    path = f"scenes/solutions/level_{index:02d}.txt"
    if not os.path.exists(path):
        return None
    first = open(path).readline()
    # "# Level 12: won with 4 balls in 9 s, 3 stars."
    words = first.replace(",", " ").split()
    try:
        return int(words[5]), int(words[-2])
    except (IndexError, ValueError):
        return None


def careful_figures():
    """What `tintoss solve --difficulty --svg docs/difficulty.svg` measured, by build index."""
    path = "docs/difficulty.json"
    if not os.path.exists(path):
        return {}
    return {int(k): v for k, v in json.load(open(path)).get("levels", {}).items()}


def readme_table(rows):
    careful = careful_figures()
    out = ["| Level | Name | Mechanics | Cans | Balls | Stored run | Wins by a careful player (designed) |",
           "|---|---|---|---|---|---|---|"]
    for index, label, name, mech, total, balls in rows:
        sol = solution_header(index)
        run = f"{sol[0]} balls, {'★' * sol[1]}" if sol else "not solved"
        fig = careful.get(index)
        want = designed_win_rate(index) if index <= LEVEL_COUNT else BONUS_WIN_RATE
        wins = f"{round(100 * fig['wins'] / fig['tries'])} % ({round(100 * want)} %)" if fig else "-"
        out.append(f"| {label} | {name} | {', '.join(mech) or 'cans only'} | {total} | {balls} | {run} | {wins} |")
    return "\n".join(out) + "\n"


def update_readme(rows):
    begin, end = "<!-- level table: written by tools/scenes/make_levels.py --readme -->\n", "<!-- end of level table -->\n"
    text = open("README.md").read()
    if begin not in text or end not in text:
        print("README.md has no level table markers")
        return 1
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open("README.md", "w") as f:
        f.write(head + begin + readme_table(rows) + end + tail)
    return 0


def main():
    check = "--check" in sys.argv[1:]
    files = {}
    table_rows = []
    missing = [n for n in range(1, LEVEL_COUNT + 1) if n not in LEVELS]
    if missing:
        sys.exit(f"tools/scenes/make_levels.py: LEVELS has no description of level(s) {missing}")
    for n in range(1, LEVEL_COUNT + 1):
        desc = LEVELS[n]
        jump = next((b for b, (src, _) in BONUS.items() if src == n), None) if bonus_listed() else None
        doc, mech, total = build_level(n, desc, jump_to=jump)
        files[f"scenes/levels/level_{n:02d}.json"] = dumps(doc)
        table_rows.append((n, str(n), desc.name, mech, total, desc.balls))
    for b, (src, desc) in sorted(BONUS.items()):
        doc, mech, total = build_level(b, desc, bonus_after=src + 1, bonus=True)
        files[f"scenes/levels/bonus_{b:02d}.json"] = dumps(doc)
        table_rows.append((b, f"bonus ({b}, after {src})", desc.name, mech, total, desc.balls))
    if "--readme" in sys.argv[1:]:
        return update_readme(table_rows)
    files["scenes/build.json"] = build_list(sorted(BONUS))
    for name in prefabs.PREFABS:
        files[f"scenes/prefabs/{name}.json"] = dumps(prefabs.prefab_doc(name))
    for k, room in enumerate(rooms.ROOMS):
        files[f"scenes/prefabs/room_{room['name'].lower()}.json"] = dumps(room_prefab_doc(k))
    files["scenes/difficulty.json"] = difficulty_file()
    changed = []
    for path, text in files.items():
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            changed.append(path)
        if not check:  # every file, changed or not, so tools/scenes/make_all.py sees what this writes
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if check and changed:
        print("out of date: " + ", ".join(changed) + " (run python3 tools/scenes/make_levels.py)")
        return 1
    return 0


def bonus_listed():
    """The bonus stages come after the tutorial in the build list, so they wait for it."""
    return os.path.exists(f"scenes/{TUTORIAL_FILE}")


def build_list(bonus_indexes):
    """0 the main menu, 1-60 the levels, 61 the tutorial, then the bonus stages; named scenes
    (the timed mode) after them, as the build list already has them."""
    old = json.load(open("scenes/build.json")) if os.path.exists("scenes/build.json") else {"scenes": []}
    entries = old["scenes"]
    first = entries[0] if entries else "main_menu.json"
    named = [e for e in entries[1:] if isinstance(e, dict) and "name" in e
             and not str(e.get("file", "")).startswith("levels/") and e.get("file") != TUTORIAL_FILE]
    named = [e for e in named if e != first]
    scenes = [first] + [f"levels/level_{n:02d}.json" for n in range(1, LEVEL_COUNT + 1)]
    if bonus_listed():
        scenes.append(TUTORIAL_FILE)
        scenes += [f"levels/bonus_{b:02d}.json" for b in bonus_indexes]
    scenes += named
    return "{ \"written_by\": \"tools/scenes/make_levels.py\",\n  \"scenes\": [\n" + ",\n".join("  " + json.dumps(e) for e in scenes) + "\n] }\n"


if __name__ == "__main__":
    sys.exit(main())
