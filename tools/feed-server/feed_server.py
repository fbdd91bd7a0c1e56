#!/usr/bin/env python3
"""HTTPS feed server for the protocol tests, on 127.0.0.1 only.

  feed_server.py start DIR   makes DIR/cert.pem and cert.der once (CN=localhost), starts the
                             server detached, waits until it listens and writes DIR/port
  feed_server.py stop DIR    stops the server started from DIR (by its pid) and removes DIR/port

/hold?tag=T holds its answer until the file DIR/release-T appears, or HOLD_LIMIT seconds
have passed: a fetch that stays under way for as long as a test needs. It appends
"T received" and then "T answered" (just before the body goes out) to DIR/hold.log.

The server also ends by itself after LIFETIME seconds.
"""
import http.server
import os
import socket
import ssl
import struct
import subprocess
import sys
import time
import urllib.parse
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import detached_server  # start and stop, shared with the other test server

LIFETIME = 900
NUL_CHUNK = 39999
HOLD_LIMIT = 60
HOLD_POLL = 0.02


def nul_body():
    # The first read chunk holds a NUL; the rest of that chunk is dropped, the next kept.
    head = b"<r><a>1</a>\0<c>dropped</c>"
    return head + b" " * (NUL_CHUNK - len(head)) + b"<b>2</b></r>"


def big_body():
    return ("<r>" + "".join("<i>%d</i>" % i for i in range(2000)) + "</r>").encode()


def hold_log(directory):
    return os.path.join(directory, "hold.log")


def held_body(directory, query):
    tag = "".join(c for c in urllib.parse.parse_qs(query).get("tag", [""])[0] if c.isalnum() or c in "-_")
    log = hold_log(directory)

    def note(event):
        with open(log, "a") as f:
            f.write("%s %s\n" % (tag, event))

    note("received")
    release = os.path.join(directory, "release-" + tag)
    deadline = time.time() + HOLD_LIMIT
    while not os.path.exists(release) and time.time() < deadline:
        time.sleep(HOLD_POLL)
    note("answered")
    return ("<r><held>%s</held></r>" % tag).encode()


# Seconds a broken-off answer waits for its reader to take the part that was sent.
CUT_LIMIT = 10


def unsettled(local_port, remote_port):
    """Bytes of the loopback connection between the ports that wait at local_port's end,
    to be sent or to be read; 0 when the connection is not listed."""
    with open("/proc/net/tcp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[1].endswith(":%04X" % local_port) and fields[2].endswith(":%04X" % remote_port):
                sending, unread = fields[4].split(":")
                return int(sending, 16) + int(unread, 16)
    return 0


def break_off(handler):
    """Promises twice the body it sends, then resets the connection while the reader waits
    for the rest. What arrives is an unclosed element: no feed by itself."""
    body = b"<r>" + b"<i>x</i>" * 1000
    handler.send_response(200)
    handler.send_header("Content-Type", "text/xml")
    handler.send_header("Content-Length", str(2 * len(body)))
    handler.end_headers()
    handler.wfile.write(body)
    ours, theirs = handler.server.server_address[1], handler.client_address[1]
    deadline = time.time() + CUT_LIMIT
    while time.time() < deadline and (unsettled(ours, theirs) or unsettled(theirs, ours)):
        time.sleep(0.01)
    # A reset that comes before the reader waits again reads as the body's end, not as a break.
    time.sleep(0.1)
    handler.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    handler.connection.close()


class Handler(http.server.BaseHTTPRequestHandler):
    directory = None

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/cut":
            return break_off(self)
        status = 200
        if path == "/echo":
            body = ("<r><path>%s</path></r>" % escape(self.path)).encode()
        elif path == "/nul":
            body = nul_body()
        elif path == "/malformed":
            body = b"<r><a></r>"
        elif path == "/big":
            body = big_body()
        elif path == "/hold":
            body = held_body(self.directory, self.path.partition("?")[2])
        else:
            status = 404
            body = b"<error><code>404</code></error>"
        self.send_response(status)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def serve(directory):
    Handler.directory = directory
    open(hold_log(directory), "w").close()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(directory, "cert.pem"), os.path.join(directory, "key.pem"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    detached_server.serve(server, directory, LIFETIME)


def make_certificate(directory):
    pem = os.path.join(directory, "cert.pem")
    if os.path.exists(pem) and os.path.exists(os.path.join(directory, "cert.der")):
        return
    quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650",
                    "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
                    "-keyout", os.path.join(directory, "key.pem"), "-out", pem], **quiet)
    subprocess.run(["openssl", "x509", "-in", pem, "-outform", "DER",
                    "-out", os.path.join(directory, "cert.der")], **quiet)


if __name__ == "__main__":
    sys.exit(detached_server.main(__file__, "feed server", serve, make_certificate))
