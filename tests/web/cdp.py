"""A small client of Chromium's DevTools protocol, over the pipe Chromium offers with
--remote-debugging-pipe (it reads commands on fd 3 and writes replies and events on fd 4, one
JSON message each, ended by a NUL byte). Python's standard library only.

    with Browser(width=1280, height=720) as browser:
        page = browser.open("http://127.0.0.1:8080/")
        page.wait(lambda: page.evaluate("1 + 1") == 2)
"""
import base64
import json
import os
import shutil
import tempfile
import threading
import time


class CdpError(RuntimeError):
    pass


def find_chromium():
    """The browser to drive: $CHROMIUM, else chromium (Debian) or google-chrome on PATH."""
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """A headless Chromium of its own (a new profile each time), ended on close."""

    def __init__(self, width=1280, height=720, chromium=None, extra_args=()):
        self.chromium = chromium or find_chromium()
        if not self.chromium:
            raise CdpError("no chromium on PATH (set CHROMIUM to its path)")
        self.profile = tempfile.mkdtemp(prefix="tintoss-chromium-")
        args = [self.chromium, "--headless=new", "--remote-debugging-pipe",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-features=Translate,MediaRouter,OptimizationHints",
                # WebGL 2 without a GPU: Chromium's software GL (SwiftShader through ANGLE).
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                f"--window-size={width},{height}", f"--user-data-dir={self.profile}"]
        # Chromium refuses to start as root with its sandbox on; players are never root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra_args)
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        self.log_path = os.path.join(self.profile, "chromium.log")
        self.pid = os.posix_spawn(self.chromium, args, os.environ, file_actions=[
            (os.POSIX_SPAWN_DUP2, to_browser_r, 3),
            (os.POSIX_SPAWN_DUP2, from_browser_w, 4),
            (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, self.log_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
            (os.POSIX_SPAWN_DUP2, 1, 2),
        ])
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._reply_ready = threading.Condition(self._lock)
        self._listeners = []  # (sessionId, callback(method, params))
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._reply_ready.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self._lock:
                        self._replies[msg["id"]] = msg
                        self._reply_ready.notify_all()
                else:
                    for session, callback in list(self._listeners):
                        if session == msg.get("sessionId"):
                            callback(msg["method"], msg.get("params", {}))

    def send(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next_id += 1
            mid = self._next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while mid not in self._replies:
                left = deadline - time.monotonic()
                if self._closed:
                    raise CdpError(f"{method}: Chromium closed its pipe (see {self.log_path})")
                if left <= 0:
                    raise CdpError(f"{method}: no reply in {timeout} s")
                self._reply_ready.wait(left)
            reply = self._replies.pop(mid)
        if "error" in reply:
            raise CdpError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def listen(self, session, callback):
        self._listeners.append((session, callback))

    def open(self, url, **emulation):
        """A new tab at `url` with the page's console recorded; see Page for `emulation`."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target)
        page.emulate(**emulation)
        page.navigate(url)
        return page

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except CdpError:
            pass
        for _ in range(100):
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                break
            time.sleep(0.05)
        else:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab: its console lines (`console`, in order, text of each call), the browser's log
    lines about it (`log`), script evaluation, touch input and screenshots."""

    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        self.console = []
        self.errors = []  # uncaught exceptions of the page
        self.log = []  # the browser's own lines about the page (WebGL errors, failed loads)
        browser.listen(session, self._event)
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Log.enable")

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Log.entryAdded":
            self.log.append(params["entry"]["text"])
        elif method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            self.errors.append(d.get("exception", {}).get("description") or d.get("text"))

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def emulate(self, width=None, height=None, scale=1, mobile=False, touch=False):
        """A device's screen: its size in CSS pixels, pixel density, phone layout and touch."""
        if width and height:
            self.send("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def navigate(self, url):
        self.console.clear()
        self.log.clear()
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.console.clear()
        self.send("Page.reload", {"ignoreCache": True})

    def evaluate(self, expression):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in r:
            raise CdpError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def wait(self, condition, timeout=120, what="the page"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.1)
        tail = "\n  ".join(self.console[-15:])
        raise CdpError(f"waited {timeout} s for {what}; the console's last lines:\n  {tail}")

    def touch(self, kind, x, y):
        """kind: "touchStart", "touchMove" or "touchEnd"; x, y in CSS pixels from the top-left."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, path=None, clip=None):
        """The page (or the CSS-pixel rectangle `clip`: x, y, width, height) as PNG bytes, also
        written to `path` when one is given."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        png = base64.b64decode(self.send("Page.captureScreenshot", params)["data"])
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return png
