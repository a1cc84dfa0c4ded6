#!/usr/bin/env python3
"""Serves the browser build's site through Caddy (Debian's caddy) and prints its address.

    tools/web/serve.py SITE_DIR [--port N] [--lan]      (port 0: any free port)

  --lan   serve on every network of this machine, for a phone on the same Wi-Fi (off: only
          this machine, 127.0.0.1). A page from another machine over plain http is no secure
          context: it plays, but without the service worker (no offline start) or wake lock.

What a player's browser gets: each file in the Brotli or gzip copy beside it (NAME.br,
NAME.gz, made by tools/web/make_site.py) with its Content-Encoding, as the browser accepts;
files with a content hash in their name kept for a year (immutable), the page, its service
worker and manifest checked again on every load; connections kept alive.

The browser test and the benchmark import `start` to serve a site while they run.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

# A hashed name: tintoss.1a2b3c4d5e.wasm (tools/web/make_site.py's HASH_LEN hex digits).
HASHED = r"\.[0-9a-f]{10}\.[A-Za-z0-9.]+$"


def caddyfile(site, port, lan):
    bind = "" if lan else "\tbind 127.0.0.1\n"
    return f"""{{
\tadmin off
\tauto_https off
\tlog {{
\t\tlevel ERROR
\t}}
}}
http://:{port} {{
{bind}\troot * "{site}"
\t@hashed path_regexp {HASHED}
\theader @hashed Cache-Control "public, max-age=31536000, immutable"
\t@plain not path_regexp {HASHED}
\theader @plain Cache-Control "no-cache"
\t@manifest path *.webmanifest
\theader @manifest Content-Type "application/manifest+json"
\t@wasm path *.wasm
\theader @wasm Content-Type "application/wasm"
\tfile_server {{
\t\tprecompressed br gzip
\t}}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """Caddy serving `site` on `port`, until shutdown(). server_address is (host, port)."""

    def __init__(self, site, port=0, lan=False):
        caddy = shutil.which("caddy")
        if not caddy:
            raise RuntimeError("caddy is not installed (scripts/deps web installs it)")
        if not os.path.isfile(os.path.join(site, "index.html")):
            raise RuntimeError(f"{site} holds no index.html (scripts/web --build makes the site)")
        self.port = port or free_port()
        self.server_address = ("127.0.0.1", self.port)
        self._dir = tempfile.mkdtemp(prefix="tintoss-caddy-")
        config = os.path.join(self._dir, "Caddyfile")
        with open(config, "w") as f:
            f.write(caddyfile(os.path.abspath(site), self.port, lan))
        # Caddy's own folders (certificates it does not need here) in the temporary one.
        env = dict(os.environ, XDG_DATA_HOME=self._dir, XDG_CONFIG_HOME=self._dir, HOME=self._dir)
        self._log = open(os.path.join(self._dir, "caddy.log"), "w+")
        self._proc = subprocess.Popen([caddy, "run", "--config", config, "--adapter", "caddyfile"],
                                      env=env, stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while True:
            if self._proc.poll() is not None:
                self._log.seek(0)
                said = self._log.read().strip().splitlines()[-3:]
                self._cleanup()
                raise RuntimeError(f"caddy stopped at once on port {self.port}: " + " | ".join(said))
            try:
                socket.create_connection(self.server_address, timeout=0.2).close()
                break
            except OSError:
                if time.monotonic() > deadline:
                    self.shutdown()
                    raise RuntimeError(f"caddy did not listen on port {self.port} in 15 s")
                time.sleep(0.05)

    def wait(self):
        return self._proc.wait()

    def _cleanup(self):
        self._log.close()
        shutil.rmtree(self._dir, ignore_errors=True)

    def shutdown(self):
        if self._proc.poll() is None:
            self._proc.terminate()
            try:
                self._proc.wait(10)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()
        self._cleanup()


def start(site, port=0, lan=False):
    """Serves `site` from a Caddy of its own; returns the Server (server_address has the port)."""
    return Server(site, port, lan)


def lan_addresses():
    """This machine's addresses on its networks (no traffic sent: what `hostname -I` lists)."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return []
    return [a for a in out.split() if ":" not in a and not a.startswith("127.")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="serve on the local network too")
    args = parser.parse_args()
    # Stopped by a signal (kill, the end of a terminal): Caddy stops too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(0))
    try:
        server = start(args.site, args.port, args.lan)
    except RuntimeError as e:
        sys.exit(f"tools/web/serve.py: {e}")
    print(f"Tin Toss is at http://127.0.0.1:{server.port}/  (Ctrl+C stops)", flush=True)
    if args.lan:
        for a in lan_addresses():
            print(f"  on the local network: http://{a}:{server.port}/", flush=True)
    try:
        server.wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
