#!/usr/bin/env python3
"""Writes scenes/time_limit.json: the timed mode, a fairground toss gallery. Score cans are thrown
up from behind a counter at random places, one every RELEASE_EVERY seconds, and fall back into
the pit behind it, where a clean-up volume removes them (and stray balls) without counting.
Run from the repository root; the output is committed, this script is how it was made."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_loop_scenes as loop  # the camera, the stand and the ball every level shares

TIME_LIMIT = 60        # seconds of play
RELEASE_EVERY = 1.4    # seconds between two cans: about 42 in a minute, one or two in the air
FAR_Z = 12.0           # far end of the release range; cans start between z 8 and this
RELEASE_Y = 0.45       # behind the counter, out of sight until they rise
# Starting velocity, m/s: a little sideways, and up enough to peak 0.8 to 2.2 m above the
# counter (the same range sets the spin torque about y, so they tumble as they fly): low and
# slow enough for a ball aimed at one with the preview to meet it.
VX = (-1.2, 1.2)
VY = (5.5, 7.5)

# The player's end is the level loop's: the same camera, stand and ball as every level, so a
# throw here feels like a throw there (make_loop_scenes.py explains the tuning). The room is the
# timed mode's own: the release range starts 8 m down the room, beyond a level's back wall.
# The stand and the camera stand this much nearer the counter than in a level: a can is in
# sight for a second or so, and a ball aimed at it with the preview must get there while it
# still is (from a level's stand the flight takes a second and few balls meet their can).
PLAYER_FORWARD = 4.0
CAMERA_POS = [loop.CAMERA_POS[0], loop.CAMERA_POS[1], loop.CAMERA_POS[2] + PLAYER_FORWARD]
CAMERA_PITCH = loop.CAMERA_PITCH
CAMERA_FOV = loop.CAMERA_FOV
SPOT = [loop.SPOT[0], loop.SPOT[1], loop.SPOT[2] + PLAYER_FORWARD]

COUNTER_Z = 7.0        # the front face of the counter the cans come up behind
COUNTER_TOP = 0.7
PIT_DEPTH = 2.5        # the floor behind the counter, where cans and missed balls fall

SCORE_CAN_SCALE = [0.6, 0.42, 0.6]  # twice a level can (0.3 x 0.4): 0.6 m across, 0.84 m tall


def box(name, pos, scale, colour, texture="", tag=None, tiling=None, collider=True, shadows=True):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": colour, "shininess": 0.2,
                         "texture": texture, "castShadows": shadows}]}
    if tiling:
        o["components"][0]["tiling"] = tiling
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if tag:
        o["tag"] = tag
    return o


def score_can(name, colour, texture, rotation):
    # Tagged "cane" so a ball that hits one sounds like it hit a can; no gameCleaner is in this
    # scene, so nothing counts them as fallen.
    return {"name": name, "id": name.lower().replace(" ", "_"), "tag": "cane",
            "rotation": rotation, "scale": SCORE_CAN_SCALE,
            "components": [
                {"type": "MeshRenderer", "mesh": "cylinder", "color": colour, "texture": texture,
                 "shininess": 1.0},
                {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.1},
                {"type": "CylinderCollider", "friction": 0.4, "bounciness": 0.3},
                {"type": "canScoreAd"}]}


def gallery():
    """The stall: the floor up to the counter, the counter, the pit behind it, the back wall with
    its bunting, and the clean-up volumes that remove cans and balls landing anywhere."""
    pit_z = COUNTER_Z + 0.6
    objs = [
        {"name": "Main Camera", "tag": "MainCamera", "position": CAMERA_POS,
         "rotation": [CAMERA_PITCH, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": CAMERA_FOV, "skyTop": "#3f7fd9",
                         "skyBottom": "#cfe6ff"}]},
        {"name": "Sun", "position": [0, 8, -4], "rotation": [50, -28, 0],
         "components": [{"type": "Light", "color": "#fff3df", "intensity": 1.05,
                         "shadowStrength": 0.6, "ambientSky": "#a9bedb",
                         "ambientGround": "#6e625a"}]},
        box("Floor", [0, -0.05, (COUNTER_Z - 12) / 2], [30, 0.1, COUNTER_Z + 12], "#ffffff",
            "floor", tag="wall", tiling=[16, 10], shadows=False),
        box("Counter", [0, COUNTER_TOP / 2, COUNTER_Z + 0.3], [26, COUNTER_TOP, 0.6], "#ffffff",
            "wood", tag="wall", tiling=[12, 1]),
        box("Counter Top", [0, COUNTER_TOP + 0.04, COUNTER_Z + 0.3], [26.2, 0.08, 0.8], "#c0392b",
            tag="wall"),
        box("Pit Floor", [0, -PIT_DEPTH - 0.05, (pit_z + 18) / 2], [30, 0.1, 18 - pit_z],
            "#3a2c24", tag="wall", shadows=False),
        box("Back Wall", [0, 1.5, 17.2], [40, 8, 0.4], "#ffffff", "brick", tag="wall",
            tiling=[20, 4]),
        box("Wall Trim", [0, 5.55, 17.0], [40, 0.2, 0.1], "#f4efe6", collider=False),
        # Removes without counting: a ball that lands on the floor, and everything in the pit.
        {"name": "Floor Cleaner", "position": [0, 0.2, (COUNTER_Z - 3) / 2],
         "scale": [40, 0.4, COUNTER_Z + 3], "components": cleaner()},
        {"name": "Pit Cleaner", "position": [0, -PIT_DEPTH + 0.4, (pit_z + 17) / 2],
         "scale": [40, 0.8, 17 - pit_z], "components": cleaner()},
        # Far below everything: what flies over the wall or off the sides ends here.
        {"name": "Outer Cleaner", "position": [0, -8, 10], "scale": [200, 2, 200],
         "components": cleaner()},
    ]
    colours = ["#e8412c", "#f2b632", "#2f7de1", "#3bb273", "#8e5bd6"]
    for i in range(21):
        objs.append(box(f"Bunting {i + 1}", [-20 + i * 2, 3.95 - (i % 2) * 0.3, 16.95],
                        [1.4, 0.8, 0.05], colours[i % len(colours)], collider=False))
    for i, x in enumerate([-5.4, 5.4]):
        objs.append({"name": f"Poster {i + 1}", "position": [x, 2.2, 16.95],
                     "scale": [1.9, 2.5, 1],
                     "components": [{"type": "MeshRenderer", "mesh": "quad", "color": "#ffffff",
                                     "texture": f"poster_{i + 1}", "shininess": 0.1,
                                     "castShadows": False}]})
    return objs


def cleaner():
    return [{"type": "BoxCollider", "isTrigger": True}, {"type": "bonouseStageCleaner"}]


def player_end():
    """The throw stand, the tracker with the spawner and its first ball, the ball template and
    the sounds. Balls never run out (the spawner's tutorial switch) and no ball is counted, so
    no loss check starts (the tracker as a bonus stage)."""
    sx, sz = SPOT[0], SPOT[2]

    def cylinder(name, pos, scale, colour, texture="", collider=False):
        o = {"name": name, "position": pos, "scale": scale,
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": colour,
                             "texture": texture, "shininess": 0.5, "castShadows": collider}]}
        if collider:
            o["components"].append({"type": "CylinderCollider"})
        return o

    objs = [
        cylinder("Spot Ring", [sx, 0.005, sz], [0.9, 0.005, 0.9], "#ff7043"),
        cylinder("Spot Ring Inner", [sx, 0.008, sz], [0.7, 0.005, 0.7], "#ffffff"),
        cylinder("Stand", [sx, 0.48, sz], [0.12, 0.48, 0.12], "#eceff1", "metal", True),
        cylinder("Stand Cup", [sx, 0.97, sz], [0.3, 0.03, 0.3], "#ff7043", "", True),
        {"name": "Throw Spot", "id": "throwSpot", "position": SPOT},
        {"name": "Level", "id": "tracker", "position": SPOT,
         "components": [{"type": "playerHealth", "bonusStage": True},
                        {"type": "playerRelease", "releaseObj": ["@ballTemplate"],
                         "isTutorial": True}],
         "children": [timed_ball("Ball", "firstBall")]},
        {"name": "Audio", "components": [
            {"type": "AudioSource", "id": "fx"},
            {"type": "AudioManager", "soundFx": "@fx", "chainMusic": "chain",
             "SoundFiles": ["ballHit", "button", "canHit", "clapping", "woo"]}]},
    ]
    return objs, [timed_ball("Ball", "ballTemplate")]


def timed_ball(name, ident):
    """The level's ball, on this stand."""
    b = loop.ball(name, ident)
    b["position"] = SPOT
    return b


def hud():
    """The countdown beside the pause button and the live hit counter under the score. Both are
    solid plates laid over the level screen's level badge and its row of ball markers: here balls
    never run out, and a level number means nothing."""
    ui, at, label, image = loop.ui, loop.at, loop.label, loop.image
    clock = ui("Clock", at((1, 1), (-180, -26), (380, 136)), image("pill", "#1b2a4a", False),
               children=[
                   label("Caption", "TIME", 30, "#ffd23f", at((0, 0.5), (52, 0), (120, 60), (0, 0.5)),
                         align="MiddleLeft"),
                   label("TimeText", str(TIME_LIMIT), 92, "#ffffff",
                         at((1, 0.5), (-52, 2), (220, 120), (1, 0.5)), ident="time_text",
                         align="MiddleRight")])
    hits = ui("Hits", at((0, 1), (40, -160), (420, 84)), image("pill", "#1b2a4a", False),
              children=[
                  label("Caption", "HITS", 30, "#ffd23f", at((0, 0.5), (44, 0), (120, 50), (0, 0.5)),
                        align="MiddleLeft"),
                  label("HitCountWall", "0", 56, "#ffffff", at((1, 0.5), (-44, 2), (220, 70), (1, 0.5)),
                        ident="hit_wall", align="MiddleRight")])
    return [clock, hits]


def time_over_panel():
    """The level screen's panel look: a dark backdrop that fades in and a card that grows, with
    the count, the best, the new-record banner and the ways on."""
    ui, at, rect, label, image = loop.ui, loop.at, loop.rect, loop.label, loop.image
    banner = ui("New Record", at((0.5, 1), (0, -96), (500, 72)), image("pill", "#ffb300", False),
                {"type": "newRecordText"},
                children=[ui("Star L", at((0, 0.5), (46, 0), (50, 50), (0.5, 0.5)),
                             image("star", "#ffffff", False)),
                          label("Text", "NEW RECORD!", 38, "#ffffff",
                                rect((0, 0), (1, 1), (0, 2), (-150, 0))),
                          ui("Star R", at((1, 0.5), (-46, 0), (50, 50), (0.5, 0.5)),
                             image("star", "#ffffff", False))])
    return loop.panel("Time Over Panel", "time_over", "TIME'S UP!", "#e8412c", (860, 700), [
        banner,
        label("Caption", "CANS HIT", 36, "#5a6478", at((0.5, 1), (0, -192), (600, 50))),
        label("Count", "0", 150, "#263248", at((0.5, 1), (0, -238), (600, 170)),
              ident="hit_count_text"),
        label("Best", "Best: 0", 52, "#ff7043", at((0.5, 1), (0, -400), (600, 70)),
              ident="best_text"),
        loop.button("Home", "HOME", "home", "#42a5f5", (-150, 70), "GameManager.Home", (150, 150)),
        loop.button("Again", "PLAY AGAIN", "restart", "#43c463", (150, 70),
                    "GameManager.RestartGame", (150, 150)),
    ])


def pause_panel():
    """The level screen's pause panel, again on this screen's canvas, so that it dims the
    countdown and the hit counter too; the level controller is pointed at it below."""
    at, label = loop.at, loop.label
    return loop.panel("Pause Panel", "timed_pause", "PAUSED", "#42a5f5", (820, 470), [
        label("Score", "SCORE: 0", 56, "#263248", at((0.5, 1), (0, -112), (700, 80)),
              ident="timed_pause_score"),
        loop.button("Home", "HOME", "home", "#42a5f5", (-230, 70), "GameManager.Home", (150, 150)),
        loop.button("Restart", "RESTART", "restart", "#ffb300", (0, 70), "GameManager.RestartGame",
                    (150, 150)),
        loop.button("Resume", "RESUME", "play", "#43c463", (230, 70), "GameManager.ResumeGame",
                    (150, 150)),
    ])


def scene():
    controller = {
        "name": "Time Controller", "id": "time_controller", "tag": "GameController",
        "components": [{
            "type": "TimeLevelManager",
            "releaseCan": ["@gold_score_can", "@silver_score_can", "@ruby_score_can"],
            "TimeOverMenu": "@time_over",
            "TimeText": "@time_text", "HitCountWall": "@hit_wall",
            "HitCountText": "@hit_count_text", "BestTxt": "@best_text",
            "TimeLimit": TIME_LIMIT, "randomMaxZ": FAR_Z, "positionY": RELEASE_Y,
            "adforchMinX": VX[0], "adforchMaxX": VX[1], "adforchMinY": VY[0], "adforchMaxY": VY[1],
            "releaseTimeRat": RELEASE_EVERY}]}
    canvas = {"name": "Timed Canvas",
              "components": [{"type": "Canvas", "referenceResolution": [1920, 1080],
                              "matchWidthOrHeight": 0.5, "sortOrder": 1}],
              "children": hud() + [pause_panel(), time_over_panel()]}
    loop_objects, loop_templates = player_end()
    templates = [
        score_can("Gold Score Can", "#ffc83d", "metal", [0, 0, 0]),
        score_can("Silver Score Can", "#e6ecf2", "metal", [0, 0, 90]),
        score_can("Ruby Score Can", "#ff3d6e", "metal", [35, 0, 20]),
    ]
    return {"notes": "The timed mode. Written by tools/scenes/make_time_limit.py; edit that.",
            "objects": gallery() + loop_objects + level_controller() + [controller, canvas],
            "templates": loop_templates + templates,
            "overrides": [{"on": "@controller", "type": "GameManager",
                           "gamePauseMenu": "@timed_pause", "pauseScore": "@timed_pause_score"}]}


def level_controller():
    """The level controller with its screen (score, speed, sound, pause; its win and game-over
    panels never come up here)."""
    return [{"include": "prefabs/level_ui.json", "shared": True}]


if __name__ == "__main__":
    with open("scenes/time_limit.json", "w") as f:
        json.dump({"written_by": "tools/scenes/make_time_limit.py", **scene()}, f, indent=1)
        f.write("\n")
