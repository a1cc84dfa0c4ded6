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
