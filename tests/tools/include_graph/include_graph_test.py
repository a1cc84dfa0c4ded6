#!/usr/bin/env python3
"""scripts/include-graph against small source folders, each planted with one fault (or none):
the check must fail naming the fault, the report must list it and pass, a clean folder passes."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../scripts/include-graph")

# Files every folder has: a platform layer, game code above it, one-way includes.
CLEAN = {
    "platform/core/engine.h": '#pragma once\n#include "platform/core/math.h"\n',
    "platform/core/engine.cpp": '#include "platform/core/engine.h"\n#include <vector>\n',
    "platform/core/math.h": "#pragma once\n",
    "match/game.h": '#pragma once\n#include "platform/core/engine.h"\n',
    "match/game.cpp": '#include "match/game.h"\n#include "services/ads.h"\n#include "build_config.h"\n',
    "services/ads.h": '#pragma once\n#include "platform/core/engine.h"\n',
    "services/ads.cpp": '#include "ads.h"\n',
}

# (what is planted, files added or replaced, words the check must print)
CASES = [
    ("a circle through two .cpp files",
     {"menus/button.h": "#pragma once\n", "menus/button.cpp": '#include "menus/list.h"\n',
      "menus/list.h": "#pragma once\n", "menus/list.cpp": '#include "menus/button.h"\n'},
     ["menus/button <-> menus/list", "menus/button.cpp:1 includes menus/list.h"]),
    ("a circle of three headers, one included by its own folder's name",
     {"a/x.h": '#include "y.h"\n', "a/y.h": '#include "a/z.h"\n', "a/z.h": '#include "x.h"\n'},
     ["a/x <-> a/y <-> a/z"]),
    ("platform including game code",
     {"platform/core/engine.cpp": '#include "platform/core/engine.h"\n#include "match/game.h"\n'},
     ["platform/core/engine.cpp:2 includes match/game.h", "circles (1)"]),
    ("services reaching into match",
     {"services/ads.cpp": '#include "ads.h"\n#include "match/game.h"\n'},
     ["services/ads.cpp:2 includes match/game.h (services/ does not reach into match/)"]),
    ("a file over the line limit",
     {"match/long.cpp": "int x;\n" * 601},
     ["match/long.cpp: 601 lines"]),
]


def run(folder, *args):
    return subprocess.run([sys.executable, SCRIPT, *args, folder], capture_output=True, text=True)


def plant(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class IncludeGraph(unittest.TestCase):
    def test_a_clean_folder_passes_and_lists_nothing(self):
        with tempfile.TemporaryDirectory() as d:
            plant(d, CLEAN)
            r = run(d)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            for heading in ("circles (0)", "upward includes (0)", "files over 600 lines (0)"):
                self.assertIn(heading, r.stdout)

    def test_each_planted_fault_fails_the_check_and_is_named(self):
        for what, files, words in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                plant(d, {**CLEAN, **files})
                r = run(d)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                for w in words:
                    self.assertIn(w, r.stdout)
                report = run(d, "--report")
                self.assertEqual(report.returncode, 0)
                self.assertEqual(report.stdout, r.stdout)

    def test_the_line_limit_can_be_set(self):
        with tempfile.TemporaryDirectory() as d:
            plant(d, {**CLEAN, "match/long.cpp": "int x;\n" * 50})
            self.assertEqual(run(d).returncode, 0)
            r = run(d, "--max-lines", "40")
            self.assertEqual(r.returncode, 1)
            self.assertIn("match/long.cpp: 50 lines", r.stdout)

    def test_a_missing_folder_is_named(self):
        r = run("/nonexistent/src")
        self.assertEqual(r.returncode, 2)
        self.assertIn("/nonexistent/src is not a folder", r.stderr)


if __name__ == "__main__":
    unittest.main()
