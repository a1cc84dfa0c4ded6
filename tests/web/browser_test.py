#!/usr/bin/env python3
"""The browser build played in headless Chromium, over the DevTools protocol (cdp.py).

    tests/web/browser_test.py SITE_DIR [--screenshots DIR] [--only NAME]

SITE_DIR is what scripts/web --build made (build-web/game/site). The game's input-script dumps
go to the page's console, one JSON object a line; the checks read them there:
  - stored solutions win their levels in the browser, replayed with the same frame step and
    seed as the desktop's headless replay;
  - on a phone-sized landscape page the main menu answers a touch (emulated touch events);
  - the main menu there has no exit and no store button, and the browser's back opens no exit
    pop-up;
  - a throw made with emulated touch events on a phone-sized landscape page moves the ball, the
    touch wakes the page's Web Audio, and the browser's back is the game's back key;
  - a save made in the browser is still there when the page is loaded again;
  - a bad option in the address gets the game's message on the page, not a blank page;
  - a phone vibrates (navigator.vibrate) as the ball hits the cans;
  - a lost WebGL context stops the game under "Restoring…", and once restored the level goes
    on and is won;
  - a hidden page and the rotate notice pause the timed game, its clock and its sound;
  - a touchcancel mid-drag throws nothing, and the next touch throws;
  - the HUD keeps inside the safe-area insets;
  - the server sends each file Brotli- or gzip-compressed as asked, hashed names cached for a
    year, over one kept-alive connection; the package has no stored solutions (the test brings
    them in the address), cut-down fonts and Ogg sounds the game reads;
  - the progress bar counts the data and the wasm together on a slow line;
  - after one visit the game starts and plays with the server gone (the service worker), and
    Chrome finds the manifest installable; a level in play holds a screen wake lock.
Ends with one line "web: N passed, N failed[, N skipped]"; exits 1 when any failed. A check
whose stored solution is not in the tree yet is skipped, and says so.
"""
import argparse
import base64
import gzip
import http.client
import json
import os
import re
import socket
import struct
import sys
import time
import traceback
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))

import cdp  # noqa: E402
import serve  # noqa: E402

# The desktop's headless replay of stored solutions (tools/solve): one physics step a frame.
SOLUTION_STEP = "0.02"
SOLUTION_SEED = "1"
DESKTOP = dict(width=1280, height=720)  # the headless default window: the same aim as there
PHONE = dict(width=844, height=390, scale=2, mobile=True, touch=True)  # a phone held sideways
SITE = None  # the site's folder (main)


class Failure(AssertionError):
    pass


class Skip(Exception):
    """What the test needs is not in the tree yet (no stored solution)."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def address(base, **options):
    """The page with options; a `script_text` becomes a data: URL script."""
    text = options.pop("script_text", None)
    if text is not None:
        options["script"] = "data:," + urllib.parse.quote(text)
    return base + "?" + urllib.parse.urlencode(options)


def dumps(page):
    """The game's dump lines so far, parsed."""
    out = []
    for line in page.console:
        if line.startswith("{"):
            try:
                out.append(json.loads(line))
            except json.JSONDecodeError:
                pass
    return out


def dump_with(page, field):
    found = [d for d in dumps(page) if field in d]
    return found[-1] if found else None


def wait_for_end(page, timeout=180):
    page.wait(lambda: page.evaluate("window.tintossExitCode") is not None, timeout, "the game to end")
    code = page.evaluate("window.tintossExitCode")
    check(code == 0, f"the game ended with exit code {code}: " + " | ".join(page.console[-5:]))
    check(not page.errors, f"the page threw: {page.errors}")
    # WebGL refuses what desktop GL allows in places; Chromium logs each refusal.
    gl = [line for line in page.log if "WebGL" in line or "GL_INVALID" in line]
    check(not gl, f"WebGL complained: {gl[:3]}")
    # The pictures come drawn in the data package; the game draws one itself only when it is not.
    drawn = [line for line in page.console if "instead" in line and "picture" in line]
    check(not drawn, f"pictures missing from the data package: {drawn[:3]}")


def play_solution(page, base, level):
    # The site leaves the stored solutions out (a player never needs them): the test brings its
    # own, in the address.
    with open(os.path.join(ROOT, "scenes", "solutions", f"level_{level:02d}.txt"), encoding="utf-8") as f:
        solution = f.read()
    page.navigate(address(base, scene=str(level), script_text=solution, dt=SOLUTION_STEP, seed=SOLUTION_SEED))
    wait_for_end(page)
    state = dump_with(page, "playerHealth.canCount")
    check(state is not None, "the solution's script dumped no playerHealth.canCount")
    won = state["playerHealth.canCount"] >= state["playerHealth.totalCan"] and not state["playerHealth.flag"]
    check(won, f"level {level} was not won in the browser: {state}")


def stored_solution_levels():
    folder = os.path.join(ROOT, "scenes", "solutions")
    levels = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.startswith("level_") and name.endswith(".txt") and name[6:8].isdigit():
            levels.append(int(name[6:8]))
    return levels


def test_stored_solutions_win(browser, base, shots):
    """The first and the last level with a stored solution (their physics differ the most)."""
    levels = [n for n in stored_solution_levels() if 1 <= n <= 60]
    if not levels:
        raise Skip("scenes/solutions holds no level_NN.txt")
    page = browser.open("about:blank", **DESKTOP)
    for level in sorted({levels[0], levels[-1]}):
        play_solution(page, base, level)


