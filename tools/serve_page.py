#!/usr/bin/python3
"""Serves the web page's folder (build-web/web) the way a static host that
knows precompressed files does: a request whose browser takes brotli or gzip
gets NAME.br or NAME.gz, made beside NAME by the build, with the
Content-Encoding that says so; any other gets NAME as it is.

    python3 tools/serve_page.py build-web/web [--bind 127.0.0.1] [--port 8000]

The tests and the bench serve the page with the same handler (Handler).
Only files inside the folder are served (the standard library's path
translation), and a compressed copy only when it is a regular file no older
than its original.
"""
import argparse
import email.utils
import http.server
import os
import stat
import sys
from functools import partial

# What a browser must be told of the page's own kinds of file: the program
# streams only as application/wasm.
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".DAT": "application/octet-stream", ".TAB": "application/octet-stream", ".FNT": "application/octet-stream"}
# The encodings, the better first, and the name the build gives each file.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The encodings an Accept-Encoding header allows (those without q=0)."""
    taken = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        refused = any(f.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for f in fields[1:])
        if name and not refused:
            taken.add(name)
    return taken


def current(compressed, path):
    """A compressed copy that is a regular file made after its original: one
    left from before the original changed is not sent in its place."""
    try:
        made, original = os.stat(compressed), os.stat(path)
    except OSError:
        return False
    return stat.S_ISREG(made.st_mode) and made.st_mtime_ns >= original.st_mtime_ns


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            taken = accepted_encodings(self.headers.get("Accept-Encoding"))
            for encoding, suffix in ENCODINGS:
                if encoding in taken and current(path + suffix, path):
                    return self.send_compressed(path, path + suffix, encoding)
        return super().send_head()

    def send_compressed(self, path, compressed, encoding):
        try:
            f = open(compressed, "rb")
        except OSError:
            return super().send_head()
        try:
            size = os.fstat(f.fileno()).st_size
            modified = int(os.stat(path).st_mtime)
            if self.unchanged_since(modified):
                # what the browser has is this file: nothing to send again
                f.close()
                self.send_response(304)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(size))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def unchanged_since(self, modified):
        """The request's If-Modified-Since is this time or later (and it has
        no If-None-Match, which the server does not answer)."""
        since = self.headers.get("If-Modified-Since")
        if not since or "If-None-Match" in self.headers:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if when is None or when.tzinfo is None:
            return False
        return modified <= when.timestamp()

    def end_headers(self):
        # The same address may come compressed or not: caches must keep them apart.
        if not any(line.lower().startswith(b"vary:") for line in getattr(self, "_headers_buffer", [])):
            self.send_header("Vary", "Accept-Encoding")
        super().end_headers()


class QuietHandler(Handler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    """A server that says nothing of a browser that went away mid-answer
    (one that took the file from a preload, or closed)."""

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serves the web page's folder, precompressed files included.")
    parser.add_argument("folder", help="the page's folder (build-web/web)")
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        parser.error("%s has no index.html: build the page first" % args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), partial(Handler, directory=args.folder))
    print("VORKA on http://%s:%d/ (Ctrl-C stops)" % (args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
