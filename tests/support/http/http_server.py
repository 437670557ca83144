#!/usr/bin/python3
# An HTTP server of the tests on 127.0.0.1 only. GET /file/<n> answers n bytes
# (0..255 repeated); GET /cut/<n> announces n bytes, sends half and closes;
# anything else is 404. Prints "PORT <n>" once it listens.
import http.server
import sys


def content(length):
    return bytes(i % 256 for i in range(length))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        if len(parts) == 2 and parts[0] in ("file", "cut") and parts[1].isdigit():
            length = int(parts[1])
            body = content(length)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(length))
            self.end_headers()
            if parts[0] == "cut":
                self.wfile.write(body[: length // 2])
                self.wfile.flush()
                self.close_connection = True
            else:
                self.wfile.write(body)
            return
        self.send_error(404)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
