#!/usr/bin/env python3
"""Figures of the browser build: what a player downloads, how long the first frame takes in
headless Chromium, and frames a second there (Chromium's software GL: for the record only,
a phone's GPU is another matter).

    bench/web/web_figures.py [SITE_DIR]      default build-web/game/site (scripts/web --build)

Its last line is the headline, "web_fps_1280x720: N fps".
"""
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))

import cdp  # noqa: E402
import serve  # noqa: E402

FILES = ["tintoss.wasm", "tintoss.data", "tintoss.js", "tintoss.data.js", "index.html"]


def sizes(site):
    total = total_gz = 0
    for name in FILES:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total, total_gz = total + len(data), total_gz + gz
        print(f"{name:16} {len(data) / 1e6:7.2f} MB   gzipped {gz / 1e6:6.2f} MB")
    print(f"{'download':16} {total / 1e6:7.2f} MB   gzipped {total_gz / 1e6:6.2f} MB")


def first_frame(base, runs=3):
    """Milliseconds from the start of the page's load to the game's first drawn frame, each
    load in a new profile (nothing cached)."""
    times = []
    for _ in range(runs):
        with cdp.Browser() as b:
            page = b.open(base + "?scene=1", width=1280, height=720)
            # Before the game's script runs, Module is not there yet and the test reads false, not
            # null: only a number is the time of a drawn frame.
            page.wait(lambda: page.evaluate("typeof Module === 'object' && typeof Module.firstFrameAt === 'number'"),
                      120, "the first frame")
            times.append(page.evaluate("Module.firstFrameAt"))
    return statistics.median(times), times


def frames_per_second(base, seconds=10, **screen):
    with cdp.Browser() as b:
        page = b.open(base + "?scene=1", **screen)
        page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 120,
                  "frames")
        time.sleep(2)  # past the first frames' shader compiles and uploads
        f0, t0 = page.evaluate("[Module.framesDrawn, performance.now()]")
        time.sleep(seconds)
        f1, t1 = page.evaluate("[Module.framesDrawn, performance.now()]")
    return (f1 - f0) / ((t1 - t0) / 1000)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "game", "site")
    sizes(site)
    server = serve.start(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    median, all_times = first_frame(base)
    print(f"first frame: {median:.0f} ms from the page's start (median of {', '.join(f'{t:.0f}' for t in all_times)})")
    phone = frames_per_second(base, width=844, height=390, scale=2, mobile=True, touch=True)
    print(f"frames a second, phone 844x390 at 2x (1688x780 drawn): {phone:.1f}")
    desktop = frames_per_second(base, width=1280, height=720)
    server.shutdown()
    print(f"web_fps_1280x720: {desktop:.1f} fps")


if __name__ == "__main__":
    main()
