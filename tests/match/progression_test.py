#!/usr/bin/env python3
"""The game's way through: mechanic cards, the tutorial's and bonus stages' screens, the ending.

Played headless through input scripts on the shipped scenes:
  - each mechanic's card shows in the first level that has it, as a player going through the
    levels in order meets it (the cards of the levels before already seen), one new card after
    another, each closed by a tap; played again with the same data folder, none shows; and the
    stored winning run of that level still wins with the card up on a new data folder;
  - the tutorial says "Tutorial", shows no ball markers, wins without a score or a record and
    level 1 starts from nothing; a bonus stage says "Bonus stage", no markers, and its banner
    shows at the start and then goes; an ordinary level keeps "Level: n" and its markers;
  - winning level 60 opens the ending screen (all stars, per chapter, the best score, the time
    attack's best) instead of the win panel, and its LEVELS button opens the level list; winning
    level 59 still shows the win panel.
Usage: progression_test.py TINTOSS SCENES_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

# The cards in their order (MechanicHint::mechanics()): the component that marks the mechanic.
MECHANICS = ["canBomb", "lift", "cageScript", "liftRound", "ballStoper", "magicBall", "lockPosition"]
LIBRARY = "GameScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"


def component_types(path, seen=None):
    """Every component type a scene file and the files it includes name."""
    seen = set() if seen is None else seen
    out = set()

    def walk(v, base):
        if isinstance(v, dict):
            if isinstance(v.get("include"), str):
                inc = os.path.normpath(os.path.join(base, v["include"]))
                if inc not in seen:
                    seen.add(inc)
                    out.update(component_types(inc, seen))
            if isinstance(v.get("type"), str):
                out.add(v["type"])
            for x in v.values():
                walk(x, base)
        elif isinstance(v, list):
            for x in v:
                walk(x, base)

    with open(path) as f:
        doc = json.load(f)
    # Overrides name the types of components other files made; templates are not in play.
    walk(doc.get("objects", []), os.path.dirname(path))
    return out


def mechanics_of(scenes, level):
    types = component_types(os.path.join(scenes, "levels", f"level_{level:02d}.json"))
    return {k for k, m in enumerate(MECHANICS) if m in types}


def run(tintoss, scenes, scene, lines, data, tmp, name):
    script = os.path.join(tmp, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    p = subprocess.run([tintoss, "--headless", "--services", "off", "--seed", "1", "--dt", "0.02", "--scenes", scenes,
                        "--scene", str(scene), "--data-dir", data, "--script", script],
                       capture_output=True, text=True, timeout=300)
    if p.returncode != 0:
        sys.exit(f"{name}: the game exited with {p.returncode}: {p.stderr}")
    return [json.loads(line) for line in p.stdout.splitlines() if line.startswith("{")]


def solution(scenes, level):
    """The stored winning run of a level without its closing dump and quit, and when it ends."""
    lines = [line.rstrip("\n") for line in open(os.path.join(scenes, "solutions", f"level_{level:02d}.txt"))]
    body = [line for line in lines if line and not line.startswith("#") and " quit" not in line and " dump " not in line]
    end = max(float(line.split()[0]) for line in lines if line and not line.startswith("#"))
    return body, end


def prefs(data):
    out = {}
    path = os.path.join(data, "preferences.txt")
    if os.path.exists(path):
        for line in open(path):
            if "=" in line:
                k, v = line.strip().split("=", 1)
                out[k] = v
    return out


def write_save(tintoss, data, record):
    os.makedirs(data, exist_ok=True)
    doc = {"library": LIBRARY, "highScoreRat": 0, "TimeModeHighScores": 0, "sceneNumber": 0, "isSoundOn": True,
           "starsCount": [0] * 70}
    doc.update(record)
    subprocess.run([tintoss, "save", "write", os.path.join(data, "data.sav")], input=json.dumps(doc), text=True,
                   check=True)


def check(cond, msg):
    if not cond:
        print("FAIL: " + msg, file=sys.stderr)
        check.failed = True


check.failed = False


def test_cards(tintoss, scenes, tmp):
    levels = {n: mechanics_of(scenes, n) for n in range(1, 61)}
    seen, firsts = set(), {}
    for n in range(1, 61):
        for k in sorted(levels[n] - seen):
            firsts.setdefault(n, []).append(k)
        seen |= levels[n]
    check(set(k for ks in firsts.values() for k in ks) == set(range(len(MECHANICS))),
          f"every mechanic appears in some level: {firsts}")
    for n, new in sorted(firsts.items()):
        earlier = set().union(*(levels[m] for m in range(1, n)))
        data = os.path.join(tmp, f"cards{n}")
        os.makedirs(data)
        with open(os.path.join(data, "preferences.txt"), "w") as f:
            f.write(f"hintsSeen={sum(1 << k for k in earlier)}\n")
        # One card after another, each closed by a tap on the empty floor beside the stand.
        lines, t = [], 0.5
        for _ in new:
            lines += [f"{t:.2f} dump MechanicHint.shown MechanicHint.card.active MechanicHint.line.text",
                      f"{t + 0.05:.2f} press 0.85 0.1", f"{t + 0.1:.2f} release 0.85 0.1"]
            t += 0.3
        lines += [f"{t:.2f} dump MechanicHint.shown MechanicHint.card.active", f"{t + 0.05:.2f} quit"]
        d = run(tintoss, scenes, n, lines, data, tmp, f"cards{n}")
        shown = [x["MechanicHint.shown"] for x in d[:-1]]
        check(shown == new, f"level {n}: cards {shown}, expected {new} (new in this level)")
        check(all(x["MechanicHint.card.active"] and x["MechanicHint.line.text"] for x in d[:-1]),
              f"level {n}: a card up with its line while due: {d[:-1]}")
        check(d[-1]["MechanicHint.shown"] == -1 and d[-1]["MechanicHint.card.active"] is False,
              f"level {n}: the last tap closes the last card: {d[-1]}")
        got = int(prefs(data).get("hintsSeen", "0"))
        check(got == sum(1 << k for k in earlier | set(new)), f"level {n}: hintsSeen {got}")
        # The same data folder again: once per save.
        again = run(tintoss, scenes, n, ["0.50 dump MechanicHint.shown MechanicHint.card.active", "0.55 quit"], data,
                    tmp, f"again{n}")
        check(again[0]["MechanicHint.shown"] == -1 and again[0]["MechanicHint.card.active"] is False,
              f"level {n} played again: {again[0]}")
        # A new data folder: the card is up as the stored run's first press comes, and the run wins.
        body, end = solution(scenes, n)
        fresh = os.path.join(tmp, f"fresh{n}")
        won = run(tintoss, scenes, n, ["0.10 dump MechanicHint.card.active"] + body +
                  [f"{end:.2f} dump playerHealth.canCount playerHealth.totalCan", f"{end + 0.05:.2f} quit"], fresh,
                  tmp, f"fresh{n}")
        check(won[0]["MechanicHint.card.active"] is True, f"level {n}: the card is up on a new data folder")
        check(won[-1]["playerHealth.canCount"] >= won[-1]["playerHealth.totalCan"],
              f"level {n}: the stored run wins with the card up: {won[-1]}")


def test_labels(tintoss, scenes, tmp):
    # The tutorial: its stored run, then NEXT to level 1.
    body, end = solution(scenes, 61)
    data = os.path.join(tmp, "tutorial")
    d = run(tintoss, scenes, 61, ["0.10 dump GameManager.currentLevel.text GameManager.ballMarkers.active MechanicHint.shown"]
            + body + [f"{end:.2f} dump GameManager.gameWinMenu.active GameManager.GWscoreText.text GameManager.Score",
                      f"{end + 0.1:.2f} click \"NEXT\"",
                      f"{end + 1.0:.2f} dump GameManager.currentLevelIndex GameManager.currentLevel.text "
                      "GameManager.scoreText.text GameManager.Score",
                      f"{end + 1.05:.2f} quit"], data, tmp, "tutorial")
    check(d[0] == {"t": d[0]["t"], "GameManager.currentLevel.text": "Tutorial", "GameManager.ballMarkers.active": False,
                   "MechanicHint.shown": -1}, f"tutorial at the start: {d[0]}")
    check(d[1]["GameManager.gameWinMenu.active"] is True and d[1]["GameManager.GWscoreText.text"] == "Now for level 1!"
          and d[1]["GameManager.Score"] == 0, f"tutorial won: {d[1]}")
    p = prefs(data)
    check(p.get("isHighScore", "0") == "0" and p.get("highScore", "0") == "0", f"the tutorial sets no record: {p}")
    check(d[2]["GameManager.currentLevelIndex"] == 1 and d[2]["GameManager.currentLevel.text"] == "Level: 1"
          and d[2]["GameManager.scoreText.text"] == "SCORE: 0" and d[2]["GameManager.Score"] == 0,
          f"level 1 after the tutorial: {d[2]}")
    # A bonus stage and an ordinary level.
    for scene, label, markers, banner in [(62, "Bonus stage", False, True), (1, "Level: 1", True, False)]:
        d = run(tintoss, scenes, scene, ["0.10 dump GameManager.currentLevel.text GameManager.ballMarkers.active "
                                         "GameManager.bonusBanner.active",
                                         "4.00 dump GameManager.bonusBanner.active", "4.05 quit"],
                os.path.join(tmp, f"label{scene}"), tmp, f"label{scene}")
        check(d[0]["GameManager.currentLevel.text"] == label and d[0]["GameManager.ballMarkers.active"] is markers
              and d[0]["GameManager.bonusBanner.active"] is banner, f"scene {scene} at the start: {d[0]}")
        check(d[1]["GameManager.bonusBanner.active"] is False, f"scene {scene}: the banner has gone by 4 s: {d[1]}")


def test_ending(tintoss, scenes, tmp):
    stars = [0] * 70
    for n in range(1, 60):
        stars[n] = 1 + n % 3
    stars[61] = 3  # the tutorial's entry counts for nothing
    record = {"highScoreRat": 5000, "TimeModeHighScores": 37, "sceneNumber": 60, "starsCount": stars}
    for level, ending in [(60, True), (59, False)]:
        data = os.path.join(tmp, f"ending{level}")
        write_save(tintoss, data, record)
        body, end = solution(scenes, level)
        lines = body + [f"{end:.2f} dump GameManager.endingMenu.active GameManager.gameWinMenu.active "
                        "EndingScreen.starsText.text EndingScreen.chapterTexts.text EndingScreen.bestText.text "
                        "EndingScreen.timeText.text"]
        if ending:
            lines += [f"{end + 1.5:.2f} click \"LEVELS\"",
                      f"{end + 2.5:.2f} dump MainMenu.LevelSelectionUI.active MainMenu.MainUI.active "
                      "LevelSelect.starsText.text"]
        lines.append(f"{end + 2.6:.2f} quit")
        d = run(tintoss, scenes, level, lines, data, tmp, f"ending{level}")
        won = d[0]
        check(won["GameManager.endingMenu.active"] is ending and won["GameManager.gameWinMenu.active"] is not ending,
              f"level {level} won: {won}")
        if not ending:
            continue
        # Level 60 won just now adds its stars (its stored run wins within 15 s: three).
        stars60 = stars[:]
        stars60[60] = 3
        chapters = [sum(stars60[c * 15 + 1:c * 15 + 16]) for c in range(4)]
        check(won["EndingScreen.starsText.text"] == f"{sum(chapters)} / 180", f"ending stars: {won}")
        names = ["Backyard", "Fairground", "Kitchen", "Warehouse"]
        check(won["EndingScreen.chapterTexts.text"] == [f"{names[c]}  {chapters[c]}/45" for c in range(4)],
              f"ending chapters: {won['EndingScreen.chapterTexts.text']}")
        check(won["EndingScreen.bestText.text"] == "Best score: 5000"
              and won["EndingScreen.timeText.text"] == "Time attack best: 37", f"ending records: {won}")
        back = d[1]
        check(back["MainMenu.LevelSelectionUI.active"] is True and back["MainMenu.MainUI.active"] is False
              and back["LevelSelect.starsText.text"] == f"{sum(chapters)} / 180", f"back to the list: {back}")


def main():
    tintoss, scenes = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        test_cards(tintoss, scenes, tmp)
        test_labels(tintoss, scenes, tmp)
        test_ending(tintoss, scenes, tmp)
    if check.failed:
        sys.exit(1)
    print("progression: cards, labels and the ending as expected")


if __name__ == "__main__":
    main()
