#!/usr/bin/env python3
# serve.py -- serves the browser build (make web-serve): its gzip and brotli copies with their Content-Encoding, revalidated caching, nothing outside the folder.
#
#   tools/web/serve.py [--host 127.0.0.1] [--port 8000] FOLDER
#
# Port 0 takes a free one. The first line printed names the address.
import argparse
import email.utils
import http.server
import os
import stat
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
# The copies of a file, best first: what the browser accepts of these is sent.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header accepts (q above 0)."""
    names = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        q = 1.0
        for field in fields[1:]:
            key, _, value = field.strip().partition("=")
            if key.strip() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            names.add(name)
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    server_version = "TolvaneServe"

    def do_GET(self):
        self.send(body=True)

    def do_HEAD(self):
        self.send(body=False)

    def regular_file(self, path):
        """The file's stat when it is a regular file inside the folder (links followed, then checked), else None."""
        real = os.path.realpath(path)
        if real != self.root and not real.startswith(self.root + os.sep):
            return None
        try:
            info = os.stat(real)
        except OSError:
            return None
        return info if stat.S_ISREG(info.st_mode) else None

    def send(self, body):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith("/"):
            name += "index.html"
        path = os.path.join(self.root, name.lstrip("/"))
        info = self.regular_file(path)
        if info is None:
            self.send_error(404)
            return
        encoding, sent, sent_info = None, path, info
        wanted = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            copy = self.regular_file(path + suffix) if coding in wanted else None
            # A copy older than its file is of an earlier build (gzip and
            # brotli give a copy its file's time, to the second).
            if copy is not None and int(copy.st_mtime) >= int(info.st_mtime):
                encoding, sent, sent_info = coding, path + suffix, copy
                break
        tag = '"%x-%x-%s"' % (int(info.st_mtime_ns), info.st_size, encoding or "identity")
        # Fixed names, new contents with each build: the browser asks every time, and a 304 is cheap.
        headers = {"Cache-Control": "no-cache", "ETag": tag, "Vary": "Accept-Encoding",
                   "Last-Modified": email.utils.formatdate(info.st_mtime, usegmt=True),
                   "X-Content-Type-Options": "nosniff"}
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            for key, value in headers.items():
                self.send_header(key, value)
            self.end_headers()
            return
        try:
            with open(sent, "rb") as f:
                data = f.read(sent_info.st_size)
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        for key, value in headers.items():
            self.send_header(key, value)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        if os.environ.get("WEB_SERVE_QUIET") is None:
            sys.stderr.write("%s %s\n" % (self.address_string(), format % args))


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("folder")
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.folder)
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    host, port = server.server_address[:2]
    print("Serving %s on http://%s:%d/ (Ctrl+C stops)" % (args.folder, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