def saved_progress(page, base):
    """The progress a level reads from the save file on its first frame."""
    page.navigate(address(base, scene="1", script_text="0.2 dump playerHealth.saveScene\n0.3 quit\n"))
    wait_for_end(page)
    d = dump_with(page, "playerHealth.saveScene")
    check(d is not None, "no dump of playerHealth.saveScene")
    return d["playerHealth.saveScene"]


def test_save_survives_a_reload(browser, base, shots):
    levels = [n for n in stored_solution_levels() if 1 <= n <= 60]
    if not levels:
        raise Skip("scenes/solutions holds no level_NN.txt")
    level = levels[0]
    page = browser.open("about:blank", **DESKTOP)
    before = saved_progress(page, base)
    check(before <= level, f"a new profile already has progress {before}")
    play_solution(page, base, level)
    page.wait(lambda: not page.evaluate("Module.dataFolderBusy()"), 30, "the save to reach IndexedDB")
    after = saved_progress(page, base)  # a new load of the page: its memory starts empty
    check(after == level + 1, f"after winning level {level} and a reload the progress is {after}, not {level + 1}")
    # A link may carry options, but none that moves the data folder or writes over a file in it.
    page.navigate(address(base, scene="1", script_text="0.2 dump playerHealth.saveScene\n0.3 quit\n",
                          **{"data-dir": "/tmp/elsewhere", "scenes": "/data",
                             "audio-out": "/data/data.sav", "screenshot": "/data/data.sav"}))
    wait_for_end(page)
    linked = dump_with(page, "playerHealth.saveScene")
    check(linked and linked["playerHealth.saveScene"] == level + 1,
          f"a link with folder and file options played on other data: {linked}")
    page.wait(lambda: not page.evaluate("Module.dataFolderBusy()"), 30, "the data folder to settle")
    check(saved_progress(page, base) == level + 1, "a link with folder and file options damaged the save")


def test_address_options(browser, base, shots):
    """A link with a bad option gets the game's own line on the page, whether the command line
    or the start refused it; an option the page keeps for itself leaves the game playing."""
    page = browser.open("about:blank", **PHONE)
    ended = "document.getElementById('ended')"
    for options, says in ((dict(scene="abc"), "--scene abc: no scene of that name"),
                          (dict(scene="1", dt="-1"), "--dt takes a frame step"),
                          (dict(scene="1", script="no_such_script.txt"), "/scenes/no_such_script.txt: cannot open")):
        page.navigate(address(base, **options))
        page.wait(lambda: page.evaluate("window.tintossExitCode") is not None, 60, f"the game to refuse {options}")
        shown = page.evaluate(f"getComputedStyle({ended}).display !== 'none' && {ended}.textContent")
        check(shown and says in shown, f"{options}: the page says {shown!r}, not the game's {says!r}")
    # No window would leave the page black, with nothing to say why.
    page.navigate(address(base, scene="0", headless=""))
    page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 5, 60,
              "the menu to draw with ?headless")
    check(page.evaluate("window.tintossExitCode") is None, "the game ended with ?headless")


