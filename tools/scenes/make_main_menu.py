#!/usr/bin/env python3
"""Writes scenes/main_menu.json, the first scene of the game (build index 0): a room with cans
behind the menu, the persistent services, an audio manager and the menu's panels. Run from the
repository root; the output is committed, this script is how it was made."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import button, icon, image, label, obj, rect, settings_screen, stretch, tall, text  # noqa: E402

DARK = "#1b2a4acc"
INK = "#22304a"
CAN_DESIGNS = ["can_stripes", "can_rings", "can_band", "can_dots", "can_wave", "can_plain"]
CAN_COLOURS = ["#e8412c", "#2f7de1", "#f2b632", "#3bb273", "#8e5bd6", "#f07f2e"]
M = "menu"  # the id of the MainMenu component's object


def mesh(name, mesh_kind, pos, scale, color, texture="", tiling=None, rotation=None, shadows=True, shininess=0.2):
    c = {"type": "MeshRenderer", "mesh": mesh_kind, "color": color, "shininess": shininess,
         "texture": texture, "castShadows": shadows}
    if tiling:
        c["tiling"] = tiling
    o = {"name": name, "position": pos, "scale": scale, "components": [c]}
    if rotation:
        o["rotation"] = rotation
    return o


def room():
    objs = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.9, -6.4], "rotation": [8, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "skyTop": "#4b8fe8", "skyBottom": "#d9ecff"}]},
        {"name": "Sun", "position": [0, 6, -4], "rotation": [48, -32, 0],
         "components": [{"type": "Light", "color": "#fff3df", "intensity": 1.05, "shadowStrength": 0.72,
                         "ambientSky": "#a9bedb", "ambientGround": "#6e625a"}]},
        mesh("Floor", "box", [0, -0.05, 4], [30, 0.1, 30], "#ffffff", "floor", [18, 18], shadows=False, shininess=0.15),
        mesh("Back Wall", "box", [0, 1.9, 5.2], [28, 3.8, 0.4], "#ffffff", "brick", [14, 2]),
        mesh("Wall Trim", "box", [0, 3.85, 5.0], [28, 0.15, 0.1], "#f4efe6"),
    ]
    n = 0
    for side, x in (("Left", -3.6), ("Right", 3.6)):
        top = 1.0
        objs.append(mesh(f"{side} Shelf", "box", [x, top - 0.05, 3.0], [2.2, 0.1, 0.7], "#ffffff", "wood", [3, 1]))
        for dx in (-0.95, 0.95):
            objs.append(mesh(f"{side} Shelf Leg", "box", [x + dx, (top - 0.1) / 2, 3.0], [0.07, top - 0.1, 0.07],
                             "#6b4a2e", "wood"))
        for row, count in enumerate([4, 3, 2, 1]):
            for k in range(count):
                cx = x + (k - (count - 1) / 2) * 0.32
                objs.append(mesh(f"Can {n + 1}", "cylinder", [round(cx, 3), round(top + 0.2 + row * 0.405, 3), 3.0],
                                 [0.3, 0.2, 0.3], CAN_COLOURS[n % 6], CAN_DESIGNS[n % 6], shininess=0.7))
                n += 1
    objs.append(mesh("Ball", "sphere", [1.55, 0.17, 0.4], [0.34, 0.34, 0.34], "#e53935", shininess=0.85))
    return objs


def audio():
    return {"name": "Audio", "components": [
        {"type": "AudioSource", "id": "fx", "playOnAwake": False},
        {"type": "AudioManager", "SoundFiles": ["button"], "soundFx": "@fx"}]}


def round_button(name, sprite, pos, calls, color=DARK, oid=None):
    return button(name, rect((1, 1), pos=pos, size=(120, 120), pivot=(1, 1)), calls, "circle", color,
                  [icon("Icon", sprite, (70, 70))], oid=oid)


def main_ui():
    # On a tall screen the title goes under the row of the best score and the corner buttons.
    # Between the best score and the corner buttons, a little under the best score's pill so a
    # 4:3 screen keeps them apart; on a tall screen, narrower and under them. It belongs to the
    # first panel: the mode panel's card, which has its own caption, takes its place.
    title = obj("Title", [rect((0.5, 1), pos=(0, -90), size=(1400, 330), pivot=(0.5, 1)),
                          tall((0.5, 1), pos=(0, -190), size=(1100, 330), pivot=(0.5, 1))], [
        label("Name", "TIN TOSS", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 200), pivot=(0.5, 1)), 130),
        label("Tagline", "Knock every can off the shelf!", rect((0, 1), (1, 1), pos=(0, -185), size=(0, 70), pivot=(0.5, 1)), 42)])
    best = obj("Best", [rect((0, 1), pos=(40, -40), size=(500, 96), pivot=(0, 1)), image("pill", DARK, raycast=False)], [
        icon("Trophy", "trophy", (60, 60), (-190, 0)),
        obj("HighScore", [rect((0, 0), (1, 1), (40, 0), (-110, 0)), text("HIGHSCORE: 0", 36, oid="highScoreText")])])
    sound = obj("Sound", [rect((1, 1), pos=(-40, -40), size=(120, 120), pivot=(1, 1)), image("circle", DARK),
                          {"type": "Toggle", "id": "soundToggle", "isOn": False, "graphic": "@soundOffIcon",
                           "onValueChangedTargets": ["@" + M], "onValueChangedMethods": ["MainMenu.SoundToggle"]}], [
        obj("On", [rect(size=(76, 76)), image("sound_on", raycast=False, preserveAspect=True)], oid="soundOnIcon"),
        obj("Off", [rect(size=(76, 76)), image("sound_off", "#ffffff", raycast=False, preserveAspect=True,
                                               id="soundOffIcon")])])
    # A column under the sound switch, clear of the banner along the bottom edge.
    settings = round_button("Settings", "gear", (-180, -40), [("mainSettings", "SettingsMenu.Open")])
    corner = [settings, round_button("Leaderboard", "trophy", (-40, -180), [(M, "MainMenu.ShowLeaderBoard")]),
              round_button("Rate", "star", (-40, -320), [(M, "MainMenu.RateUs")], oid="rateButton"),
              round_button("Exit", "close", (-40, -460), [(M, "MainMenu.QuitGame")], oid="exitButton")]
    notice = obj("ComingSoon", [rect((0.5, 0), pos=(0, 230), size=(1200, 80)),
                                text("Leaderboards are coming soon!", 54, "#1b2a4a", oid="comingSoonText")], active=False)
    play = button("Play", rect(pos=(0, -70), size=(440, 170)), [(M, "MainMenu.SelectMode(false)")], "button", "#ff7043",
                  [icon("Icon", "play", (80, 80), (-120, 0)),
                   label("Label", "PLAY", rect(pos=(40, 0), size=(240, 120)), 84)], oid="playButton")
    first = obj("FirstPanel", [stretch()], [title, play], oid="firstPanel")

    def mode(name, caption, sub, color, call, x, sprite):
        return button(name, rect(pos=(x, -10), size=(400, 230)), [(M, call)], "button", color, [
            icon("Icon", sprite, (80, 80), (0, 50)),
            label("Label", caption, rect(pos=(0, -25), size=(380, 70)), 50),
            label("Sub", sub, rect(pos=(0, -78), size=(380, 44)), 30, bold=False)])
    card = obj("Card", [rect(pos=(0, -60), size=(1000, 560)), image("panel", "#ffffff")], [
        label("Caption", "CHOOSE A MODE", rect((0.5, 1), pos=(0, -40), size=(900, 90), pivot=(0.5, 1)), 64, INK),
        mode("LevelMode", "LEVELS", "60 shelves to clear", "#3bb273", "MainMenu.PlaySave(true)", -220, "star"),
        mode("TimedMode", "TIME ATTACK", "Beat the clock", "#2f7de1", "MainMenu.PlaySave(false)", 220, "restart"),
        button("Back", rect((0.5, 0), pos=(0, 40), size=(260, 86), pivot=(0.5, 0)), [(M, "MainMenu.SelectMode(true)")],
               "button", "#90a4ae", [label("Label", "BACK", rect(size=(240, 80)), 44)])])
    modes = obj("ModeSlectionUI", [stretch()], [card], active=False, oid="modePanel")
    return obj("MainUI", [stretch()], [best, sound] + corner + [first, modes, notice], oid="mainUI")


CHAPTERS = ["BACKYARD", "FAIRGROUND", "KITCHEN", "WAREHOUSE"]  # the rooms, 15 levels each


def level_list():
    # Four chapters of fifteen levels, two by two, each a title with its stars over a grid of
    # five by three; the stars of all beside the caption. Between the caption and the ad banner
    # along the bottom edge (116 units tall) on every sideways screen: a 21:9 phone leaves the
    # canvas 943 units tall, a 844x390 page 887, and the chapters take 610 under the caption.
    blocks = []
    for k, name in enumerate(CHAPTERS):
        x, y = (-370 if k % 2 == 0 else 370), (-150 if k < 2 else -462)
        grid = obj("Grid", [rect((0.5, 1), pos=(0, -50), size=(660, 248), pivot=(0.5, 1)),
                            {"type": "GridLayout", "cellSize": [120, 76], "spacing": [14, 10], "constraintCount": 5,
                             "childAlignment": "UpperCenter"}], oid=f"chapterGrid{k}")
        title = obj("Title", [rect((0.5, 1), pos=(0, 0), size=(660, 46), pivot=(0.5, 1)), image("pill", "#ffffff22",
                                                                                                  raycast=False)], [
            label("Name", f"{k + 1}  {name}", rect((0, 0), (1, 1), (-70, 0), (-160, 0)), 34, align="MiddleLeft"),
            icon("Star", "star", (40, 40), (180, 0)),
            obj("Count", [rect((1, 0.5), pos=(-12, 0), size=(130, 46), pivot=(1, 0.5)),
                          text("0/45", 32, align="MiddleRight", oid=f"chapterStars{k}")])])
        # On a tall screen the chapters stand one under another, under the stars of all.
        blocks.append(obj(f"Chapter {k + 1}", [rect((0.5, 1), pos=(x, y), size=(660, 298), pivot=(0.5, 1)),
                                               tall((0.5, 1), pos=(0, -270 - 310 * k), size=(660, 298), pivot=(0.5, 1))],
                          [title, grid]))
    total = obj("Stars", [rect((1, 1), pos=(-40, -40), size=(330, 96), pivot=(1, 1)),
                          tall((0.5, 1), pos=(0, -150), size=(330, 96), pivot=(0.5, 1)),
                          image("pill", "#1b2a4acc", raycast=False)], [
        icon("Star", "star", (64, 64), (-110, 0)),
        obj("Count", [rect((0, 0), (1, 1), (40, 0), (-90, 0)), text("0 / 180", 44, oid="totalStars")])])
    return obj("LevelSelectionUI", [stretch(), image("", "#0f1a30e0"),
                                    {"type": "LevelSelect", "levelHolder": "@levelButton", "levelContent": "@chapterGrid0",
                                     "chapterGrids": [f"@chapterGrid{k}" for k in range(4)],
                                     "chapterTexts": [f"@chapterStars{k}" for k in range(4)],
                                     "starsText": "@totalStars"}], [
        label("Caption", "SELECT LEVEL", rect((0.5, 1), pos=(0, -40), size=(1000, 100), pivot=(0.5, 1)), 72),
        button("Back", rect((0, 1), pos=(40, -40), size=(230, 96), pivot=(0, 1)), [(M, "MainMenu.LevelBack")], "button",
               "#90a4ae", [label("Label", "BACK", rect(size=(220, 90)), 46)]),
        total] + blocks, active=False, oid="levelPanel")


def level_button_template():
    slots = []
    for k, x in enumerate((-32, 0, 32)):
        slots.append(obj(f"Slot {k + 1}", [rect(pos=(x, 0), size=(28, 28)), image("star_empty", raycast=False)], [
            obj("Star", [rect(size=(28, 28)), image("star", raycast=False)], oid=f"star{k + 1}")]))
    return obj("Level", [rect(size=(120, 76)), image("button", "#ffb74d"),
                         {"type": "Button", "id": "levelButtonButton"},
                         {"type": "LevelButton", "levelTxt": "@levelNumber", "levelButton": "@levelButtonButton",
                          "lockedUI": "@levelLock", "StarUI": "@levelStars",
                          "starImg": ["@star1", "@star2", "@star3"]}], [
        obj("Number", [rect(pos=(0, 11), size=(110, 50)), text("1", 40, oid="levelNumber")]),
        obj("Lock", [rect(pos=(0, -21), size=(32, 32)), image("lock", raycast=False, preserveAspect=True)],
            oid="levelLock"),
        obj("Stars", [rect(pos=(0, -22), size=(104, 30))], slots, oid="levelStars")], oid="levelButton")


def exit_pop():
    box = obj("Box", [rect(size=(920, 480)), image("panel", "#ffffff")], [
        label("Caption", "Leaving already?", rect((0.5, 1), pos=(0, -50), size=(860, 90), pivot=(0.5, 1)), 66, INK),
        label("Question", "Do you really want to quit the game?", rect(pos=(0, 20), size=(860, 70)), 40, "#51607a",
              bold=False),
        button("Yes", rect((0.5, 0), pos=(-170, 50), size=(280, 110), pivot=(0.5, 0)), [(M, "MainMenu.ExitConfirm(true)")],
               "button", "#e8412c", [label("Label", "YES", rect(size=(260, 100)), 54)]),
        button("No", rect((0.5, 0), pos=(170, 50), size=(280, 110), pivot=(0.5, 0)), [(M, "MainMenu.ExitConfirm(false)")],
               "button", "#3bb273", [label("Label", "NO", rect(size=(260, 100)), 54)])])
    return obj("ExitPop", [stretch(), image("", "#000000")], [box], active=False, oid="exitPop")


def main():
    menu = {"name": "Menu", "id": M, "components": [
        {"type": "MainMenu", "playeButton": "@playButton", "LevelSelectionUI": "@levelPanel",
         "ModeSlectionUI": "@modePanel", "FirstPanel": "@firstPanel", "MainUI": "@mainUI",
         "soundToggle": "@soundToggle", "HighScore": "@highScoreText", "comingSoon": "@comingSoonText",
         "exitPop": "@exitPop", "rateButton": "@rateButton", "exitButton": "@exitButton"}]}
    settings_menu, settings_panel = settings_screen("main", "mainUI", card_y=0)
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
                 [main_ui(), level_list(), settings_panel, exit_pop()])
    objects = []
    if os.path.exists("scenes/prefabs/persistent.json"):
        objects.append({"include": "prefabs/persistent.json", "shared": True})
    objects += room() + [audio(), menu, settings_menu, canvas]
    with open("scenes/main_menu.json", "w") as f:
        json.dump({"written_by": "tools/scenes/make_main_menu.py", "objects": objects, "templates": [level_button_template()]}, f, indent=1)
        f.write("\n")


main()
