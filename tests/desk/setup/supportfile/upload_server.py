#!/usr/bin/python3
# An HTTPS server of the tests on 127.0.0.1 only, with the certificate and key
# given as arguments. POST /status/<n>[/<text>] reads the whole request and
# answers status n with the text as its body. Prints "PORT <n>" once it
# listens.
import http.server
import ssl
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        remaining = length
        while remaining > 0:
            chunk = self.rfile.read(min(remaining, 65536))
            if not chunk:
                break
            remaining -= len(chunk)
        parts = self.path.strip("/").split("/")
        status = int(parts[1]) if len(parts) >= 2 and parts[0] == "status" and parts[1].isdigit() else 404
        body = (parts[2] if len(parts) >= 3 else "").encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
