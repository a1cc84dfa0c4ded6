#!/usr/bin/env python3
"""Bullet stays behind the physics API: no file outside src/platform/physics includes a Bullet
header or one of the folder's own headers that bring Bullet with them, and the folder's public
headers include neither. Also checks that it catches a planted include, so a broken pattern
cannot pass quietly.

Usage: bullet_boundary_test.py SOURCE_ROOT"""
import pathlib
import re
import sys
import tempfile

PHYSICS = "src/platform/physics"
# The folder's headers that include Bullet (directly or through each other).
INTERNAL = {"body.h", "contacts.h", "world_impl.h", "world_settings.h"}
# What the rest of the game may include from the folder.
PUBLIC = {"body_handle.h", "collider.h", "collision.h", "physics_world.h", "register.h", "rigidbody.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def bullet(header):
    name = header.split("/")[-1]
    return (header.startswith(("BulletCollision/", "BulletDynamics/", "LinearMath/", "BulletSoftBody/"))
            or re.fullmatch(r"bt[A-Z]\w*\.h", name) is not None)


def faults(root):
    """Every include that crosses the boundary, as 'file:line: what'."""
    root = pathlib.Path(root)
    out = []
    for top in ("src", "tests"):
        for f in sorted((root / top).rglob("*")):
            if f.suffix not in (".h", ".hpp", ".cpp", ".cc") or not f.is_file():
                continue
            rel = f.relative_to(root).as_posix()
            inside = rel.startswith(PHYSICS + "/")
            public = inside and f.name in PUBLIC
            for n, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                h = m.group(1)
                own = h.startswith("platform/physics/") and h.split("/")[-1] in INTERNAL
                if bullet(h) and (not inside or public):
                    out.append(f"{rel}:{n}: includes Bullet's {h}")
                elif own and (not inside or public):
                    out.append(f"{rel}:{n}: includes {h}, which brings Bullet")
    return out


def main():
    root = pathlib.Path(sys.argv[1])
    ok = True
    found = faults(root)
    for f in found:
        print(f)
    if found:
        print(f"{len(found)} include(s) cross the physics boundary; use the API in {PHYSICS}'s public headers")
        ok = False
    if not (root / PHYSICS / "physics_world.h").is_file():
        print(f"no {PHYSICS}/physics_world.h under {root}: wrong source root?")
        ok = False

    # The check itself: each kind of crossing planted in a small tree is found, at its line.
    with tempfile.TemporaryDirectory() as tmp:
        t = pathlib.Path(tmp)
        planted = {
            "src/match/thrower.cpp": ('#include "match/a.h"\n#include <btBulletDynamicsCommon.h>\n', 2),
            "tests/match/probe_test.cpp": ("#include <LinearMath/btVector3.h>\n", 1),
            "src/menus/m.h": ('#pragma once\n#include "platform/physics/body.h"\n', 2),
            "src/platform/physics/rigidbody.h": ('#pragma once\n\n#include "platform/physics/world_settings.h"\n', 3),
        }
        allowed = {
            "src/platform/physics/physics_world.cpp": '#include "platform/physics/world_impl.h"\n#include <BulletCollision/X.h>\n',
            "src/match/ok.cpp": '#include "platform/physics/physics_world.h"\n#include "match/bt_helper.h"\n',
        }
        for rel, (text, _) in planted.items():
            (t / rel).parent.mkdir(parents=True, exist_ok=True)
            (t / rel).write_text(text)
        for rel, text in allowed.items():
            (t / rel).parent.mkdir(parents=True, exist_ok=True)
            (t / rel).write_text(text)
        got = {f.split(": ")[0] for f in faults(t)}
        want = {f"{rel}:{line}" for rel, (_, line) in planted.items()}
        if got != want:
            print(f"the check itself is broken: found {sorted(got)}, planted {sorted(want)}")
            ok = False
    if ok:
        print("Bullet is included by src/platform/physics alone")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
