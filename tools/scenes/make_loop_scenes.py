#!/usr/bin/env python3
"""Writes the level loop's shared scene pieces and the first two levels:

  scenes/prefabs/level_common.json  camera, light, room, throw spot, tracker + spawner with the
                                    first ball, ball and blast templates, clean-up volume, sound
  scenes/prefabs/level_ui.json      the level controller and its screen: score, level label,
                                    used-ball markers, speed slider, sound toggle, pause button,
                                    win / game-over / pause panels
  (the levels are make_levels.py's, built with the helpers below)

A level file holds its shelves, cans and bombs and sets its own numbers on the shared objects
through "overrides". The helpers shelf(), can() and level() are meant for every level script.
Run from the repository root; the output is committed, this script is how it was made."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import ui as ui_tree  # noqa: E402

# ---------------------------------------------------------------------------------------------
# The throw. The release force is (ox * 70 * x, oy * 70 * (y + e), z * s) in newtons, applied
# for one 0.02 s physics step, where (ox, oy) is the world point under the finger 10 m in front
# of the camera and s the speed setting. See NOTES below for why these numbers.
BALL_MASS = 4.0 / 3.0
BALL_X = 2.0
BALL_Y = 2.0
BALL_Z = 350.0
BALL_DRAG = 0.0
CAMERA_POS = [0, 2.4, -6.5]
CAMERA_PITCH = 7
CAMERA_FOV = 28
SPOT = [0, 1.17, -2.0]  # the ball's centre on the stand

NOTES = (
    "Throw tuning. The release adds F = (ox*70*x, oy*70*(y+e), z*s) N for one 0.02 s step, "
    "(ox, oy) being the world point under the finger 10 m in front of the camera. "
    "Ball: mass 4/3 kg, drag 0, x = y = 2, z = 350, radius 0.17 m. "
    "Why: with x = y the sideways and vertical pushes follow the aim point alike, and the mass "
    "makes 70*2*0.02/m = 2.1 (m/s per metre of aim), so the ball covers the aim point's ox and oy "
    "in 1/2.1 = 0.48 s, the time it needs to fall its own height above the world origin (1.17 m). "
    "z = 350 gives 350*2*0.02/m = 10.5 m/s forward at speed 2, so in those 0.48 s a ball released "
    "at speed 2 goes 5 m: from the stand at z = -2 it flies through the point under the finger "
    "at z = 3, which is 10 m in front of the camera (z = -6.5). The middle shelf stands there, "
    "the side shelves at x = +-2.6 a little nearer, where the ball is a few cm inside the finger's "
    "line, so a release over any of their cans hits that can; on the far shelf (z 4.5) a can out "
    "at the side is passed a little wide. "
    "Speed 1 halves the forward push and takes 1 off x (x = 1 halves the sideways push, so the "
    "ball still heads for the finger's side) but keeps the lift: it flies twice as long and "
    "drops 4 times as far: aimed at the far shelf it is below table height 4 m out and never reaches it. "
    "Speed 4 doubles the forward push (21 m/s) and adds 1 to y (lift x1.5) while ox is doubled: "
    "a hard, flat throw that passes 0.4 to 0.6 m above the point aimed at. "
    "Camera: (0, 2.4, -6.5), pitched down 7 degrees, 28 degree field of view: the shelves 10 m "
    "away fill the middle of the screen (a can on the middle shelf is 32 px tall on a phone page "
    "844 x 390, a far one 28 px), from 16:9 to that page every level's shelves, cans, lifts' travel, "
    "turntables, cages and switches stay in view and clear of the level's screen, and the ball, "
    "4.5 m from the camera, sits on the screen's centre line a fifth of the way up, over the ad "
    "banner and under the cans with floor between to drag over. It is the same in every level "
    "because the camera, the stand and the ball live here and levels never move them. Shelves "
    "belong at z 2.4 to 4.6 (4.4 to 6.6 m beyond the stand, 9.4 to 11.5 m from the camera) with "
    "tops 0.8 to 1.8 m high and stacks up to 3 m.")

CAN_SCALE = [0.3, 0.2, 0.3]  # 0.3 m across, 0.4 m tall
CAN_MASS = 0.25
DESIGNS = ["can_stripes", "can_rings", "can_band", "can_dots", "can_wave", "can_plain"]
COLOURS = ["#e8412c", "#2f7de1", "#f2b632", "#3bb273", "#8e5bd6", "#f07f2e"]


def renderer(mesh, color="#ffffff", texture="", shininess=0.3, **extra):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": color, "shininess": shininess}
    if texture:
        r["texture"] = texture
    r.update(extra)
    return r


def box(name, pos, scale, color, texture="", tag=None, tiling=None, collider=True, shadows=True, **extra):
    comps = [renderer("box", color, texture, 0.2, castShadows=shadows)]
    if tiling:
        comps[0]["tiling"] = tiling
    if collider:
        comps.append({"type": "BoxCollider"})
    o = {"name": name, "position": pos, "scale": scale, "components": comps}
    if tag:
        o["tag"] = tag
    o.update(extra)
    return o


# ---------------------------------------------------------------------------------------------
# Level pieces.

def can(name, pos, i):
    """An ordinary can standing upright with its base at pos[1] - 0.2."""
    return {"name": name, "tag": "cane", "position": [round(v, 3) for v in pos], "scale": CAN_SCALE,
            "components": [
                renderer("cylinder", COLOURS[i % len(COLOURS)], DESIGNS[i % len(DESIGNS)], 0.7),
                {"type": "Rigidbody", "mass": CAN_MASS, "angularDrag": 0.2},
                {"type": "CylinderCollider", "friction": 0.5},
                {"type": "can"}]}


def bomb(name, pos):
    """A bomb can: blows up when a ball touches it and counts as a fallen can."""
    return {"name": name, "tag": "cane", "position": [round(v, 3) for v in pos], "scale": CAN_SCALE,
            "components": [
                renderer("cylinder", "#ffffff", "bomb", 0.7),
                {"type": "Rigidbody", "mass": CAN_MASS, "angularDrag": 0.2},
                {"type": "BoxCollider", "size": [0.9, 2, 0.9], "friction": 0.5},
                {"type": "canBomb", "blastParticle": "@blast"}],
            "children": [{"name": "Fuse", "position": [0, 1.25, 0], "scale": [0.12, 0.25, 0.12],
                          "components": [renderer("cylinder", "#3a3a3a", "", 0.2)]}]}


def shelf(name, x, top, z, width=2.4, depth=0.7):
    """A wooden table whose top surface is at height `top`."""
    objs = [box(name, [x, top - 0.05, z], [width, 0.1, depth], "#ffffff", "wood", tag="wall",
                tiling=[3, 1])]
    leg_h = top - 0.1
    for dx in (-(width / 2 - 0.15), width / 2 - 0.15):
        for dz in (-(depth / 2 - 0.13), depth / 2 - 0.13):
            objs.append(box(name + " Leg", [round(x + dx, 3), round(leg_h / 2, 3), round(z + dz, 3)],
                            [0.07, round(leg_h, 3), 0.07], "#6b4a2e", "wood"))
    return objs


def pyramid(x, top, z, rows, first, bombs=()):
    """Cans stacked in rows (bottom first) centred on x, standing on a surface at `top`.
    bombs: (row, index) pairs that are bomb cans. Returns the cans and the next can number."""
    out, i = [], first
    for r, count in enumerate(rows):
        y = top + 0.2 + r * 0.401
        for k in range(count):
            cx = x + (k - (count - 1) / 2) * 0.31
            if (r, k) in bombs:
                out.append(bomb(f"Bomb {i + 1}", [cx, y, z]))
            else:
                out.append(can(f"Can {i + 1}", [cx, y, z], i))
            i += 1
    return out, i


def level(objects, total_can, balls=6, notes=None, extra_overrides=()):
    """A level file: the shared pieces, the level's own objects and its numbers."""
    doc = {"objects": [{"include": "../prefabs/level_common.json", "shared": True},
                       {"include": "../prefabs/level_ui.json", "shared": True}] + objects,
           "overrides": [{"on": "@tracker", "type": "playerHealth", "totalCan": total_can, "maxBall": balls},
                         {"on": "@tracker", "type": "playerRelease", "maxBall": balls}] + list(extra_overrides)}
    if balls != 6 and balls <= MAX_BALL_SLOTS:
        # One used-ball marker a ball (the shared screen has six).
        doc["overrides"].append({"on": "@controller", "type": "GameManager",
                                 "ballCount": [f"@used{k}" for k in range(balls)]})
    if notes:
        doc["notes"] = notes
    return doc


