#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the web build's folder on the loopback address only, so that the game's page can be opened
in a browser on this computer. Used by scripts/web.sh (./play --web) and by the browser tests."""

import argparse
import errno
import functools
import http.server
import os
import sys


class GameRequestHandler(http.server.SimpleHTTPRequestHandler):
    """Static files with the WebAssembly type browsers require. The browser may keep them but asks
    again each time (no-cache, answered 304 when unchanged), so that a rebuilt game is what a reload
    shows and the service worker's copy of an unchanged file is not downloaded twice."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".css": "text/css",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if os.environ.get("OCHESS_WEB_LOG"):
            super().log_message(format, *args)


def make_server(directory, port=0, handler_class=GameRequestHandler):
    """A server for directory on 127.0.0.1; port 0 takes any free port (server.server_port)."""
    handler = functools.partial(handler_class, directory=directory)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("directory", help="the folder to serve (the web build's site/)")
    parser.add_argument("--port", type=int, default=8080, help="port on 127.0.0.1; 0 for any free one")
    parser.add_argument("--any-port-if-taken", action="store_true",
                        help="serve on a free port when the one asked for is in use")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        sys.exit(f"ochess: no page in {args.directory}; build it first (cmake --build --preset web)")
    try:
        server = make_server(args.directory, args.port)
    except OSError as error:
        if not (args.any_port_if_taken and error.errno == errno.EADDRINUSE):
            sys.exit(f"ochess: cannot serve on 127.0.0.1:{args.port}: {error.strerror}; try another --port")
        server = make_server(args.directory, 0)
    print(f"ochess is served at http://127.0.0.1:{server.server_port}/ - open that address in a browser."
          " Ctrl-C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
