#!/usr/bin/env python3
"""Writes scenes/playground.json: the practice room that the build list opens until the main
menu and the levels exist. Three shelves of cans, a bomb-looking can, a ball on its throw spot.
Run from the repository root; the output is committed, this script is how it was made."""
import json

CAN_SCALE = [0.3, 0.2, 0.3]  # 0.3 m across, 0.4 m tall
DESIGNS = ["can_stripes", "can_rings", "can_band", "can_dots", "can_wave", "can_plain"]
COLOURS = ["#e8412c", "#2f7de1", "#f2b632", "#3bb273", "#8e5bd6", "#f07f2e"]


def box(name, pos, scale, color, texture="", tag=None, tiling=None, rotation=None, shadows=True):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [
             {"type": "MeshRenderer", "mesh": "box", "color": color, "shininess": 0.2,
              "texture": texture, "castShadows": shadows},
             {"type": "BoxCollider"}]}
    if tiling:
        o["components"][0]["tiling"] = tiling
    if tag:
        o["tag"] = tag
    if rotation:
        o["rotation"] = rotation
    return o


def can(name, pos, i, bomb=False):
    return {"name": name, "tag": "cane", "position": pos, "scale": CAN_SCALE,
            "components": [
                {"type": "MeshRenderer", "mesh": "cylinder",
                 "color": "#ffffff" if bomb else COLOURS[i % len(COLOURS)],
                 "texture": "bomb" if bomb else DESIGNS[i % len(DESIGNS)], "shininess": 0.7},
                {"type": "Rigidbody", "mass": 0.25, "angularDrag": 0.2},
                {"type": "CylinderCollider", "friction": 0.5}]}


def shelf(n, x, top, z, first):
    objs = [box(f"Shelf {n}", [x, top - 0.05, z], [2.4, 0.1, 0.7], "#ffffff", "wood", tiling=[3, 1])]
    for dx in (-1.05, 1.05):
        for dz in (-0.22, 0.22):
            leg_h = top - 0.1
            objs.append(box(f"Shelf {n} Leg", [x + dx, leg_h / 2, z + dz], [0.07, leg_h, 0.07],
                            "#6b4a2e", "wood"))
    cans, i = [], first
    rows = [4, 3, 2, 1]
    for r, count in enumerate(rows):
        y = top + 0.2 + r * 0.405
        for k in range(count):
            cx = x + (k - (count - 1) / 2) * 0.32
            cans.append(can(f"Can {i + 1}", [round(cx, 3), round(y, 3), z], i, bomb=(n == 2 and r == 1 and k == 1)))
            i += 1
    return objs + cans, i


def main():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.75, -6.2], "rotation": [9, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "skyTop": "#4b8fe8", "skyBottom": "#d9ecff"}]},
        {"name": "Sun", "position": [0, 6, -4], "rotation": [48, -32, 0],
         "components": [{"type": "Light", "color": "#fff3df", "intensity": 1.05, "shadowStrength": 0.72,
                         "ambientSky": "#a9bedb", "ambientGround": "#6e625a"}]},
        {"name": "Floor", "tag": "wall", "position": [0, -0.05, 4], "scale": [30, 0.1, 30],
         "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "floor", "tiling": [18, 18],
                         "shininess": 0.15, "castShadows": False},
                        {"type": "BoxCollider"}]},
        box("Back Wall", [0, 1.9, 5.2], [28, 3.8, 0.4], "#ffffff", "brick", tag="wall", tiling=[14, 2]),
    ]
    i = 0
    for n, (x, top, z) in enumerate([(-2.3, 1.0, 2.6), (2.3, 1.4, 3.1), (0.0, 2.2, 3.9)], start=1):
        objs, i = shelf(n, x, top, z, i)
        objects += objs
    objects.append({"name": "Wall Trim", "tag": "wall", "position": [0, 3.85, 5.0], "scale": [28, 0.15, 0.1],
                    "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#f4efe6", "shininess": 0.2}]})
    for n, (pos, turn, size) in enumerate([([-4.6, 2.6, 4.98], -4, 1.0), ([4.4, 2.5, 4.98], 3, 0.9),
                                           ([-6.8, 2.0, 4.98], 2, 0.8)], start=1):
        objects.append({"name": f"Poster {n}", "position": pos, "rotation": [0, 0, turn],
                        "scale": [size * 0.75, size, 1],
                        "components": [{"type": "MeshRenderer", "mesh": "quad", "texture": f"poster_{n}",
                                        "shininess": 0.1, "castShadows": False}]})
    # The throw spot: a ring on the floor and a slim stand with a cup the ball sits in.
    for name, pos, scale, color in [("Throw Spot", [0, 0.01, -3.6], [0.9, 0.01, 0.9], "#ff7043"),
                                    ("Throw Spot Inner", [0, 0.015, -3.6], [0.7, 0.01, 0.7], "#ffffff")]:
        objects.append({"name": name, "position": pos, "scale": scale,
                        "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": color,
                                        "shininess": 0.3, "castShadows": False}]})
    objects.append({"name": "Stand", "position": [0, 0.45, -3.6], "scale": [0.12, 0.45, 0.12],
                    "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#eceff1",
                                    "shininess": 0.6, "texture": "metal"},
                                   {"type": "CylinderCollider"}]})
    objects.append({"name": "Stand Cup", "position": [0, 0.92, -3.6], "scale": [0.3, 0.03, 0.3],
                    "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#ff7043", "shininess": 0.5},
                                   {"type": "CylinderCollider"}]})
    objects.append({"name": "Ball", "tag": "Player", "position": [0, 1.12, -3.6], "scale": [0.34, 0.34, 0.34],
                    "components": [
                        {"type": "MeshRenderer", "mesh": "sphere", "color": "#e53935", "shininess": 0.85},
                        {"type": "Rigidbody", "mass": 0.5, "angularDrag": 0.3},
                        {"type": "SphereCollider", "friction": 0.4},
                        {"type": "PracticeThrow", "Distance": 2.6, "aimForce": 160, "forwardForce": 420, "resetAfter": 3}]})
    objects.append({"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
                    "children": [{"name": "Hint", "components": [
                        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                         "anchoredPosition": [-40, 40], "sizeDelta": [820, 80]},
                        {"type": "Image", "sprite": "pill", "color": "#1b2a4acc", "raycastTarget": False}],
                        "children": [{"name": "Text", "components": [
                            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                             "anchoredPosition": [0, 2], "sizeDelta": [-40, 0]},
                            {"type": "Text", "text": "Drag the ball, let go \u2022 Esc restarts",
                             "fontSize": 32, "color": "#ffffff", "alignment": "MiddleCenter", "bold": True,
                             "raycastTarget": False}]}]}]})
    with open("scenes/playground.json", "w") as f:
        json.dump({"written_by": "tools/scenes/make_playground.py", "objects": objects}, f, indent=1)
        f.write("\n")


main()