# ---------------------------------------------------------------------------------------------
# level_common.json

def ball(name, ident):
    return {"name": name, "id": ident, "tag": "Player", "position": SPOT, "scale": [0.34, 0.34, 0.34],
            "components": [
                renderer("sphere", "#e53935", "", 0.85),
                {"type": "Rigidbody", "mass": round(BALL_MASS, 4), "drag": BALL_DRAG, "angularDrag": 0.3},
                {"type": "SphereCollider", "friction": 0.4},
                {"type": "ballThrow", "zVelocity": BALL_Z, "yVelocity": BALL_Y, "xVelocity": BALL_X}]}


def level_common():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": CAMERA_POS, "rotation": [CAMERA_PITCH, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": CAMERA_FOV, "skyTop": "#4b8fe8", "skyBottom": "#d9ecff"}]},
        # The room's pieces carry ids so that a level repaints them (tools/scenes/rooms.py).
        {"name": "Sun", "id": "roomSun", "position": [0, 6, -4], "rotation": [48, -32, 0],
         "components": [{"type": "Light", "color": "#fff3df", "intensity": 1.05, "shadowStrength": 0.72,
                         "ambientSky": "#a9bedb", "ambientGround": "#6e625a"}]},
        {"name": "Floor", "id": "roomFloor", "tag": "wall", "position": [0, -0.05, 4], "scale": [30, 0.1, 30],
         "components": [renderer("box", "#ffffff", "floor", 0.15, tiling=[18, 18], castShadows=False),
                        {"type": "BoxCollider"}]},
        box("Back Wall", [0, 1.9, 5.4], [28, 3.8, 0.4], "#ffffff", "brick", tag="wall", tiling=[14, 2]),
        box("Wall Trim", [0, 3.85, 5.2], [28, 0.15, 0.1], "#f4efe6", tag="wall", collider=False, id="roomTrim"),
        box("Skirting", [0, 0.08, 5.18], [28, 0.16, 0.06], "#f4efe6", collider=False, shadows=False, id="roomSkirting"),
    ]
    for n, (pos, turn, size, pic) in enumerate([([-4.3, 1.95, 5.18], -4, 1.0, 1), ([4.4, 2.1, 5.18], 3, 0.9, 2),
                                                ([-6.6, 1.75, 5.18], 2, 0.8, 3), ([6.7, 1.85, 5.18], -2, 0.85, 4)],
                                               start=1):
        # Each poster is a picture on a small world canvas on the wall (1 unit = 5 mm); its
        # RandomTexture gives it a new look every time the level loads (shown or not, which
        # picture, where, how large, how turned).
        objects.append({"name": f"Poster {n}", "position": pos, "scale": [0.005, 0.005, 0.005],
                        "components": [{"type": "Canvas", "worldSpace": True, "referenceResolution": [400, 400]},
                                       {"type": "RandomTexture", "renderers": f"@posterImage{n}",
                                        "wallPosters": ["poster_1", "poster_2", "poster_3", "poster_4"]}],
                        "children": [{"name": "Picture", "rotation": [0, 0, turn], "scale": size,
                                      "components": [{"type": "RectTransform", "sizeDelta": [150, 200]},
                                                     {"type": "Image", "id": f"posterImage{n}",
                                                      "sprite": f"poster_{pic}"}]}]})
    # The throw spot: a ring on the floor and a slim stand with a cup the ball sits in.
    sx, sz = SPOT[0], SPOT[2]
    for name, pos, scale, color in [("Spot Ring", [sx, 0.005, sz], [0.9, 0.005, 0.9], "#ff7043"),
                                    ("Spot Ring Inner", [sx, 0.008, sz], [0.7, 0.005, 0.7], "#ffffff")]:
        objects.append({"name": name, "position": pos, "scale": scale,
                        "components": [renderer("cylinder", color, "", 0.3, castShadows=False)]})
    objects += [
        {"name": "Stand", "position": [sx, 0.48, sz], "scale": [0.12, 0.48, 0.12],
         "components": [renderer("cylinder", "#eceff1", "metal", 0.6), {"type": "CylinderCollider"}]},
        {"name": "Stand Cup", "position": [sx, 0.97, sz], "scale": [0.3, 0.03, 0.3],
         "components": [renderer("cylinder", "#ff7043", "", 0.5), {"type": "CylinderCollider"}]},
        {"name": "Throw Spot", "id": "throwSpot", "position": SPOT},
        # The tracker and the spawner; the first ball is the spawner's first child.
        {"name": "Level", "id": "tracker", "position": SPOT,
         "components": [{"type": "playerHealth", "maxBall": 6, "totalCan": 1},
                        {"type": "playerRelease", "releaseObj": ["@ballTemplate"], "maxBall": 6}],
         "children": [ball("Ball", "firstBall")]},
        # Everything that reaches the floor ends here: cans count, the rest is removed.
        {"name": "Clean-up Volume", "id": "cleaner", "position": [0, 0.2, 5], "scale": [40, 0.4, 30],
         "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "gameCleaner"}]},
        {"name": "Audio", "components": [
            {"type": "AudioSource", "id": "fx"},
            {"type": "AudioManager", "soundFx": "@fx", "chainMusic": "chain",
             "SoundFiles": ["ballHit", "blast", "button", "button1Convert", "canHit", "chain", "clapping", "woo"]}]},
    ]
    templates = [
        ball("Ball", "ballTemplate"),
        {"name": "Blast", "id": "blast", "components": [
            {"type": "ParticleSystem", "burstCount": 70, "lifetime": 0.7, "startSpeed": 5, "drag": 3,
             "startSize": 0.25, "endSize": 0.9, "gravity": 1, "velocityBias": [0, 1.2, 0],
             "startColor": "#ffd45a", "endColor": "#d8401a00", "destroyWhenDone": True}]},
    ]
    return {"notes": NOTES, "objects": objects, "templates": templates}


# ---------------------------------------------------------------------------------------------
# level_ui.json

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pos, size, pivot or anchor)


