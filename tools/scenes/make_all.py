#!/usr/bin/env python3
"""Runs every scene generator in the order they build on each other and checks that each file a
generator writes says so ("written_by"). Run from the repository root:

  python3 tools/scenes/make_all.py           # rewrite the generated scenes
  python3 tools/scenes/make_all.py --check   # exit 1 when a generated file is not what the
                                             # generators write (nothing is changed)

The check runs the generators in a copy of scenes/ and compares every file they wrote.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Each reads what the ones before it wrote: the shared level pieces, then the split-ball pieces
# built from them, the levels (and build list) from both, the tutorial and the timed mode from the
# shared pieces, then the main menu and the playground.
ORDER = ["make_loop_scenes.py", "make_mechanics_levels.py", "make_levels.py", "make_tutorial.py",
         "make_time_limit.py", "make_main_menu.py", "make_playground.py"]
HERE = os.path.dirname(os.path.abspath(__file__))


def snapshot(root):
    out = {}
    for dirpath, _, names in os.walk(os.path.join(root, "scenes")):
        for n in names:
            p = os.path.join(dirpath, n)
            st = os.stat(p)
            out[os.path.relpath(p, root)] = st.st_mtime_ns
    return out


def run_all(root):
    """Runs the generators with `root` as the working folder; returns {file: script} of what
    each wrote, and the problems found."""
    wrote, problems = {}, []
    for script in ORDER:
        before = snapshot(root)
        r = subprocess.run([sys.executable, os.path.join(root, "tools", "scenes", script)], cwd=root,
                           capture_output=True, text=True)
        if r.returncode != 0:
            problems.append(f"tools/scenes/{script} failed:\n{r.stdout}{r.stderr}")
            return wrote, problems
        after = snapshot(root)
        for path, t in after.items():
            if before.get(path) != t:
                wrote[path] = script
    for path, script in sorted(wrote.items()):
        if not path.endswith(".json"):
            continue
        try:
            doc = json.load(open(os.path.join(root, path)))
        except ValueError as e:
            problems.append(f"{path}: not JSON ({e})")
            continue
        want = f"tools/scenes/{script}"
        if not isinstance(doc, dict) or doc.get("written_by") != want:
            problems.append(f'{path}: written by {want} but does not say so ("written_by": "{want}")')
    return wrote, problems


def main():
    check = "--check" in sys.argv[1:]
    repo = os.path.dirname(os.path.dirname(HERE))
    if not check:
        _, problems = run_all(repo)
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    with tempfile.TemporaryDirectory(prefix="tt_make_all_") as tmp:
        for part in ("scenes", "tools/scenes", "docs"):
            if os.path.exists(os.path.join(repo, part)):
                shutil.copytree(os.path.join(repo, part), os.path.join(tmp, part),
                                ignore=shutil.ignore_patterns("__pycache__"))
        wrote, problems = run_all(tmp)
        for path, script in sorted(wrote.items()):
            mine = os.path.join(repo, path)
            theirs = open(os.path.join(tmp, path), "rb").read()
            if not os.path.exists(mine) or open(mine, "rb").read() != theirs:
                problems.append(f"{path}: not what tools/scenes/{script} writes "
                                "(run python3 tools/scenes/make_all.py and commit the result)")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