def read_png(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and color in (2, 6) and not interlace, "an unexpected PNG layout")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def find_down_the_middle(page, screen, colour, what, from_y=0.0):
    """The middle of the longest run of `colour` (a test of (r, g, b)) down the page's middle
    column below the fraction `from_y` of its height, in CSS pixels."""
    x_css = screen["width"] / 2
    w, h, rows = read_png(page.screenshot(clip=(x_css, 0, 1, screen["height"])))
    hit = [colour(*rows[y][w // 2]) for y in range(h)]
    best, start = (0, 0), None
    for y in range(int(h * from_y), h + 1):
        if y < h and hit[y]:
            start = y if start is None else start
        elif start is not None:
            best = max(best, (y - start, (start + y) // 2))
            start = None
    check(best[0] > h // 20, f"no {what} in the middle of the screen")
    return x_css, best[1] * screen["height"] / h


def find_ball(page, screen):
    """The red ball on the throw spot, in the lower half of the screen."""
    return find_down_the_middle(page, screen, lambda r, g, b: r > 150 and g < 90 and b < 90, "red ball", 0.5)


def tap(page, x, y):
    page.touch("touchStart", x, y)
    time.sleep(0.05)
    page.touch("touchEnd", x, y)


def test_menu_answers_a_touch(browser, base, shots):
    """The main menu on a phone: a touch on PLAY opens the choice of mode."""
    watch = "0.5 dump MainMenu.ModeSlectionUI.active\n5 dump MainMenu.ModeSlectionUI.active\n5.1 quit\n"
    page = browser.open(address(base, scene="0", script_text=watch), **PHONE)
    page.wait(lambda: len(dumps(page)) >= 1, 60, "the first dump")
    orange = lambda r, g, b: r > 200 and 80 < g < 170 and b < 110
    x, y = find_down_the_middle(page, PHONE, orange, "orange PLAY button")
    tap(page, x, y)
    wait_for_end(page, 120)
    before, after = [d["MainMenu.ModeSlectionUI.active"] for d in dumps(page) if "MainMenu.ModeSlectionUI.active" in d]
    check(before is False and after is True, f"the mode panel did not open on the touch at ({x:.0f}, {y:.0f}): {before} -> {after}")


def test_menu_has_no_way_out_of_the_page(browser, base, shots):
    """In the browser the main menu shows no exit and no store button, nothing on it can be
    pressed to end the game or rate it, and the browser's back opens no exit pop-up: the game
    cannot end a page, and a page has no store."""
    watch = ("0.5 dump MainMenu.rateButton.active MainMenu.exitButton.active MainMenu.exitPop.active\n"
             "6 dump MainMenu.exitPop.active\n6.1 quit\n")
    page = browser.open(address(base, scene="0", script_text=watch), **PHONE)
    page.wait(lambda: len(dumps(page)) >= 1, 60, "the first dump")
    first = dumps(page)[0]
    check(first["MainMenu.rateButton.active"] is False, f"the rate button shows in the browser: {first}")
    check(first["MainMenu.exitButton.active"] is False, f"the exit button shows in the browser: {first}")
    check(first["MainMenu.exitPop.active"] is False, f"the exit pop-up is open at the start: {first}")
    # The page catches the phone's back button from the first touch on: one on the title,
    # which is no button.
    tap(page, PHONE["width"] / 2, PHONE["height"] * 0.15)
    time.sleep(0.2)
    page.evaluate("history.back()")  # the phone's back button: the game's back key
    wait_for_end(page, 120)
    last = dump_with(page, "MainMenu.exitPop.active")
    check(last["MainMenu.exitPop.active"] is False, f"the back button opened the exit pop-up: {last}")
    # What a player can press: no active button calls either.
    ended = "document.getElementById('ended')"
    for call in ("MainMenu.RateUs", "MainMenu.QuitGame"):
        page.navigate(address(base, scene="0", script_text=f"0.5 click {call}\n1 quit\n"))
        page.wait(lambda: page.evaluate("window.tintossExitCode") is not None, 60, f"the click on {call}")
        says = page.evaluate(f"{ended} && {ended}.textContent") or ""
        check(page.evaluate("window.tintossExitCode") != 0 and f"no active button is bound to {call}" in says,
              f"a button on the menu answers {call}: exit code {page.evaluate('window.tintossExitCode')}, "
              f"the page says {says!r}")


def test_touch_throw_and_the_back_button(browser, base, shots):
    watch = ("0.3 dump scene playerRelease.ballCount\n6 dump scene playerRelease.ballCount\n"
             "8 dump GameManager.pauseToggle\n8.1 quit\n")
    page = browser.open(address(base, scene="1", seed="1", script_text=watch), **PHONE)
    page.wait(lambda: len(dumps(page)) >= 1, 60, "the first dump")
    # Browsers keep a page's sound off until the player touches it.
    asleep = page.evaluate("window.tintossAudioState()")
    check(asleep and "running" not in asleep, f"Web Audio was already running before any touch: {asleep}")
    x, y = find_ball(page, PHONE)
    # Press the ball, drag it up the screen and let go, as a thumb would.
    page.touch("touchStart", x, y)
    for i in range(1, 7):
        time.sleep(0.03)
        page.touch("touchMove", x, y - i * PHONE["height"] * 0.06)
    page.touch("touchEnd", x, y - 6 * PHONE["height"] * 0.06)
    # Then the phone's back button: the game's back key, which pauses a level.
    page.wait(lambda: len(dumps(page)) >= 2, 60, "the dump after the throw")
    page.evaluate("history.back()")
    wait_for_end(page, 120)
    paused = dump_with(page, "GameManager.pauseToggle")
    check(paused and paused["GameManager.pauseToggle"] is True, f"the back button did not pause the level: {paused}")
    first, last = [d for d in dumps(page) if "scene" in d][:2]
    balls = lambda d: [b["position"] for b in d["scene"] if b["path"].rsplit("/", 1)[-1].startswith("Ball")]
    check(len(balls(first)) == 1, f"not one ball on the spot before the touch: {balls(first)}")
    spot = balls(first)[0]
    away = [p for p in balls(last) if sum((a - b) ** 2 for a, b in zip(p, spot)) ** 0.5 > 1.0]
    # The next ball comes to the spot only after a throw; the thrown one is off it, or already
    # gone into a clean-up volume.
    check(last["playerRelease.ballCount"] > first["playerRelease.ballCount"],
          f"no throw after the touch at ({x:.0f}, {y:.0f}): playerRelease.ballCount stayed "
          f"{first['playerRelease.ballCount']}")
    check(away or len(balls(last)) == 1, f"the thrown ball is still on the spot: {balls(last)}")
    states = page.evaluate("window.tintossAudioState()")
    check(states and all(s == "running" for s in states), f"Web Audio did not resume on the touch: {states}")


def test_phone_vibrates_on_a_hit(browser, base, shots):
    levels = stored_solution_levels()
    if 1 not in levels:
        raise Skip("no stored solution of level 1")
    # A phone page of the stored run's shape: the run's releases are viewport points of a 16:9
    # window, and land elsewhere on a screen of another shape.
    page = browser.open("about:blank", **dict(DESKTOP, mobile=True, touch=True))
    # The page's own vibrate is replaced before the game starts, to count what it is asked.
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source":
              "window.tintossVibrations = []; navigator.vibrate = function (ms) "
              "{ window.tintossVibrations.push(ms); return true; };"})
    play_solution(page, base, 1)
    felt = page.evaluate("window.tintossVibrations")
    check(felt, "no vibration while the ball knocked the cans down")
    check(all(isinstance(ms, int) and 0 < ms <= 2000 for ms in felt), f"vibrations out of range: {felt}")


# ---- The page's life: a lost context, leaving the page, a cancelled touch ----

def shifted_solution(level, by):
    """A stored solution's script with every event `by` seconds later (a still level plays the
    same: nothing moves before the first throw)."""
    lines = []
    with open(os.path.join(ROOT, "scenes", "solutions", f"level_{level:02d}.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                at, rest = line.split(None, 1)
                lines.append(f"{float(at) + by:.2f} {rest}")
    return "".join(lines)


def canvas_gl(what):
    """JavaScript that calls `what` on the canvas's WebGL context's WEBGL_lose_context (kept
    from before the loss: a lost context gives no extensions)."""
    return ("(window.loseExtension = window.loseExtension || document.getElementById('canvas')"
            f".getContext('webgl2').getExtension('WEBGL_lose_context')).{what}()")


def shown(page, element_id):
    return page.evaluate(f"(function () {{ var e = document.getElementById('{element_id}');"
                         f" return !!e && getComputedStyle(e).display !== 'none'; }})()")


def test_lost_context_is_restored_mid_level(browser, base, shots):
    """A lost WebGL context stops the game under "Restoring…"; once restored the renderer is
    made again and the level goes on where it was: the stored throws, all of them after the
    loss, win it."""
    if 1 not in stored_solution_levels():
        raise Skip("scenes/solutions holds no level_01.txt")
    script = "0.5 dump playerHealth.canCount\n" + shifted_solution(1, 3.0)
    page = browser.open(address(base, scene="1", script_text=script, dt=SOLUTION_STEP, seed=SOLUTION_SEED), **PHONE)
    page.wait(lambda: len(dumps(page)) >= 1, 60, "the first dump")
    check(dumps(page)[0]["playerHealth.canCount"] == 0, f"cans down before any throw: {dumps(page)[0]}")
    page.evaluate(canvas_gl("loseContext"))
    page.wait(lambda: shown(page, "restoring"), 10, "the Restoring… notice")
    # The game stands still: no frame runs, and the script's clock with it.
    frames = page.evaluate("Module.framesDrawn")
    time.sleep(1.0)
    check(page.evaluate("Module.framesDrawn") == frames, "frames went on with the context lost")
    check(page.evaluate("window.tintossExitCode") is None, "the game ended when the context was lost")
    if shots:
        page.screenshot(os.path.join(shots, "tintoss-phone-restoring.png"))
    page.evaluate(canvas_gl("restoreContext"))
    page.wait(lambda: not shown(page, "restoring"), 30, "the game to restore its graphics")
    time.sleep(0.3)
    # The level is on the screen again (a still one too: nothing moves before the first throw).
    find_ball(page, PHONE)
    if shots:
        page.screenshot(os.path.join(shots, "tintoss-phone-restored.png"))
    wait_for_end(page)
    state = dump_with(page, "playerHealth.canCount")
    check(state and state["playerHealth.canCount"] >= state["playerHealth.totalCan"] and not state["playerHealth.flag"],
          f"level 1 was not won after the context came back: {state}")
    check(page.evaluate("Module.framesDrawn") > frames, "no frame was drawn after the context came back")


def set_hidden(page, hidden):
    """The page hidden or shown as a background tab is, as far as the page can tell."""
    state = "hidden" if hidden else "visible"
    page.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});"
                  "Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () { return '%s'; }});"
                  "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false", state))


def test_leaving_the_page_pauses_the_timed_game(browser, base, shots):
    """A hidden page, and then the rotate notice, each pause the timed game (its pause panel,
    its clock stopped) and hold the sound off until the page is back."""
    clock = "TimeLevelManager.second TimeLevelManager.TimeText.text GameManager.pauseToggle"
    # 1: playing; 4, 6: hidden; 8: back, paused; 9: resumed; 11: playing; 14, 16: under the notice.
    watch = "".join(f"{t} dump {clock}\n" for t in (1, 4, 6, 8)) + "9 click GameManager.ResumeGame\n"
    watch += "".join(f"{t} dump {clock}\n" for t in (11, 14, 16)) + "16.1 quit\n"
    page = browser.open(address(base, scene="TimeLimit", script_text=watch), **PHONE)
    page.wait(lambda: len(dumps(page)) >= 1, 60, "the first dump")
    # A touch on the wall wakes the page's sound.
    tap(page, PHONE["width"] * 0.3, PHONE["height"] * 0.55)
    page.wait(lambda: "running" in (page.evaluate("window.tintossAudioState()") or []), 10, "the sound to start")
    set_hidden(page, True)
    page.wait(lambda: len(dumps(page)) >= 3, 30, "the dumps of the hidden page")
    sound = page.evaluate("window.tintossAudioState()")
    check("running" not in sound, f"the sound went on with the page hidden: {sound}")
    set_hidden(page, False)
    if shots:
        time.sleep(0.5)
        page.screenshot(os.path.join(shots, "tintoss-phone-back-from-hidden.png"))
    page.wait(lambda: len(dumps(page)) >= 5, 30, "the game to be resumed")
    sound = page.evaluate("window.tintossAudioState()")
    check("suspended" not in sound, f"the sound stayed off with the page back: {sound}")
    page.wait(lambda: len(dumps(page)) >= 5, 30, "the dump after the resume")
    # Held upright: the notice covers the game.
    page.emulate(width=PHONE["height"], height=PHONE["width"], scale=2, mobile=True, touch=True)
    page.wait(lambda: shown(page, "turn"), 10, "the rotate notice")
    page.wait(lambda: len(dumps(page)) >= 7, 30, "the dumps under the notice")
    sound = page.evaluate("window.tintossAudioState()")
    check("running" not in sound, f"the sound went on under the rotate notice: {sound}")
    page.emulate(**PHONE)
    wait_for_end(page, 60)
    d = [[x[k] for k in clock.split()] for x in dumps(page) if "TimeLevelManager.second" in x]
    check(len(d) == 7, f"not seven dumps of the clock: {d}")
    playing, hidden1, hidden2, back, resumed, notice1, notice2 = d
    check(playing[2] is False and playing[0] <= 2, f"the timed game was not in play at first: {playing}")
    check(hidden1[2] is True and hidden1[:2] == hidden2[:2] == back[:2] and back[2] is True,
          f"the clock ran, or the game did not pause, with the page hidden: {hidden1} {hidden2} {back}")
    check(hidden1[0] <= playing[0] + 1, f"the clock ran on after the page was hidden: {playing} -> {hidden1}")
    check(resumed[2] is False and resumed[0] > back[0], f"the game did not go on after the resume: {back} -> {resumed}")
    check(notice1[2] is True and notice1[:2] == notice2[:2] and notice1[0] <= resumed[0] + 2,
          f"the clock ran, or the game did not pause, under the rotate notice: {resumed} {notice1} {notice2}")


def test_touchcancel_keeps_the_ball(browser, base, shots):
    """A touch the system takes mid-drag throws nothing: the ball stays on the spot, and the
    next touch throws it as ever."""
    watch = ("0.3 dump scene playerRelease.ballCount\n5 dump scene playerRelease.ballCount\n"
             "10 dump playerRelease.ballCount\n10.1 quit\n")
    page = browser.open(address(base, scene="1", seed="1", script_text=watch), **PHONE)
    page.wait(lambda: len(dumps(page)) >= 1, 60, "the first dump")
    x, y = find_ball(page, PHONE)

    def drag_up():
        page.touch("touchStart", x, y)
        for i in range(1, 7):
            time.sleep(0.03)
            page.touch("touchMove", x, y - i * PHONE["height"] * 0.06)

    drag_up()
    time.sleep(0.1)
    page.send("Input.dispatchTouchEvent", {"type": "touchCancel", "touchPoints": []})
    page.wait(lambda: len(dumps(page)) >= 2, 60, "the dump after the cancelled touch")
    drag_up()
    page.touch("touchEnd", x, y - 6 * PHONE["height"] * 0.06)
    wait_for_end(page, 60)
    first, cancelled = [d for d in dumps(page) if "scene" in d][:2]
    balls = lambda d: [b["position"] for b in d["scene"] if b["path"].rsplit("/", 1)[-1].startswith("Ball")]
    check(cancelled["playerRelease.ballCount"] == first["playerRelease.ballCount"],
          f"the cancelled touch threw a ball: {first['playerRelease.ballCount']} -> {cancelled['playerRelease.ballCount']}")
    check(balls(cancelled) == balls(first), f"the ball moved on a cancelled touch: {balls(first)} -> {balls(cancelled)}")
    last = dump_with(page, "playerRelease.ballCount")
    check(last["playerRelease.ballCount"] > first["playerRelease.ballCount"],
          f"the touch after the cancelled one threw nothing: {last}")


def rightmost_yellow(page, y):
    """The rightmost CSS pixel of the yellow pause button along the row `y` (CSS pixels)."""
    w, _, rows = read_png(page.screenshot(clip=(0, y, PHONE["width"], 1)))
    xs = [x for x, (r, g, b) in enumerate(rows[0]) if r > 200 and 150 < g < 220 and b < 80]
    check(xs, f"no yellow pause button along y = {y}")
    return xs[-1] * PHONE["width"] / w


def test_safe_area_keeps_the_hud_in(browser, base, shots):
    """The HUD keeps inside the safe-area insets the page reports (a notch on either side of a
    phone held sideways): the pause button in the top-right corner moves in by the inset."""
    y = PHONE["height"] * 0.09
    right = {}
    for inset in (0, 48):
        page = browser.open("about:blank", **PHONE)
        page.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"left": inset, "right": inset, "bottom": 21 if inset else 0}})
        page.navigate(address(base, scene="TimeLimit"))
        page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 60,
                  "the timed game to draw")
        time.sleep(0.5)
        right[inset] = rightmost_yellow(page, y)
        if inset and shots:
            page.screenshot(os.path.join(shots, "tintoss-phone-safe-area.png"))
    moved = right[0] - right[48]
    check(44 <= moved <= 52, f"the pause button moved in by {moved:.0f} CSS pixels for a 48-pixel inset: {right}")


