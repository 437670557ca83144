#!/usr/bin/python3
# An FTP server of the tests on 127.0.0.1 only (Debian's pyftpdlib): one user
# with a password and full rights in a root folder. With --cert and --key it
# offers TLS and insists on it for logins and data, so a client that got in
# spoke TLS. With --record every command it receives goes to that file as a
# line, the password's excepted. Prints "PORT <n>" once it listens.
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--record")
args = parser.parse_args()

logging.basicConfig(level=logging.WARNING, stream=sys.stderr)

authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

handler = FTPHandler
if args.cert:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class DataChannel(TLS_DTPHandler):
        # A client may start TLS on a data connection before it sends the
        # transfer command; pyftpdlib would take that early data for a
        # disconnection, so the handshake is let through.
        def readable(self):
            if self._ssl_accepting:
                return True
            return super().readable()

    handler = TLS_FTPHandler
    handler.dtp_handler = DataChannel
    handler.certfile = args.cert
    handler.keyfile = args.key
    handler.tls_control_required = True
    handler.tls_data_required = True


class Recording(handler):
    def pre_process_command(self, line, cmd, arg):
        if args.record and cmd != "PASS":
            with open(args.record, "a", encoding="utf-8") as out:
                out.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)


handler = Recording
handler.authorizer = authorizer
handler.banner = "test server ready"

server = FTPServer(("127.0.0.1", 0), handler)
print("PORT %d" % server.socket.getsockname()[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
