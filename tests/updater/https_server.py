#!/usr/bin/env python3
"""A small HTTPS server on loopback for the update check's tests.

Serves the files under --root by their path. Beside a served path, a file
"<path>.status" holding a status code makes the server answer with that
status (a redirect gets a Location to the path itself), and a file
"<path>.stall" makes it send the headers and a few bytes, then nothing more,
a file "<path>.trickle" makes it send the path's file one byte a second, and
a file "<path>.chunked" makes it send the path's file in chunks,
declaring no size.
Every request is appended to --log as one line of its path and its Cookie,
User-Agent and Accept headers ("-" when missing), separated by tabs. Every
reply sets the cookie "visited=<path>". The port (--port, else a free one)
is printed on the first line.
"""
import argparse
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def record(self):
            with log_lock, open(args.log, "a", encoding="utf-8") as log:
                fields = [self.path] + [self.headers.get(h, "-") for h in ("Cookie", "User-Agent", "Accept")]
                log.write("\t".join(fields) + "\n")

        def reply(self, status, body, extra_headers=()):
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Set-Cookie", "visited=%s; Path=/" % os.path.basename(self.path))
            for name, value in extra_headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            self.record()
            local = os.path.join(args.root, urllib.parse.unquote(self.path).lstrip("/"))
            if os.path.exists(local + ".status"):
                with open(local + ".status") as f:
                    status = int(f.read().strip())
                self.reply(status, b"not here", [("Location", self.path)])
            elif os.path.exists(local + ".stall"):
                self.send_response(200)
                self.send_header("Content-Length", "1000000")
                self.end_headers()
                self.wfile.write(b"[update]\r\n")
                self.wfile.flush()
                time.sleep(3600)
            elif os.path.exists(local + ".trickle"):
                with open(local, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.flush()
                for byte in body:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    time.sleep(1)
            elif os.path.exists(local + ".chunked"):
                with open(local, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for start in range(0, len(body), 16384):
                    chunk = body[start:start + 16384]
                    self.wfile.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
                self.wfile.write(b"0\r\n\r\n")
            elif os.path.isfile(local):
                with open(local, "rb") as f:
                    self.reply(200, f.read())
            else:
                self.reply(404, b"not found")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    # A client that refuses the certificate or drops a stalled reply is what
    # some tests want: no traceback for it.
    server.handle_error = lambda request, client_address: None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    # The handshake happens in the request's own thread, so a client that
    # refuses the certificate never holds up the others.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