FILL = rect((0, 0), (1, 1))


def image(sprite, color, target=True, ident=None):
    o = {"type": "Image", "sprite": sprite, "color": color}
    if not target:
        o["raycastTarget"] = False
    if ident:
        o["id"] = ident
    return o


def text(s, size, color, align="MiddleCenter", bold=True, ident=None):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "bold": bold,
         "raycastTarget": False}
    if ident:
        t["id"] = ident
    return t


def label(name, s, size, color, placement=FILL, ident=None, align="MiddleCenter", obj_ident=None, active=None,
          bold=True):
    o = {"name": name, "components": [placement, text(s, size, color, align, bold, ident=ident)]}
    if obj_ident:
        o["id"] = obj_ident
    if active is not None:
        o["active"] = active
    return o


def ui(name, placement, *comps, children=(), ident=None, active=None):
    o = {"name": name, "components": [placement] + list(comps)}
    if children:
        o["children"] = list(children)
    if ident:
        o["id"] = ident
    if active is not None:
        o["active"] = active
    return o


def button(name, caption, icon, color, pos, op, size=(170, 170), anchor=(0.5, 0)):
    """A round-cornered button with an icon and its caption under it."""
    return ui(name, at(anchor, pos, size, (0.5, 0)), image("button", color),
              {"type": "Button", "onClickTargets": ["@controller"], "onClickMethods": [op]},
              children=[ui("Icon", rect((0, 0), (1, 1), (0, 6), (-70, -70)), image(icon, "#ffffff", False)),
                        label("Caption", caption, 30, "#5a6478", rect((0.5, 0), (0.5, 0), (0, -8), (260, 44), (0.5, 1)))])


