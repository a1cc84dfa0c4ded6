#!/usr/bin/env python3
"""Serves the browser build's site on 127.0.0.1 and prints its address.

    tools/web/serve.py SITE_DIR [--port N]      (port 0: any free port)

The browser test imports `start` to serve the same site from a thread.
"""
import argparse
import functools
import http.server
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",  # streaming compilation needs this exact type
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # A rebuilt game is picked up by a plain reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # one line per file of every page load says nothing useful


def start(site, port=0):
    """Serves `site` from a daemon thread; returns the server (server_address has the port)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    try:
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", args.port), functools.partial(Handler, directory=args.site))
    except OSError as e:
        sys.exit(f"tools/web/serve.py: cannot listen on 127.0.0.1:{args.port}: {e.strerror}")
    print(f"Tin Toss is at http://127.0.0.1:{server.server_address[1]}/  (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