# ---- Delivery and the installed app: what the server sends, the progress bar, the service
# worker, the manifest, the wake lock. Each serves the site from a server of its own where it
# needs to stop it.

def site_files(site):
    """name -> bytes of every file the site serves as it is (no compressed copies)."""
    out = {}
    for name in sorted(os.listdir(site)):
        if not name.endswith((".br", ".gz")):
            with open(os.path.join(site, name), "rb") as f:
                out[name] = f.read()
    return out


def test_server_sends_compressed_cached_files_on_one_connection(browser, base, shots):
    """Every file comes in the smallest encoding the client takes, with the long cache lifetime
    when its name carries a hash and a check on every load when not, over one kept-alive
    connection; the page names only files that are there."""
    site = SITE
    files = site_files(site)
    port = int(base.rsplit(":", 1)[1].strip("/"))
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    sockets = set()
    for name, data in files.items():
        for accept, want in (("br, gzip", "br"), ("gzip", "gzip"), ("identity", None)):
            conn.request("GET", "/" + name, headers={"Accept-Encoding": accept})
            r = conn.getresponse()
            body = r.read()
            sockets.add(id(conn.sock))
            check(r.status == 200, f"{name}: status {r.status}")
            compressed = os.path.isfile(os.path.join(site, f"{name}.br"))
            got = r.getheader("Content-Encoding")
            check(got == (want if compressed else None), f"{name} asked with {accept}: Content-Encoding {got}")
            if got == "gzip":
                body = gzip.decompress(body)
            elif got == "br":
                with open(os.path.join(site, f"{name}.br"), "rb") as f:
                    check(body == f.read(), f"{name}: the Brotli body is not the .br file")
                continue
            check(body == data, f"{name} asked with {accept}: the body is not the file")
            hashed = re.search(r"\.[0-9a-f]{10}\.", name) is not None
            cache = r.getheader("Cache-Control") or ""
            if hashed:
                check("immutable" in cache and "max-age=31536000" in cache, f"{name}: Cache-Control {cache!r}")
            else:
                check(cache == "no-cache", f"{name} (no hash in its name): Cache-Control {cache!r}")
    check(len(sockets) == 1, f"the server closed the connection between requests ({len(sockets)} connections)")
    types = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".html": "text/html"}
    for name in files:
        for ext, mime in types.items():
            if name.endswith(ext):
                conn.request("HEAD", "/" + name)
                r = conn.getresponse()
                r.read()
                check((r.getheader("Content-Type") or "").startswith(mime), f"{name}: Content-Type {r.getheader('Content-Type')}")
    conn.close()
    page = files["index.html"].decode()
    named = set(re.findall(r'(?:src|href)="([^":]+)"', page)) | set(re.findall(r'"([\w-]+\.[0-9a-f]{10}\.[\w.]+)"', page))
    missing = sorted(n for n in named if n not in files)
    check(not missing, f"index.html names files the site lacks: {missing}")


