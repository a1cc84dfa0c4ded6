#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium, served as scripts/web serves it (Caddy,
tools/web/serve.py):
  - what a first visit downloads (the bytes on the wire, compressed as the server sends them);
  - the first drawn frame after the page's start, on loopback and on an emulated fast 4G line
    (9 Mbit/s down, 60 ms latency) with the processor slowed 4 times, each in a new profile;
  - the first frame of a repeat visit with the server gone (the service worker's copy);
  - frames a second of the main menu and of level 60 on a phone's screen (844x390 CSS pixels
    at a pixel ratio of 2: 1688x780 drawn). Chromium's software GL: for the record only, a
    phone's GPU is another matter.

    bench/web/web_figures.py [SITE_DIR] [--runs N]    default build-web/game/site, 5 runs

Its last line is the headline, "web_first_frame_fast_4g: N ms".
"""
import argparse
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

PHONE = dict(width=844, height=390, scale=2, mobile=True, touch=True)
FAST_4G = {"offline": False, "latency": 60, "downloadThroughput": 9e6 / 8, "uploadThroughput": 9e6 / 8}
SLOW_CPU = 4
# Before the game's script runs Module is not there; until the first frame firstFrameAt is
# undefined: only a number is the time of a drawn frame.
FIRST_FRAME = "typeof Module === 'object' && typeof Module.firstFrameAt === 'number'"


class Wire:
    """The bytes each response took on the wire (Network.loadingFinished), by address."""

    def __init__(self, browser, page):
        self.urls, self.bytes = {}, {}
        browser.listen(page.session, self._event)
        page.send("Network.enable")

    def _event(self, method, params):
        if method == "Network.responseReceived":
            self.urls[params["requestId"]] = params["response"]["url"]
        elif method == "Network.loadingFinished":
            url = self.urls.get(params["requestId"], params["requestId"])
            self.bytes[url] = self.bytes.get(url, 0) + params["encodedDataLength"]


def first_frame(base, network=None, cpu=1, wire=False):
    """Milliseconds from the page's start to its first drawn frame in a new profile; with
    `wire`, also the bytes by address."""
    with cdp.Browser() as b:
        page = b.open("about:blank", **PHONE)
        w = Wire(b, page) if wire else None
        if network:
            page.send("Network.enable")
            page.send("Network.emulateNetworkConditions", network)
        if cpu != 1:
            page.send("Emulation.setCPUThrottlingRate", {"rate": cpu})
        page.navigate(base + "?scene=0")
        page.wait(lambda: page.evaluate(FIRST_FRAME), 180, "the first frame")
        ms = page.evaluate("Module.firstFrameAt")
        if w:
            # The service worker's own copies come after the start: only what the page asked for.
            time.sleep(0.5)
            return ms, dict(w.bytes)
        return ms


def offline_repeat(site):
    """The first frame of a second visit with the server stopped; None when the site has no
    service worker to start from."""
    server = serve.start(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    with cdp.Browser() as b:
        page = b.open("about:blank", **PHONE)
        try:
            page.navigate(base + "?scene=0")
            page.wait(lambda: page.evaluate(FIRST_FRAME), 180, "the first visit's first frame")
            ready = "navigator.serviceWorker && navigator.serviceWorker.getRegistration().then(function (r) {" \
                    " return !!(r && r.active && r.active.state === 'activated'); })"
            deadline = time.monotonic() + 60
            while not page.evaluate(ready):
                if time.monotonic() > deadline or not os.path.isfile(os.path.join(site, "sw.js")):
                    return None
                time.sleep(0.2)
        finally:
            server.shutdown()
        page.navigate(base + "?scene=0")
        try:
            page.wait(lambda: page.evaluate(FIRST_FRAME), 60, "the offline visit's first frame")
        except cdp.CdpError:
            return None
        return page.evaluate("Module.firstFrameAt")


def frames_per_second(base, scene, seconds=8):
    with cdp.Browser() as b:
        page = b.open(base + f"?scene={scene}", **PHONE)
        page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 180,
                  "frames")
        time.sleep(2)  # past the first frames' shader compiles and uploads
        f0, t0 = page.evaluate("[Module.framesDrawn, performance.now()]")
        time.sleep(seconds)
        f1, t1 = page.evaluate("[Module.framesDrawn, performance.now()]")
    return (f1 - f0) / ((t1 - t0) / 1000)


def median_line(name, times):
    m = statistics.median(times)
    print(f"{name}: {m:.0f} ms (median of {', '.join(f'{t:.0f}' for t in times)})", flush=True)
    return m


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", default=os.path.join(ROOT, "build-web", "game", "site"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    server = serve.start(args.site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        _, wire = first_frame(base, wire=True)
        for url, n in sorted(wire.items(), key=lambda kv: -kv[1]):
            print(f"  {url.rsplit('/', 1)[-1] or 'index.html':34} {n / 1e6:7.3f} MB on the wire")
        total = sum(wire.values())
        print(f"download, first visit: {total / 1e6:.2f} MB on the wire (goal: at most 1.5 MB)", flush=True)
        median_line("first frame, loopback", [first_frame(base) for _ in range(args.runs)])
        slow = median_line(f"first frame, fast 4G (9 Mbit/s, 60 ms) and a {SLOW_CPU}x slower processor",
                           [first_frame(base, FAST_4G, SLOW_CPU) for _ in range(max(1, args.runs // 2 + 1))])
        repeat = offline_repeat(args.site)
        print("repeat visit offline: " + (f"first frame {repeat:.0f} ms" if repeat is not None
                                          else "does not start (no service worker)"), flush=True)
        print(f"frames a second, main menu, 844x390 at 2x: {frames_per_second(base, 0):.1f}", flush=True)
        print(f"frames a second, level 60, 844x390 at 2x: {frames_per_second(base, 60):.1f}", flush=True)
    finally:
        server.shutdown()
    print(f"web_first_frame_fast_4g: {slow:.0f} ms")


if __name__ == "__main__":
    main()