def panel(name, ident, title, title_color, content_size, children):
    """A full-screen panel: a dark backdrop that fades in and a card (its first child) that grows.
    The card with its ribbon is centred between the ad banner and the top edge; the tallest card
    (700) fits there on the widest screens the canvas supports (966 units tall)."""
    card = ui("Content", at((0.5, 0.5), (0, CARD_Y), content_size), image("panel", "#ffffff"),
              children=[ui("Ribbon", at((0.5, 1), (0, 40), (560, 110), (0.5, 0.5)), image("button", title_color),
                           children=[label("Title", title, 56, "#ffffff", rect((0, 0), (1, 1), (0, 4)))])]
              + children)
    return ui(name, FILL, image("", "#0b1220b3"), children=[card], ident=ident, active=False)


# The ad banner stays up through the levels once the menu has loaded it: a strip 116 units tall
# (on the 1920x1080 canvas) along the bottom edge, centred, 860 wide, which on a tall screen spans
# nearly the whole width. The controls along the bottom sit above it on every screen shape.
BOTTOM_ROW_Y = 140
CARD_Y = 10


# Used-ball slots in the row; a level shows as many as it has balls (GameManager.ballCount).
MAX_BALL_SLOTS = 8


def mechanic_hint():
    """The card that introduces a mechanic (MechanicHint): near the top of the screen under the
    badges, clear of the ball; the card is a button that closes it."""
    # Under the top row of badges (the score, the cans left, the level), and on a tall screen
    # under the cans-left badge too.
    card = ui("Card", at((0.5, 1), (0, -160), (860, 230), (0.5, 1)),
              ui_tree.tall((0.5, 1), (0.5, 1), (0, -350), (860, 230), (0.5, 1)),
              image("panel", "#ffffff"),
              {"type": "Button", "onClickTargets": ["@hint"], "onClickMethods": ["MechanicHint.Close"]},
              children=[ui("Picture", at((0, 0.5), (30, 0), (180, 180), (0, 0.5)),
                           image("hint_lift", "#ffffff", False, ident="hintPicture")),
                        label("Line", "", 40, "#263248", rect((0, 0), (1, 1), (105, 18), (-230, -70)), ident="hintLine"),
                        label("Go On", "TAP TO PLAY", 26, "#8a94a8", rect((0, 0), (1, 0), (100, 30), (-240, 40)))],
              ident="hintCard", active=False)
    return ui("Hint", FILL, {"type": "MechanicHint", "card": "@hintCard", "picture": "@hintPicture",
                             "line": "@hintLine"}, children=[card], ident="hint")