def character_map(data):
    """The code points of a TrueType font's Unicode character map (its format 4 table, which
    DejaVu and its cut-down copies have)."""
    tables = {data[12 + 16 * i:16 + 16 * i]: struct.unpack(">II", data[20 + 16 * i:28 + 16 * i])
              for i in range(struct.unpack(">H", data[4:6])[0])}
    check(b"cmap" in tables, "a font without a character map")
    cmap = tables[b"cmap"][0]
    points = set()
    for k in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * k:cmap + 12 + 8 * k])
        sub = cmap + offset
        if (platform, encoding) not in ((3, 1), (0, 3)) or struct.unpack(">H", data[sub:sub + 2])[0] != 4:
            continue
        segments = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
        field = lambda n, i: struct.unpack(">H", data[sub + 14 + n * 2 * segments + (2 if n else 0) + 2 * i:][:2])[0]
        for i in range(segments):
            end, start, delta, range_offset = field(0, i), field(1, i), field(2, i), field(3, i)
            for c in range(start, end + 1):
                if c == 0xFFFF:
                    continue
                if range_offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    at = sub + 14 + 6 * segments + 2 + 2 * i + range_offset + 2 * (c - start)
                    glyph = struct.unpack(">H", data[at:at + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                if glyph:
                    points.add(c)
    return points


def test_a_small_package_that_plays_with_sound(browser, base, shots):
    """The data package holds no stored solutions, the fonts only the characters the game
    draws, the sounds as Ogg Vorbis; the game reads every sound of a level from it (none
    silent) and draws its text."""
    page = browser.open(address(base, scene="1"), **PHONE)
    page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 60, "the level")
    fs = page.evaluate("""(function () {
        var font = '/usr/share/fonts/truetype/dejavu/';
        return { solutions: FS.analyzePath('/scenes/solutions').exists,
                 sounds: FS.readdir('/assets/sounds').filter(function (n) { return n[0] !== '.'; }),
                 fonts: [FS.stat(font + 'DejaVuSans.ttf').size, FS.stat(font + 'DejaVuSans-Bold.ttf').size] };
    })()""")
    check(not fs["solutions"], "the package carries scenes/solutions")
    check(fs["sounds"] and all(n.endswith(".ogg") for n in fs["sounds"]), f"sounds not all Ogg Vorbis: {fs['sounds']}")
    check(all(0 < n < 100_000 for n in fs["fonts"]), f"the fonts are not cut down: {fs['fonts']} bytes")
    # Every character of the game's text atlas that DejaVu has is in the cut-down fonts.
    sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
    import make_site
    wanted = make_site.charset(os.path.join(ROOT, "src", "platform", "render", "font.cpp"))
    for name in make_site.FONTS:
        shipped = base64.b64decode(page.evaluate(
            f"(function () {{ var b = FS.readFile('{make_site.FONT_DIR}/{name}'), s = '';"
            " for (var i = 0; i < b.length; i++) s += String.fromCharCode(b[i]); return btoa(s); })()"))
        have = character_map(shipped)
        with open(os.path.join(make_site.FONT_DIR, name), "rb") as f:
            full = character_map(f.read())
        lost = [f"U+{c:04X}" for c in wanted if c in full and c not in have]
        check(not lost, f"{name} in the package lacks characters the game draws: {lost[:10]}")
    silent = [line for line in page.console if "will be silent" in line or "font" in line.lower()]
    check(not silent, f"the game could not read its files: {silent[:3]}")
    check(not page.errors, f"the page threw: {page.errors}")


def test_progress_bar_counts_the_data_and_the_wasm(browser, base, shots):
    """On a slow line the bar fills with the bytes of both files and goes once the game runs."""
    page = browser.open("about:blank", **PHONE)
    page.send("Network.enable")
    # About 4 s for the download: long enough to see the bar part-way.
    page.send("Network.emulateNetworkConditions",
              {"offline": False, "latency": 40, "downloadThroughput": 300_000, "uploadThroughput": 300_000})
    page.navigate(address(base, scene="0"))
    page.wait(lambda: (page.evaluate("window.tintossLoaded && window.tintossLoaded.bytes") or 0) > 0, 60,
              "the first bytes")
    total = page.evaluate("window.tintossLoaded.of")
    page.wait(lambda: page.evaluate("window.tintossLoaded.bytes") > total * 0.4, 60, "the bar past 40 %")
    shown = page.evaluate("""(function () {
        var bar = document.getElementById('progress');
        return bar && { part: bar.firstChild.getBoundingClientRect().width / bar.getBoundingClientRect().width,
                        loaded: window.tintossLoaded.bytes };
    })()""")
    if shots:
        page.screenshot(os.path.join(shots, "tintoss-progress-bar.png"))
    check(shown, "no progress bar while the files download")
    check(0.3 < shown["part"] < 1.0, f"the bar shows {shown['part']:.0%} with {shown['loaded']} of {total} bytes in")
    page.wait(lambda: (page.evaluate("Module.framesDrawn") or 0) > 0, 120, "the game to start")
    done = page.evaluate("[window.tintossLoaded.bytes, !!document.getElementById('progress')]")
    files = site_files(SITE)
    want = sum(len(d) for n, d in files.items() if re.fullmatch(r"tintoss\.[0-9a-f]{10}\.(data|wasm)", n))
    check(done == [want, False] and total == want,
          f"at the start the bar counted {done[0]} of {total} bytes and shows {done[1]}; the data and the wasm are {want}")


def wait_for_the_offline_copy(page):
    page.wait(lambda: page.evaluate("navigator.serviceWorker.getRegistration().then(function (r) {"
                                    " return !!(r && r.active && r.active.state === 'activated'); })"),
              120, "the service worker to take over")


def test_starts_offline_after_one_visit(browser, base, shots):
    """After one visit the page, the game and its data come from the service worker: with the
    server gone, the level starts, takes a throw and finds the progress the first visit saved."""
    levels = [n for n in stored_solution_levels() if 1 <= n <= 60]
    server = serve.start(SITE)
    own = f"http://127.0.0.1:{server.server_address[1]}/"
    page = browser.open("about:blank", **DESKTOP)
    try:
        if levels:
            play_solution(page, own, levels[0])
            page.wait(lambda: not page.evaluate("Module.dataFolderBusy()"), 30, "the save to reach IndexedDB")
        else:
            saved_progress(page, own)
        wait_for_the_offline_copy(page)
    finally:
        server.shutdown()
    try:
        socket.create_connection(("127.0.0.1", server.server_address[1]), timeout=1).close()
        raise Failure("the server still answers after its shutdown")
    except OSError:
        pass
    try:
        if levels:
            progress = saved_progress(page, own)
            check(progress == levels[0] + 1, f"offline, the progress saved online reads {progress}, not {levels[0] + 1}")
        watch = ("0.3 dump playerRelease.ballCount\n0.5 press spot\n0.6 drag spot\n0.7 release spot 0 0.3\n"
                 "3 dump playerRelease.ballCount\n3.1 quit\n")
        page.navigate(address(own, scene="1", seed="1", script_text=watch))
        wait_for_end(page)
    except cdp.CdpError as e:
        raise Failure(f"offline the game did not start (the browser's error page?): {e}")
    balls = [d["playerRelease.ballCount"] for d in dumps(page) if "playerRelease.ballCount" in d]
    check(len(balls) == 2 and balls[1] > balls[0], f"offline, the level did not take a throw: {balls}")
    served = page.evaluate("performance.getEntriesByType('navigation')[0].workerStart > 0")
    check(served, "the page did not come through the service worker")
    if shots:
        page.navigate(own)
        page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 30, 60, "the menu offline")
        page.screenshot(os.path.join(shots, "tintoss-offline-start.png"))


