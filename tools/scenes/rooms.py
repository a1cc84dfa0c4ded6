"""The four rooms the levels stand in, one a quarter of the game (a chapter of the level list):

  1  Backyard     levels  1-15   a garden fence over a lawn, midday sun
  2  Fairground   levels 16-30   a striped stall over boards, warm lamp light
  3  Kitchen      levels 31-45   tiles over a terracotta floor, cool daylight
  4  Warehouse    levels 46-60   corrugated sheeting over concrete, blue-white lamps

backdrop(level) gives a level's room: the objects to add (the wall facing, its posters and a
few touches flat on it, none with a collider) and the overrides that repaint the shared room of
prefabs/level_common.json (floor, trim, skirting, light). The floor and the back wall keep their
colliders and places, so a room changes nothing a ball or a can can touch. A bonus stage stands
in the room of the level it follows, the tutorial in the first.

Used by make_levels.py and make_tutorial.py; the game's level list names its chapters the same
way (src/persistence/progress.h)."""

LEVELS_PER_ROOM = 15

# The facing over the back wall (whose collider stands at z 5.2 to 5.6): as wide as the wall,
# from the skirting to the trim, a hair in front of it.
FACING_POS = [0, 1.95, 5.17]
FACING_SCALE = [28, 3.75, 0.02]
POSTER_Z = 5.15

ROOMS = [
    {"name": "Backyard",
     "wall": ("#c9a27c", "fence", [14, 1]), "floor": ("#86c45e", "grass", [14, 14]),
     "trim": "#7a5a3c", "skirting": "#5d7a3a",
     "light": {"color": "#fff1d6", "intensity": 1.1, "ambientSky": "#b9d4f0", "ambientGround": "#6b7a4a"},
     # x, y, turn, height, picture, frame colour
     "posters": [(-3.5, 2.1, -4, 0.8, "poster_1", "#6b4a2e"), (3.4, 2.15, 3, 0.75, "poster_4", "#6b4a2e")],
     # A hedge along the foot of the fence.
     "decor": [("Hedge", "box", [0, 0.3, 5.13], [28, 0.6, 0.04], "#3f7f32", "grass", [24, 1], None)]},
    {"name": "Fairground",
     "wall": ("#d8363a", "awning", [10, 1]), "floor": ("#e2b98c", "wood", [10, 10]),
     "trim": "#f2c14e", "skirting": "#a52a2a",
     "light": {"color": "#ffe2b0", "intensity": 1.05, "ambientSky": "#f3cfa6", "ambientGround": "#6e4a3a"},
     "posters": [(-3.5, 2.15, 3, 0.8, "poster_3", "#f2c14e"), (3.5, 2.1, -3, 0.8, "poster_2", "#f2c14e"),
                 (-0.4, 3.3, 0, 0.5, "poster_2", "#f2c14e")],
     # A string of lamps under the trim.
     "decor": [("Lamp Wire", "box", [0, 3.52, 5.14], [28, 0.02, 0.01], "#3a3a3a", "", None, None)] +
              [(f"Lamp {k + 1}", "sphere", [round(-7.0 + 0.7 * k, 2), 3.44, 5.1], [0.15, 0.15, 0.15],
                "#ffe27a", "", None, None) for k in range(21)]},
    {"name": "Kitchen",
     "wall": ("#dcedf2", "tiles", [28, 4]), "floor": ("#d9906a", "floor", [18, 18]),
     "trim": "#ffffff", "skirting": "#7b5b43",
     "light": {"color": "#f4f8ff", "intensity": 1.0, "ambientSky": "#cfe0f0", "ambientGround": "#7a6a60"},
     "posters": [(-3.4, 2.05, 0, 0.75, "poster_4", "#ffffff"), (3.4, 2.2, 0, 0.7, "poster_1", "#ffffff")],
     # A band of blue tiles at worktop height and a clock.
     "decor": [("Tile Band", "box", [0, 1.15, 5.155], [28, 0.22, 0.01], "#5b8fd6", "tiles", [112, 1], None),
               ("Clock", "cylinder", [-1.8, 3.1, 5.14], [0.5, 0.02, 0.5], "#ffffff", "", None, [-90, 0, 0]),
               ("Clock Rim", "cylinder", [-1.8, 3.1, 5.145], [0.56, 0.02, 0.56], "#c0392b", "", None, [-90, 0, 0]),
               ("Clock Hand", "box", [-1.8, 3.17, 5.1], [0.035, 0.16, 0.01], "#263248", "", None, None),
               ("Clock Hand 2", "box", [-1.75, 3.1, 5.1], [0.11, 0.035, 0.01], "#263248", "", None, None)]},
    {"name": "Warehouse",
     "wall": ("#8fa3b3", "corrugated", [10, 2]), "floor": ("#c9c5bd", "concrete", [10, 10]),
     "trim": "#f2c200", "skirting": "#3a3f45",
     "light": {"color": "#dde8ff", "intensity": 0.95, "ambientSky": "#9fb0c8", "ambientGround": "#5a5650"},
     "posters": [(-3.5, 2.1, -2, 0.8, "poster_2", "#3a3f45"), (3.5, 2.15, 2, 0.75, "poster_3", "#3a3f45"),
                 (0.9, 3.3, 5, 0.5, "poster_4", "#3a3f45")],
     # A painted band along the foot of the sheeting, a yellow line over it (plain: striped
     # yellow and black is kept for the things that move).
     "decor": [("Foot Band", "box", [0, 0.3, 5.155], [28, 0.44, 0.01], "#4a5560", "", None, None),
               ("Floor Line", "box", [0, 0.56, 5.155], [28, 0.07, 0.01], "#f2c200", "", None, None)]},
]


