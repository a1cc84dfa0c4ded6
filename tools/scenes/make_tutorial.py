#!/usr/bin/env python3
"""Writes scenes/tutorial.json, the first-play scene (build index 61): the level room and loop
of prefabs/level_common.json with its tutorial switches on, the level screen of
prefabs/level_ui.json, four cans brought in one at a time, the "NextCan" volume they fall
through, the pointing hand, the drag hint on the ball and the two-page how-to-play panel.

The room and loop are copied from level_common.json rather than included, because the tutorial
changes them: the ball starts hidden (the panel shows it), the ball carries
the drag hint, the spawner and the clean-up volume have their tutorial switches on. Run this
again after level_common.json changes. Run from the repository root."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import rooms  # noqa: E402
from ui import button, icon, image, label, obj, rect, stretch, text  # noqa: E402

INK = "#22304a"
T = "tutorial"  # the id of the howToPlayMenu's object
CANVAS = "Tutorial Canvas"
TABLE_Z = 3.0
CANS = [  # name, x, design, colour
    ("Can 1", 0.0, "can_stripes", "#e8412c"),
    ("Can 2", -0.8, "can_dots", "#3bb273"),
    ("Can 3", 0.8, "can_band", "#f2b632"),
    ("Can 4", 0.4, "can_rings", "#2f7de1"),
]


def room_and_loop():
    with open("scenes/prefabs/level_common.json") as f:
        common = json.load(f)
    objects = copy.deepcopy(common["objects"])
    for o in objects:
        if o.get("id") == "tracker":
            for c in o["components"]:
                if c["type"] == "playerRelease":
                    c["isTutorial"] = True
            ball = o["children"][0]
            ball["components"].append({"type": "handHelp", "handHelper": "@dragHint"})
            # Hidden until the practice starts. Only the ball: the tracker beside it must be
            # there from the first frame, when the clean-up volume takes it.
            ball["active"] = False
        for c in o.get("components", []):
            if c["type"] == "gameCleaner":
                c["isTutorial"] = True
    return objects, copy.deepcopy(common.get("templates", []))


def box(name, pos, scale, color, texture="", tiling=None, tag=None, collider=True):
    r = {"type": "MeshRenderer", "mesh": "box", "color": color, "shininess": 0.2, "texture": texture,
         "castShadows": True}
    if tiling:
        r["tiling"] = tiling
    o = {"name": name, "position": pos, "scale": scale, "components": [r]}
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if tag:
        o["tag"] = tag
    return o


def table():
    objs = [box("Table", [0, 0.95, TABLE_Z], [2.4, 0.1, 0.7], "#ffffff", "wood", [3, 1], tag="wall")]
    for dx in (-1.05, 1.05):
        for dz in (-0.22, 0.22):
            objs.append(box("Table Leg", [dx, 0.45, TABLE_Z + dz], [0.07, 0.9, 0.07], "#6b4a2e", "wood"))
    # Below the table top, over the whole floor of the clean-up volume (40 x 30 about z = 5): a
    # can knocked off passes through on its way down wherever it lands, also one that a hard
    # hit carries on through the back wall, before the clean-up volume takes it.
    objs.append({"name": "Next Can Volume", "tag": "NextCan", "position": [0, 0.62, 5],
                 "scale": [40, 0.3, 30], "components": [{"type": "BoxCollider", "isTrigger": True}]})
    return objs


def cans():
    out = []
    for k, (name, x, design, colour) in enumerate(CANS, start=1):
        step = {"type": "tutorialCan", f"tutHand{k}": True}
        for later in range(k + 1, 5):
            step[f"can{later}"] = f"@can{later}"
        out.append({"name": name, "id": f"can{k}", "tag": "cane", "active": False,
                    "position": [x, 1.2, TABLE_Z], "scale": [0.3, 0.2, 0.3],
                    "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": colour, "shininess": 0.7,
                                    "texture": design},
                                   {"type": "Rigidbody", "mass": 0.25, "angularDrag": 0.2},
                                   {"type": "CylinderCollider", "friction": 0.5},
                                   {"type": "can"}, step]})
    return out


def page(name, heading, lines, pictures, active=True, extra=()):
    kids = [label("Heading", heading, rect((0.5, 1), pos=(0, -40), size=(1000, 90), pivot=(0.5, 1)), 64, INK)]
    kids += pictures
    kids.append(label("Text", lines, rect(pos=(0, -95), size=(980, 170)), 40, "#51607a", bold=False))
    kids += list(extra)
    return obj(name, [stretch()], kids, active=active, oid=name.lower())


def how_to_play():
    path = f"{CANVAS}/HowToPlay/Box/Next"
    page1 = page("Description1", "THROW THE BALL",
                 "Press on the ball, drag it up towards the cans\nand let go: the ball flies where you let go.",
                 [icon("Ball", "ball", (150, 150), (-60, 90)), icon("Finger", "hand", (130, 130), (40, 50))])
    page2 = page("Description2", "SET THE SPEED",
                 "The SPEED slider in the corner sets how hard\nyou throw, from 1 to 4. Knock every can off!",
                 [obj("Slider Picture", [rect(pos=(0, 80), size=(360, 26)), image("pill", "#d5dbe6", raycast=False)], [
                     obj("Fill", [rect((0, 0), (0.45, 1), size=(0, 0)), image("pill", "#ff7043", raycast=False)]),
                     obj("Knob", [rect((0.45, 0.5), pos=(0, 0), size=(80, 80)), image("knob", raycast=False)])])],
                 active=False,
                 extra=[button("Go", rect((1, 0), pos=(-50, 50), size=(300, 110), pivot=(1, 0)), [(T, "howToPlayMenu.SkipBtn")],
                               "button", "#43c463", [label("Label", "LET'S GO", rect(size=(280, 100)), 50)])])
    box_ = obj("Box", [rect(pos=(0, -10), size=(1200, 700)), image("panel", "#ffffff")], [
        page1, page2,
        button("Skip", rect((0, 0), pos=(50, 50), size=(240, 100), pivot=(0, 0)), [(T, "howToPlayMenu.SkipBtn")],
               "button", "#90a4ae", [label("Label", "SKIP", rect(size=(220, 90)), 46)]),
        button("Next", rect((1, 0), pos=(-50, 50), size=(300, 110), pivot=(1, 0)),
               [(T, f"howToPlayMenu.NextBtn({path})")], "button", "#42a5f5",
               [label("Label", "NEXT", rect(size=(280, 100)), 50)])])
    return obj("HowToPlay", [stretch(), image("", "#000000")], [box_], oid="howToPlay")


def tutorial_canvas():
    hand = obj("hand", [rect((0, 0), pos=(960, 540), size=(130, 130), pivot=(0.44, 0.96)),
                        image("hand", raycast=False),
                        {"type": "Animator"},
                        {"type": "HandPointer", "cans": ["@can1", "@can2", "@can3", "@can4"], "offset": [0, -48],
                         "tap": 22, "period": 0.9}], active=False, oid="hand")
    # Beside the ball, where the how-to-play box hides it until the practice starts.
    hint = obj("Drag Hint", [rect((0.5, 0), pos=(330, 210), size=(420, 130)), image("rounded", "#1b2a4acc", raycast=False)],
               [label("Text", "Drag the ball up\nand let go!", rect(size=(400, 120)), 40)], oid="dragHint")
    return obj(CANVAS, [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 2}],
               [hint, hand, how_to_play()])


def main():
    objects, templates = room_and_loop()
    objects += table() + cans()
    # The tutorial stands in the first room, the one level 1 opens in.
    room_objects, room_overrides = rooms.backdrop(1)
    objects += room_objects
    objects.append({"include": "prefabs/level_ui.json", "shared": True})
    objects.append(tutorial_canvas())
    objects.append({"name": "Tutorial", "id": T, "components": [
        {"type": "howToPlayMenu", "holder": "@howToPlay", "Description1": "@description1",
         "Description2": "@description2", "ballWrapper": "@firstBall", "tutHand": "@hand", "FirstCan": "@can1"}]})
    scene = {"objects": objects, "templates": templates,
             "overrides": [{"on": "@tracker", "type": "playerHealth", "totalCan": 4, "bonusStage": True,
                            "AfterBonouseStage": 1}] + room_overrides,
             "notes": "The tutorial: a bonus stage (no ball counted, nothing lost) whose win stores no "
                      "progress and leads to level 1; skipping the how-to-play panel records level 1."}
    with open("scenes/tutorial.json", "w") as f:
        json.dump({"written_by": "tools/scenes/make_tutorial.py", **scene}, f, indent=1)
        f.write("\n")


main()