def test_manifest_is_installable(browser, base, shots):
    """Chrome finds nothing missing to install the page as an app (name, icons, display, a
    service worker), the icons are the sizes the manifest and iOS ask for, and the app installed
    and launched plays."""
    page = browser.open(address(base, scene="0"), **PHONE)
    wait_for_the_offline_copy(page)
    errors = page.send("Page.getInstallabilityErrors").get("installabilityErrors")
    check(errors == [], f"Chrome's installability errors: {errors}")
    manifest = json.loads(site_files(SITE)["manifest.webmanifest"])
    check(manifest.get("display") == "fullscreen" and manifest.get("orientation") == "landscape",
          f"the manifest asks for {manifest.get('display')}, {manifest.get('orientation')}")
    icons = {i["sizes"]: i["src"] for i in manifest["icons"]}
    touch = re.search(r'rel="apple-touch-icon" href="([^"]+)"', site_files(SITE)["index.html"].decode())
    check(touch, "index.html has no apple-touch-icon")
    for size, name in ((192, icons.get("192x192")), (512, icons.get("512x512")), (180, touch.group(1))):
        check(name, f"no {size} px icon")
        with open(os.path.join(SITE, name), "rb") as f:
            w, h = struct.unpack(">II", f.read(24)[16:24])
        check((w, h) == (size, size), f"{name} is {w}x{h}, not {size}x{size}")
    # Installed and started as an app, it opens at its start address and plays.
    app_id = page.send("Page.getAppId").get("appId")
    check(app_id == base, f"the app's id is {app_id}, not the site's {base}")
    page.send("PWA.install", {"manifestId": app_id})
    page.send("PWA.launch", {"manifestId": app_id})
    started = []
    deadline = time.monotonic() + 30
    while not started and time.monotonic() < deadline:
        started = [t for t in browser.send("Target.getTargets")["targetInfos"]
                   if t["type"] == "page" and t["url"] == base and t["targetId"] != page.target]
        time.sleep(0.2)
    check(started, "the installed app opened no window at its start address")
    session = browser.send("Target.attachToTarget", {"targetId": started[0]["targetId"], "flatten": True})["sessionId"]
    app = cdp.Page(browser, session, started[0]["targetId"])
    app.wait(lambda: (app.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 60,
             "the installed app to draw")
    if shots:
        app.screenshot(os.path.join(shots, "tintoss-installed-app.png"))


def test_fullscreen_asked_again_after_leaving_it(browser, base, shots):
    """On a phone the first touch takes the whole screen; after the player leaves it, the next
    touch takes it again."""
    page = browser.open(address(base, scene="0"), **PHONE)
    page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 60, "the menu")
    full = "!!document.fullscreenElement"
    for attempt in ("the first touch", "the touch after leaving it"):
        tap(page, PHONE["width"] / 2, PHONE["height"] * 0.15)  # the title: no button there
        page.wait(lambda: page.evaluate(full), 10, f"fullscreen on {attempt}")
        page.evaluate("document.exitFullscreen()")
        page.wait(lambda: not page.evaluate(full), 10, "the page to leave fullscreen")


