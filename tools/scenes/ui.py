"""Helpers for writing UI trees of scene files (canvas units at 1920 x 1080)."""


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    """Fills the parent, `inset` units in from each edge."""
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def obj(name, components, children=(), active=True, oid=None, tag=None, scale=None):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if scale is not None:
        o["scale"] = scale
    return o


def image(sprite="", color="#ffffff", raycast=True, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color}
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(s, size=40, color="#ffffff", align="MiddleCenter", bold=True, oid=None):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "bold": bold,
         "raycastTarget": False}
    if oid:
        c["id"] = oid
    return c


def label(name, s, r, size=40, color="#ffffff", align="MiddleCenter", bold=True, oid=None, active=True, tid=None):
    return obj(name, [r, text(s, size, color, align, bold, tid)], oid=oid, active=active)


def button(name, r, calls, sprite="button", color="#ffffff", children=(), oid=None, active=True):
    """calls: [(target id, "Type.Method(ARG)"), ...]"""
    return obj(name, [r, image(sprite, color),
                      {"type": "Button", "onClickTargets": ["@" + t for t, _ in calls],
                       "onClickMethods": [m for _, m in calls]}], children, oid=oid, active=active)


def icon(name, sprite, size, pos=(0, 0), color="#ffffff"):
    return obj(name, [rect(pos=pos, size=size), image(sprite, color, raycast=False, preserveAspect=True)])


def tall(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    """A TallLayout: where the object goes instead while the screen is taller than wide."""
    r = rect(anchor_min, anchor_max, pos, size, pivot)
    r["type"] = "TallLayout"
    return r


SETTINGS_INK = "#263248"


def _switch(name, caption, y, tid):
    """A row of the settings screen: its caption on the left, an on/off switch on the right."""
    # A check box: the tick (the toggle's graphic) shows while the setting is on.
    track = obj("Switch", [rect((1, 0.5), pos=(0, 0), size=(84, 84), pivot=(1, 0.5)), image("button", "#d5dbe6"),
                           {"type": "Toggle", "id": tid, "isOn": False, "graphic": "@" + tid + "On"}], [
        obj("On", [rect(size=(64, 64)), image("check", "#2e9e4f", raycast=False, preserveAspect=True, id=tid + "On")])])
    return obj(name, [rect((0, 1), (1, 1), (0, y), (0, 84), (0.5, 1))], [
        label("Caption", caption, rect((0, 0.5), pos=(0, 0), size=(380, 80), pivot=(0, 0.5)), 40, SETTINGS_INK,
              "MiddleLeft"),
        track])


def _volume(name, caption, y, sid, tid):
    """A volume row: caption and percent above a slider from 0 to 100."""
    return obj(name, [rect((0, 1), (1, 1), (0, y), (0, 170), (0.5, 1))], [
        label("Caption", caption, rect((0, 1), pos=(0, 0), size=(380, 70), pivot=(0, 1)), 40, SETTINGS_INK, "MiddleLeft"),
        obj("Value", [rect((1, 1), pos=(0, 0), size=(160, 70), pivot=(1, 1)),
                      text("100%", 40, "#5a6478", "MiddleRight", oid=tid)]),
        obj("Slider", [rect((0, 0), (1, 0), (0, 10), (0, 80), (0.5, 0)),
                       {"type": "Slider", "id": sid, "minValue": 0, "maxValue": 100, "value": 100, "wholeNumbers": True,
                        "fillRect": "@" + sid + "Fill", "handleRect": "@" + sid + "Handle"}], [
            obj("Track", [rect((0, 0.5), (1, 0.5), (0, 0), (-70, 24)), image("pill", "#d5dbe6")], [
                obj("Fill Area", [stretch()], [obj("Fill", [rect((0, 0), (1, 1), size=(0, 0)), image("pill", "#ff7043")],
                                                   oid=sid + "Fill")]),
                obj("Handle Area", [stretch()], [obj("Handle", [rect((1, 0.5), pos=(0, 0), size=(72, 72)), image("knob")],
                                                     oid=sid + "Handle")])])])])


def settings_screen(prefix, hide_id, card_y=10):
    """The settings screen: (the SettingsMenu object, the panel). The panel is a dark backdrop
    with a card of two columns, the volumes and the switches, side by side on a wide screen and
    one above the other on a tall one; it opens hidden. `hide_id`: what it stands in for."""
    p = prefix
    volumes = obj("Volumes", [rect((0.5, 1), pos=(-310, -140), size=(540, 380), pivot=(0.5, 1)),
                              tall((0.5, 1), pos=(0, -150), size=(900, 380), pivot=(0.5, 1))], [
        _volume("Effects", "EFFECTS", 0, p + "effectsSlider", p + "effectsText"),
        _volume("Music", "MUSIC", -200, p + "musicSlider", p + "musicText")])
    switches = obj("Switches", [rect((0.5, 1), pos=(310, -130), size=(540, 440), pivot=(0.5, 1)),
                                tall((0.5, 1), pos=(0, -540), size=(900, 440), pivot=(0.5, 1))], [
        _switch("Vibration", "VIBRATION", 0, p + "vibrationToggle"),
        _switch("Fullscreen", "FULL SCREEN", -88, p + "fullscreenToggle"),
        _switch("Vsync", "VSYNC", -176, p + "vsyncToggle"),
        _switch("Fps", "FRAME RATE", -264, p + "fpsToggle"),
        _switch("AimPreview", "AIM PREVIEW", -352, p + "aimPreviewToggle")])
    back = button("Back", rect((0.5, 0), pos=(0, 30), size=(300, 90), pivot=(0.5, 0)), [(p + "Settings", "SettingsMenu.Close")],
                  "button", "#43c463", [label("Label", "DONE", rect(size=(280, 90)), 46)])
    # 700 tall: on a 21:9 screen (943 units) it stays clear of the banner and of the top edge.
    card = obj("Card", [rect(pos=(0, card_y), size=(1280, 700)), tall(pos=(0, card_y), size=(1060, 1180)),
                        image("panel", "#ffffff")], [
        obj("Ribbon", [rect((0.5, 1), pos=(0, 40), size=(560, 110)), image("button", "#42a5f5")], [
            label("Title", "SETTINGS", rect((0, 0), (1, 1), (0, 4), (0, 0)), 56)]),
        volumes, switches, back])
    panel = obj("Settings Panel", [stretch(), image("", "#0b1220e6")], [card], active=False, oid=p + "settingsPanel")
    menu = {"name": "Settings Menu", "id": p + "Settings", "components": [{
        "type": "SettingsMenu", "panel": "@" + p + "settingsPanel", "hideWhileOpen": "@" + hide_id,
        "effectsSlider": "@" + p + "effectsSlider", "musicSlider": "@" + p + "musicSlider",
        "effectsText": "@" + p + "effectsText", "musicText": "@" + p + "musicText",
        "vibrationToggle": "@" + p + "vibrationToggle", "fullscreenToggle": "@" + p + "fullscreenToggle",
        "vsyncToggle": "@" + p + "vsyncToggle", "fpsToggle": "@" + p + "fpsToggle",
        "aimPreviewToggle": "@" + p + "aimPreviewToggle"}]}
    return menu, panel