def ending_panel():
    """The screen after the last level (EndingScreen): the stars of all and of each chapter, the
    best score, the time attack's best, and the way back to the level list."""
    chapters = []
    for k in range(4):
        chapters.append(label(f"Chapter {k + 1}", "", 36, "#5a6478",
                              at((0.5, 1), (-210 + 420 * (k % 2), -285 - 52 * (k // 2)), (400, 52)),
                              ident=f"endingChapter{k}"))
    levels = ui("Levels", at((0.5, 0), (150, 55), (150, 150), (0.5, 0)), image("button", "#43c463"),
                {"type": "Button", "onClickTargets": ["@endingPanel"], "onClickMethods": ["EndingScreen.BackToList"]},
                children=[ui("Icon", rect((0, 0), (1, 1), (0, 6), (-64, -64)), image("star", "#ffffff", False)),
                          label("Caption", "LEVELS", 30, "#5a6478", rect((0.5, 0), (0.5, 0), (0, -8), (260, 44), (0.5, 1)))])
    # Top to bottom (tops of the lines from the card's top edge): the words, the stars of all,
    # the chapters two by two, the best score and the time attack's, then the two buttons.
    end = panel("Ending Panel", "endingPanel", "You did it!", "#ffb300", (1000, 720), [
        label("Cleared", "All 60 levels cleared!", 50, "#263248", at((0.5, 1), (0, -95), (900, 70))),
        ui("Star", at((0.5, 1), (-170, -225), (100, 100), (0.5, 0.5)), image("star", "#ffffff", False)),
        label("Stars", "0 / 180", 72, "#ff7043", at((0.5, 1), (60, -225), (420, 100), (0.5, 0.5)), ident="endingStars"),
    ] + chapters + [
        label("Best", "Best score: 0", 40, "#263248", at((0.5, 1), (0, -400), (900, 56)), ident="endingBest"),
        label("Time", "Time attack best: 0", 40, "#263248", at((0.5, 1), (0, -452), (900, 56)), ident="endingTime"),
        button("Home", "HOME", "home", "#42a5f5", (-150, 55), "GameManager.Home", (150, 150)),
        levels,
    ])
    end["components"].append({"type": "EndingScreen", "starsText": "@endingStars",
                              "chapterTexts": [f"@endingChapter{k}" for k in range(4)],
                              "bestText": "@endingBest", "timeText": "@endingTime"})
    return end


def level_ui():
    markers = []
    for k in range(MAX_BALL_SLOTS):
        markers.append(ui(f"Slot {k}", at((0, 0.5), (32 + 70 * k, 0), (60, 60), (0.5, 0.5)),
                          image("ball", "#ffffff", False),
                          children=[ui("Used", FILL, image("circle", "#e3e8f0", False), ident=f"used{k}", active=False,
                                       children=[ui("Ring", FILL, image("ball_used", "#ffffff", False))])],
                          active=None if k < 6 else False))
    hud = [
        ui("Score Badge", at((0, 1), (40, -40), (420, 110)), image("pill", "#1b2a4acc", False),
           children=[label("Score", "SCORE: 0", 54, "#ffffff", rect((0, 0), (1, 1), (0, 4), (-40, 0)), ident="scoreText")]),
        ui("Balls", at((0, 1), (40, -170), (420, 64)), children=markers, ident="ballMarkers"),
        # Beside the pause button rather than centred: on a tall screen a centred badge would run
        # into the score.
        ui("Level Badge", at((1, 1), (-190, -40), (350, 100)), image("pill", "#ffffffdd", False),
           children=[label("Level", "Level: 1", 48, "#263248", rect((0, 0), (1, 1), (0, 2)), ident="levelText")]),
        ui("Pause", at((1, 1), (-40, -40), (120, 120)), image("button", "#ffb300"),
           {"type": "Button", "onClickTargets": ["@controller"], "onClickMethods": ["GameManager.PauseGame"]},
           children=[ui("Icon", rect((0, 0), (1, 1), (0, 0), (-44, -44)), image("pause", "#ffffff", False))]),
        ui("Speed", at((0, 0), (60, BOTTOM_ROW_Y), (480, 150)), image("panel", "#ffffffee"),
           {"type": "Slider", "id": "speedSlider", "minValue": 1, "maxValue": 4, "value": 2,
            "fillRect": "@speedFill", "handleRect": "@speedHandle"},
           children=[
               label("Label", "SPEED", 34, "#5a6478", rect((0, 1), (1, 1), (0, -12), (-60, 50), (0.5, 1)), align="MiddleLeft"),
               ui("Track", rect((0, 0), (1, 0), (0, 42), (-90, 22)), image("pill", "#d5dbe6"), children=[
                   ui("Fill Area", FILL, children=[ui("Fill", rect((0, 0), (0.33, 1)), image("pill", "#ff7043"), ident="speedFill")]),
                   ui("Handle Area", FILL, children=[ui("Handle", at((0.33, 0.5), (0, 0), (70, 70), (0.5, 0.5)),
                                                        image("knob", "#ffffff"), ident="speedHandle")])])]),
        ui("Sound", at((1, 0), (-60, BOTTOM_ROW_Y), (150, 150)), image("panel", "#ffffffee"),
           {"type": "Toggle", "id": "soundToggle", "isOn": False, "graphic": "@soundOff",
            "onValueChangedTargets": ["@controller"], "onValueChangedMethods": ["GameManager.SoundToggle"]},
           children=[ui("On", at((0.5, 0.5), (0, 0), (100, 100)), image("circle", "#42a5f5", False),
                        children=[ui("Icon", rect((0, 0), (1, 1), (0, 0), (-30, -30)), image("sound_on", "#ffffff", False))]),
                     # The toggle's graphic, shown exactly while the toggle is on (muted): a red
                     # cross over the speaker.
                     ui("Muted", at((0.5, 0.5), (30, -30), (56, 56)), image("close", "#e8412c", False, ident="soundOff"))]),
    ]

    stars = []
    for k, (x, y, s) in enumerate([(-190, 10, 150), (0, 40, 190), (190, 10, 150)]):
        stars.append(ui(f"Star Slot {k + 1}", at((0.5, 1), (x, -150 - y), (s, s), (0.5, 0.5)),
                        image("star_empty", "#ffffff", False),
                        children=[ui("Star", FILL, image("star", "#ffffff", False), ident=f"star{k}")]))
    win = panel("Win Panel", "winPanel", "Well Done!", "#43b05c", (900, 640), stars + [
        label("Score", "Score: 0+6= 6", 56, "#ff7043", at((0.5, 1), (0, -330), (800, 80)), ident="winScoreText"),
        button("Home", "HOME", "home", "#42a5f5", (-250, 70), "GameManager.Home", (150, 150)),
        button("Restart", "RESTART", "restart", "#ffb300", (0, 70), "GameManager.RestartGame", (150, 150)),
        button("Next", "NEXT", "next", "#43c463", (250, 70), "GameManager.NextLevel", (150, 150)),
    ])
    # The win panel's ribbon carries the praise word.
    win["children"][0]["children"][0]["children"][0]["components"][1]["id"] = "praiseRibbon"
    # The new-record banner on the card's corner: it hides itself on its first showing unless the
    # game just finished set a new best ("isHighScore" 1). Far enough in that a tall screen,
    # which the card nearly fills, still shows all of it.
    record = ui("New Record", at((1, 1), (-100, -40), (340, 76), (0.5, 0.5)), image("pill", "#ff4f6d", False),
                {"type": "newRecordText"},
                children=[label("Caption", "NEW RECORD!", 34, "#ffffff", rect((0, 0), (1, 1), (0, 3)))])
    record["rotation"] = [0, 0, -14]
    win["children"][0]["children"].append(record)

    # Top to bottom: level, score, the offer (a badge and the video button) or its error, buttons.
    over = panel("Game Over Panel", "overPanel", "GAME OVER", "#e8412c", (900, 700), [
        label("Level", "Level: 1", 44, "#5a6478", at((0.5, 1), (0, -78), (800, 60)), ident="overLevelText"),
        label("Score", "Score: 0", 60, "#263248", at((0.5, 1), (0, -134), (800, 80)), ident="overScoreText"),
        ui("Extra Ball", at((0.5, 1), (0, -228), (580, 96)), image("pill", "#fff3e0", False), ident="extraBall",
           children=[ui("Ball", at((0, 0.5), (48, 0), (70, 70), (0.5, 0.5)), image("ball", "#ffffff", False)),
                     label("Offer", "ONE MORE BALL?", 40, "#e8412c", rect((0, 0), (1, 1), (45, 2), (-110, 0)))]),
        ui("Continue", at((0.5, 1), (0, -338), (580, 110)), image("button", "#43c463"),
           {"type": "Button", "onClickTargets": ["@controller"], "onClickMethods": ["GameManager.ExtraBall"]},
           children=[ui("Icon", at((0, 0.5), (62, 2), (64, 64), (0.5, 0.5)), image("play", "#ffffff", False)),
                     label("Caption", "WATCH VIDEO", 44, "#ffffff", rect((0, 0), (1, 1), (45, 4), (-110, 0)))],
           ident="continueGame"),
        label("Error", "No reward this time", 40, "#e8412c", at((0.5, 1), (0, -260), (800, 60)),
              obj_ident="errorTxt", active=False),
        button("Home", "HOME", "home", "#42a5f5", (-140, 66), "GameManager.Home", (150, 150)),
        button("Restart", "RESTART", "restart", "#ffb300", (140, 66), "GameManager.RestartGame", (150, 150)),
    ])

    pause = panel("Pause Panel", "pausePanel", "PAUSED", "#42a5f5", (820, 470), [
        label("Score", "SCORE: 0", 56, "#263248", at((0.5, 1), (0, -112), (700, 80)), ident="pauseScoreText"),
        button("Home", "HOME", "home", "#42a5f5", (-230, 70), "GameManager.Home", (150, 150)),
        button("Restart", "RESTART", "restart", "#ffb300", (0, 70), "GameManager.RestartGame", (150, 150)),
        button("Resume", "RESUME", "play", "#43c463", (230, 70), "GameManager.ResumeGame", (150, 150)),
        # The settings screen takes the pause panel's place while it is up.
        ui("Settings", at((1, 1), (-28, -28), (96, 96)), image("circle", "#90a4ae"),
           {"type": "Button", "onClickTargets": ["@levelSettings"], "onClickMethods": ["SettingsMenu.Open"]},
           children=[ui("Icon", rect((0, 0), (1, 1), (0, 0), (-34, -34)), image("gear", "#ffffff", False))]),
    ])
    settings_menu, settings_panel = ui_tree.settings_screen("level", "pausePanel", CARD_Y)

    # A bonus stage's banner, up for a moment as it starts, under the level badge's row.
    banner = ui("Bonus Banner", at((0.5, 1), (0, -60), (820, 150), (0.5, 1)), image("button", "#ff7043", False),
                children=[label("Title", "BONUS STAGE!", 64, "#ffffff", rect((0, 0.4), (1, 1), (0, 0))),
                          label("Sub", "Knock down all you can", 36, "#fff3e0", rect((0, 0), (1, 0.45), (0, 6)),
                                bold=False)],
                ident="bonusBanner", active=False)
    hint = mechanic_hint()
    ending = ending_panel()
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080],
                                                "matchWidthOrHeight": 0.5}],
              "children": hud + [banner, hint, win, over, pause, settings_panel, ending]}
    controller = {"name": "Game Manager", "id": "controller", "components": [{
        "type": "GameManager",
        "ballCount": [f"@used{k}" for k in range(6)],
        "Stars": [f"@star{k}" for k in range(3)],
        "gameOverMenu": "@overPanel", "gameWinMenu": "@winPanel",
        "scoreText": "@scoreText", "GOscoreText": "@overScoreText", "GWscoreText": "@winScoreText",
        "GWLevelText": "@praiseRibbon", "currentLevel": "@levelText", "GOlevelText": "@overLevelText",
        "pauseScore": "@pauseScoreText", "gamePauseMenu": "@pausePanel",
        "speedSlider": "@speedSlider", "soundToggle": "@soundToggle",
        "extraBall": "@extraBall", "continueGame": "@continueGame", "errorTxt": "@errorTxt",
        "spawnPos": "@throwSpot", "ballMarkers": "@ballMarkers", "bonusBanner": "@bonusBanner",
        "endingMenu": "@endingPanel"}]}
    return {"objects": [controller, settings_menu, canvas]}


def stamped(doc):
    """The scene with the script that wrote it ("written_by", which the loader passes over)."""
    return {"written_by": "tools/scenes/" + os.path.basename(sys.argv[0]), **doc}


def write(path, doc):
    doc = stamped(doc)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("scenes/prefabs/level_common.json", level_common())
    write("scenes/prefabs/level_ui.json", level_ui())
    # The levels themselves, 1 and 2 included, are written by make_levels.py from its descriptions.


if __name__ == "__main__":
    main()