def test_screen_stays_on_while_a_level_plays(browser, base, shots):
    """The page holds a screen wake lock while a level is in play, and lets go of it when the
    level is paused."""
    page = browser.open("about:blank", **PHONE)
    origin = base.rstrip("/")
    browser.send("Browser.grantPermissions", {"origin": origin, "permissions": ["wakeLockScreen"]})
    page.navigate(address(base, scene="0"))
    page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 10, 60, "the menu")
    check(not page.evaluate("window.tintossWakeLock.wanted"), "the menu keeps the screen on")
    page.navigate(address(base, scene="1"))
    page.wait(lambda: page.evaluate("!!(window.tintossWakeLock && window.tintossWakeLock.held)"), 60,
              "the wake lock in a level")
    page.evaluate("['keydown', 'keyup'].forEach(function (t) {"
                  " window.dispatchEvent(new KeyboardEvent(t, { key: 'Escape', code: 'Escape', bubbles: true })); })")
    page.wait(lambda: page.evaluate("!window.tintossWakeLock.wanted && !window.tintossWakeLock.held"), 30,
              "the paused level to let the screen sleep")


def take_screenshots(browser, base, shots):
    """The menu and a level at phone size, for a person to look at."""
    if not shots:
        return
    for name, scene in (("menu", "0"), ("level", "1")):
        page = browser.open(address(base, scene=scene), **PHONE)
        page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 30, 60,
                  f"the {name} to draw")
        time.sleep(1.0)
        page.screenshot(os.path.join(shots, f"tintoss-phone-{name}.png"))
    # The aim preview under a thumb held up the screen, at three speeds, on a near and a far
    # shelf: the path and its ring must read at phone size.
    for level, speed in (("1", 1), ("1", 2), ("1", 4), ("20", 2)):
        watch = f"0.2 slide GameManager.speedSlider {speed}\n"
        page = browser.open(address(base, scene=level, seed="1", script_text=watch), **PHONE)
        page.wait(lambda: (page.evaluate("typeof Module === 'object' && Module.framesDrawn") or 0) > 30, 60,
                  "the level to draw")
        time.sleep(0.5)
        x, y = find_ball(page, PHONE)
        page.touch("touchStart", x, y)
        for i in range(1, 6):
            time.sleep(0.05)
            page.touch("touchMove", x + i * 2, y - i * PHONE["height"] * 0.07)
        time.sleep(0.5)
        page.screenshot(os.path.join(shots, f"tintoss-phone-aim-level{level}-speed{speed}.png"))
        page.touch("touchEnd", x + 10, y - 5 * PHONE["height"] * 0.07)


