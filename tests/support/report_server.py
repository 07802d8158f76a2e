#!/usr/bin/python3
"""A report service for the tests, on 127.0.0.1 only: serves the files of a
folder at their paths (the request path exactly, percent-decoded, query and
all), 404 Not Found for anything else. /_requests answers with the requests
since the last call, one a line: path, Referer, User-Agent, tab-separated.

    report_server.py DIR

Prints the port on the first line of stdout, then serves until killed."""
import http.server
import os
import sys
import threading
import urllib.parse

ROOT = os.path.realpath(sys.argv[1])
_lock = threading.Lock()
_requests = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, content_type="text/html"):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/_requests":
            with _lock:
                lines = "".join("\t".join(r) + "\n" for r in _requests)
                _requests.clear()
            return self.answer(200, lines.encode("latin-1"), "text/plain")
        with _lock:
            _requests.append((self.path, self.headers.get("Referer", "<none>"),
                              self.headers.get("User-Agent", "<none>")))
        path = os.path.realpath(os.path.join(ROOT, urllib.parse.unquote(self.path).lstrip("/")))
        if not path.startswith(ROOT + os.sep) or not os.path.isfile(path):
            return self.answer(404, b"<html><body>404 Not Found</body></html>")
        with open(path, "rb") as f:
            self.answer(200, f.read())


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
