#!/usr/bin/env python3
"""Makes the browser build's site from the linked game and the data it plays with.

    tools/web/make_site.py --game DIR --scenes DIR --assets DIR --page DIR --icon SVG
                           --packager file_packager.py --font-source font.cpp --work DIR --site DIR

  --game      the linked tintoss.js and tintoss.wasm
  --scenes    the scenes folder (its solutions/ stay out: only the browser test replays them)
  --assets    the build's assets folder (sounds, pictures, whatever the build wrote there);
              every .wav is shipped as Ogg Vorbis (oggenc), every .png recompressed without loss
              (optipng), the rest as it is
  --page      data/web: index.html, pwa.js, life.js, sw.js
  --icon      the game's SVG icon, drawn to the web app's PNG icons (rsvg-convert)
  --font-source  font.cpp, whose charset() lists the characters the game's text atlas holds:
              the DejaVu fonts are cut down to those (HarfBuzz's hb-subset)
  --work      a folder of its own for what it keeps between builds
  --site      the site to write; files it does not write are removed from it

Every file but index.html, sw.js and manifest.webmanifest carries its content's hash in its
name (tintoss.1a2b3c4d5e.wasm), so a server can let browsers keep it for a year; each is also
written Brotli- and gzip-compressed beside itself (NAME.br, NAME.gz) for the server to send as
it is. Work already done for the same input (the Ogg files, the package, the compressed copies)
is not done again, so a build that changed nothing takes a moment.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Where the game looks for DejaVu Sans on a Debian system (platform/render/font.cpp), and so
# where the package puts the cut-down fonts.
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
# The web app's icons: the manifest's two sizes and the one iOS puts on its home screen.
ICONS = (("icon-192.png", 192), ("icon-512.png", 512), ("apple-touch-icon.png", 180))
UNHASHED = ("index.html", "sw.js", "manifest.webmanifest")
HASH_LEN = 10


def fail(message):
    sys.exit(f"tools/web/make_site.py: {message}")


def run(args, **kw):
    try:
        subprocess.run(args, check=True, **kw)
    except FileNotFoundError:
        fail(f"{args[0]} is missing (scripts/deps web installs it)")
    except subprocess.CalledProcessError as e:
        fail(f"{' '.join(map(str, args))} failed with exit code {e.returncode}")


def digest(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, data):
    """Writes `data` unless the file already holds it (its time stays, so does what depends on it)."""
    if os.path.isfile(path) and read(path) == data:
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def charset(font_source):
    """The code points of the game's text atlas, read from font.cpp's charset(): its ranges
    `for (uint32_t c = A; c < B; ++c)` and its list of single signs (0x2013u, ...)."""
    text = open(font_source, encoding="utf-8").read()
    body = re.search(r"std::vector<uint32_t> charset\(\)\s*\{(.*?)\n\}", text, re.S)
    if not body:
        fail(f"{font_source}: no charset() function to read the characters from")
    points = set()
    for lo, hi in re.findall(r"for \(uint32_t c = (\w+); c < (\w+); \+\+c\)", body.group(1)):
        points.update(range(int(lo, 0), int(hi, 0)))
    points.update(int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]+)u", body.group(1)))
    if not points or not set(range(0x41, 0x5B)) <= points:
        fail(f"{font_source}: charset() read as {len(points)} characters, without A-Z: the tool no longer understands it")
    return sorted(points)


def stage_data(args, stage):
    """The folder the package is made of: /scenes, /assets and the fonts, mirrored into
    `stage` (files no longer in the sources are removed). Returns a digest of its contents."""
    want = {}  # path in the stage -> (kind, source)
    for top, _, files in os.walk(args.scenes, followlinks=True):
        rel = os.path.relpath(top, args.scenes)
        if rel.split(os.sep)[0] == "solutions":
            continue
        for name in files:
            want[os.path.normpath(os.path.join("scenes", rel, name))] = ("copy", os.path.join(top, name))
    if os.path.isdir(args.assets):
        for top, _, files in os.walk(args.assets, followlinks=True):
            rel = os.path.relpath(top, args.assets)
            for name in files:
                src = os.path.join(top, name)
                if name.endswith(".wav"):
                    want[os.path.normpath(os.path.join("assets", rel, name[:-4] + ".ogg"))] = ("ogg", src)
                elif name.endswith(".png"):
                    want[os.path.normpath(os.path.join("assets", rel, name))] = ("png", src)
                else:
                    want[os.path.normpath(os.path.join("assets", rel, name))] = ("copy", src)
    codes = ",".join(f"{c:04X}" for c in charset(args.font_source))
    for font in FONTS:
        src = os.path.join(FONT_DIR, font)
        if not os.path.isfile(src):
            fail(f"{src} is missing (fonts-dejavu-core)")
        want[os.path.join(FONT_DIR.lstrip("/"), font)] = ("font", src)

    # What each staged file was made from (its kind, its source's time and size): work is
    # redone only when that changed.
    state_path = stage.rstrip("/") + ".state.json"
    try:
        with open(state_path) as f:
            made = json.load(f)
    except (OSError, ValueError):
        made = {}
    source_of = {rel: [kind, os.stat(src).st_mtime_ns, os.stat(src).st_size] for rel, (kind, src) in want.items()}

    def make(rel):
        kind, src = want[rel]
        dst = os.path.join(stage, rel)
        if kind != "copy" and os.path.isfile(dst) and made.get(rel) == source_of[rel]:
            return
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if kind == "copy":
            write_if_changed(dst, read(src))
        elif kind == "ogg":
            # Quality 4 (about 128 kbit/s for music, far less for these short clips): no
            # difference to hear from the WAV in a phone's speaker.
            run(["oggenc", "-Q", "-q", "4", "-o", dst + ".tmp", src])
            os.replace(dst + ".tmp", dst)
        elif kind == "png":
            # The same pixels in fewer bytes: RGB where every pixel is opaque, a palette where
            # there are few colours, the best of optipng's filters (about half the size).
            shutil.copyfile(src, dst + ".tmp")
            run(["optipng", "-quiet", "-o2", dst + ".tmp"])
            os.replace(dst + ".tmp", dst)
        else:
            # No hinting (stb_truetype draws outlines as they are), kerning kept (the text
            # layout reads it).
            run(["hb-subset", f"--unicodes={codes}", "--no-hinting", "--layout-features=kern",
                 f"--output-file={dst}.tmp", src])
            os.replace(dst + ".tmp", dst)

    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(make, sorted(want)))
    write_if_changed(state_path, json.dumps(source_of, sort_keys=True).encode())
    for top, _, files in os.walk(stage, topdown=False):
        for name in files:
            rel = os.path.relpath(os.path.join(top, name), stage)
            if rel not in want:
                os.remove(os.path.join(top, name))
        if top != stage and not os.listdir(top):
            os.rmdir(top)
    h = hashlib.sha256()
    for rel in sorted(want):
        h.update(rel.encode() + b"\0" + read(os.path.join(stage, rel)) + b"\0")
    return h.hexdigest()


def package(args, stage, contents_digest, out):
    """tintoss.data and tintoss.data.js in `out`, made again only when the staged files changed
    (the packager writes a new id into the loader each time)."""
    stamp = os.path.join(out, "package.digest")
    data, loader = os.path.join(out, "tintoss.data"), os.path.join(out, "tintoss.data.js")
    if os.path.isfile(stamp) and read(stamp).decode() == contents_digest and os.path.isfile(data) and os.path.isfile(loader):
        return data, loader
    os.makedirs(out, exist_ok=True)
    preload = [f"{os.path.join(stage, top)}@/{top}" for top in sorted(os.listdir(stage))]
    env = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    # The page's own loader (pwa.js) fetches the package, so no Node support is needed.
    run([sys.executable, args.packager, data, "--preload", *preload, f"--js-output={loader}", "--no-node"], env=env)
    write_if_changed(stamp, contents_digest.encode())
    return data, loader


def icons(svg, out):
    """The PNG icons, drawn from the SVG again only when it changed."""
    made = {}
    for name, size in ICONS:
        dst = os.path.join(out, name)
        if not (os.path.isfile(dst) and os.path.getmtime(dst) >= os.path.getmtime(svg)):
            run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", dst + ".tmp", svg])
            os.replace(dst + ".tmp", dst)
        made[name] = dst
    return made


def hashed_name(name, data):
    stem, ext = name.split(".", 1)
    return f"{stem}.{digest(data)[:HASH_LEN]}.{ext}"


# Formats that are compressed already (the icons) are sent as they are.
STORED = (".png",)


def compress(path):
    """NAME.br and NAME.gz beside NAME (a hashed name's are never stale: they are kept)."""
    if path.endswith(STORED):
        return
    hashed = os.path.basename(path) not in UNHASHED
    if not (hashed and os.path.isfile(path + ".br")):
        run(["brotli", "-f", "-q", "11", "-o", path + ".br.tmp", path])
        os.replace(path + ".br.tmp", path + ".br")
    if not (hashed and os.path.isfile(path + ".gz")):
        write_if_changed(path + ".gz", gzip.compress(read(path), 9, mtime=0))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for opt in ("game", "scenes", "assets", "page", "icon", "packager", "font-source", "work", "site"):
        p.add_argument("--" + opt, required=True)
    args = p.parse_args()
    for what, path in (("--game", os.path.join(args.game, "tintoss.wasm")), ("--scenes", args.scenes),
                       ("--page", os.path.join(args.page, "index.html")), ("--icon", args.icon)):
        if not os.path.exists(path):
            fail(f"{what}: {path} is missing")

    stage = os.path.join(args.work, "data-root")
    data, loader = package(args, stage, stage_data(args, stage), os.path.join(args.work, "package"))
    icon_files = icons(args.icon, args.work)

    # The hashed files, by the name the page and the game ask for.
    sources = {"tintoss.js": os.path.join(args.game, "tintoss.js"),
               "tintoss.wasm": os.path.join(args.game, "tintoss.wasm"),
               "tintoss.data": data, "tintoss.data.js": loader,
               "pwa.js": os.path.join(args.page, "pwa.js"), "life.js": os.path.join(args.page, "life.js"),
               "tintoss.svg": args.icon, **icon_files}
    names, blobs = {}, {}
    for name, src in sources.items():
        blobs[name] = read(src)
        names[name] = hashed_name(name, blobs[name])

    manifest = {
        "name": "Tin Toss", "short_name": "Tin Toss", "id": "./", "start_url": "./", "scope": "./",
        "description": "Knock the cans off the shelves, level after level.",
        "display": "fullscreen", "orientation": "landscape",
        "background_color": "#000000", "theme_color": "#000000",
        "icons": [{"src": names[n], "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for n, s in ICONS if n.startswith("icon-")],
    }
    # What the page needs to know of the build: the hashed names, and the sizes of what the
    # progress bar counts.
    site_info = {"files": names, "bytes": {n: len(blobs[n]) for n in ("tintoss.data", "tintoss.wasm")}}
    page = open(os.path.join(args.page, "index.html"), encoding="utf-8").read()
    for name, hashed in names.items():
        page = re.sub(rf'(\b(?:src|href)=")(?:\./)?{re.escape(name)}"', rf'\g<1>{hashed}"', page)
    # The downloads start while the page is still read, not once its loader runs (pwa.js's
    # fetch() takes them from there: same address, same mode).
    preload = "".join(f'<link rel="preload" href="{names[n]}" as="{kind}"{cors}>\n'
                      for n, kind, cors in (("tintoss.wasm", "fetch", ' crossorigin="anonymous"'),
                                            ("tintoss.data", "fetch", ' crossorigin="anonymous"'),
                                            ("tintoss.js", "script", "")))
    if "</head>" not in page:
        fail(f"{args.page}/index.html has no </head>")
    page = page.replace("</head>", preload + "</head>", 1)
    tag = f'<script src="{names["pwa.js"]}"></script>'
    if tag not in page:
        fail(f"{args.page}/index.html does not load pwa.js")
    page = page.replace(tag, f"<script>var TINTOSS_SITE = {json.dumps(site_info, sort_keys=True)};</script>\n{tag}")

    # The service worker keeps every hashed file and the page; its cache is named after them,
    # so a new build's worker replaces the old cache.
    precache = ["./"] + sorted(names.values())
    version = digest(json.dumps([precache, page]).encode())[:HASH_LEN]
    worker = open(os.path.join(args.page, "sw.js"), encoding="utf-8").read()
    marker = "var PRECACHE = [];"
    if marker not in worker:
        fail(f"{args.page}/sw.js has no line {marker!r} to fill")
    worker = worker.replace(marker, f"var PRECACHE = {json.dumps(precache)};\nvar VERSION = {json.dumps(version)};")

    os.makedirs(args.site, exist_ok=True)
    written = {}
    for name, hashed in names.items():
        written[hashed] = blobs[name]
    written["index.html"] = page.encode()
    written["sw.js"] = worker.encode()
    written["manifest.webmanifest"] = (json.dumps(manifest, indent=1) + "\n").encode()
    for name, data in written.items():
        write_if_changed(os.path.join(args.site, name), data)
    keep = set(written) | {n + z for n in written if not n.endswith(STORED) for z in (".br", ".gz")}
    for name in os.listdir(args.site):
        path = os.path.join(args.site, name)
        if name not in keep:
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(compress, [os.path.join(args.site, n) for n in sorted(written)]))


if __name__ == "__main__":
    main()