TESTS = [test_stored_solutions_win, test_menu_answers_a_touch, test_menu_has_no_way_out_of_the_page,
         test_touch_throw_and_the_back_button, test_save_survives_a_reload, test_address_options,
         test_phone_vibrates_on_a_hit, test_lost_context_is_restored_mid_level,
         test_leaving_the_page_pauses_the_timed_game, test_touchcancel_keeps_the_ball,
         test_safe_area_keeps_the_hud_in,
         test_server_sends_compressed_cached_files_on_one_connection, test_a_small_package_that_plays_with_sound,
         test_progress_bar_counts_the_data_and_the_wasm, test_starts_offline_after_one_visit,
         test_manifest_is_installable, test_fullscreen_asked_again_after_leaving_it,
         test_screen_stays_on_while_a_level_plays]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--screenshots", help="folder for the screenshots of the menu and a level")
    parser.add_argument("--only", help="run only the test with this name")
    args = parser.parse_args()
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    global SITE
    SITE = args.site
    server = serve.start(args.site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    passed = failed = skipped = 0
    for test in TESTS:
        if args.only and test.__name__ != args.only:
            continue
        # A browser of its own for each: a new profile, so no test sees another's saves.
        try:
            with cdp.Browser() as browser:
                test(browser, base, args.screenshots)
            print(f"PASS {test.__name__}", flush=True)
            passed += 1
        except Skip as e:
            print(f"SKIP {test.__name__}: {e}", flush=True)
            skipped += 1
        except (Failure, cdp.CdpError) as e:
            print(f"FAIL {test.__name__}: {e}", flush=True)
            failed += 1
        except Exception:  # a fault of the test itself: say where
            print(f"FAIL {test.__name__}:\n{traceback.format_exc()}", flush=True)
            failed += 1
    if args.screenshots and not args.only:
        with cdp.Browser() as browser:
            take_screenshots(browser, base, args.screenshots)
    server.shutdown()
    print(f"web: {passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