def room_of(level):
    """The room (0 to 3) of level 1 to 60."""
    return min(len(ROOMS) - 1, max(0, (level - 1) // LEVELS_PER_ROOM))


def _renderer(mesh, color, texture="", tiling=None, shininess=0.1):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": color, "shininess": shininess, "castShadows": False}
    if texture:
        r["texture"] = texture
    if tiling:
        r["tiling"] = tiling
    return r


def backdrop(level):
    """(objects, overrides) that dress the shared room as level `level`'s room."""
    room = ROOMS[room_of(level)]
    colour, texture, tiling = room["wall"]
    objects = [{"name": f"{room['name']} Wall", "position": FACING_POS, "scale": FACING_SCALE,
                "components": [_renderer("box", colour, texture, tiling)]}]
    for k, (x, y, turn, h, picture, frame) in enumerate(room["posters"]):
        w = round(h * 0.75, 3)
        # The frame behind the picture, then the picture; both well inside the facing.
        objects.append({"name": f"Poster Frame {k + 1}", "position": [x, y, POSTER_Z + 0.008], "rotation": [0, 0, turn],
                        "scale": [round(w + 0.08, 3), round(h + 0.08, 3), 0.01],
                        "components": [_renderer("box", frame, shininess=0.3)]})
        objects.append({"name": f"Poster {k + 1}", "position": [x, y, POSTER_Z], "rotation": [0, 0, turn],
                        "scale": [w, h, 1], "components": [_renderer("quad", "#ffffff", picture)]})
    for name, mesh, pos, scale, colour, texture, tiling, turn in room.get("decor", []):
        o = {"name": name, "position": pos, "scale": scale, "components": [_renderer(mesh, colour, texture, tiling)]}
        if turn:
            o["rotation"] = turn
        objects.append(o)
    fcolour, ftexture, ftiling = room["floor"]
    overrides = [
        {"on": "@roomFloor", "type": "MeshRenderer", "color": fcolour, "texture": ftexture, "tiling": ftiling},
        {"on": "@roomTrim", "type": "MeshRenderer", "color": room["trim"]},
        {"on": "@roomSkirting", "type": "MeshRenderer", "color": room["skirting"]},
        dict({"on": "@roomSun", "type": "Light"}, **room["light"]),
    ]
    return objects, overrides
