#!/usr/bin/env python3
"""A small HTTP server for the update tests: serves FOLDER on a free local port, prints the port on
its first line, and appends each requested path to LOG. A few paths misbehave on purpose:

  /status/NNN/...     answers with status NNN
  /truncated/NAME     announces the whole of NAME but sends half of it and closes
  /slow/NAME          sends the first kilobyte of NAME and then nothing more
  /hang/...           accepts the request and never answers
  /trickle/NAME       sends NAME one byte every 0.1 s
  /endless/NAME       sends NAME over and over without a length, until the client goes
  /redirect/SCHEME/REST  redirects to SCHEME://REST
"""
import http.server
import os
import sys
import time

folder, log = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body_of(self, name):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def send_body(self, status, body, length=None):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        with open(log, "a") as f:
            f.write(self.path + "\n")
        parts = self.path.lstrip("/").split("/")
        if parts[0] == "status":
            self.send_body(int(parts[1]), b"server trouble\n")
        elif parts[0] == "truncated":
            body = self.body_of(parts[1]) or b""
            self.send_body(200, body[: len(body) // 2], length=len(body))
            self.close_connection = True
        elif parts[0] == "slow":
            body = self.body_of(parts[1]) or b""
            self.send_body(200, body[:1024], length=len(body))
            time.sleep(120)
        elif parts[0] == "hang":
            time.sleep(120)
        elif parts[0] == "trickle":
            body = self.body_of(parts[1]) or b""
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i : i + 1])
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                pass
        elif parts[0] == "endless":
            body = self.body_of(parts[1]) or b"x"
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            try:
                while True:
                    self.wfile.write(body)
            except OSError:
                pass
        elif parts[0] == "redirect":
            self.send_response(302)
            self.send_header("Location", parts[1] + "://" + "/".join(parts[2:]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            body = self.body_of("/".join(parts))
            if body is None:
                self.send_body(404, b"not found\n")
            else:
                self.send_body(200, body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
