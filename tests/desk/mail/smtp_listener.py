#!/usr/bin/python3
# An SMTP server of the e-mail tests on 127.0.0.1 only: plain, with STARTTLS,
# or with TLS from the start. It takes one login (user:password) and records
# every login attempt and every message as a JSON line in the record file.
# Prints "PORT <n>" once it listens.
import argparse
import asyncio
import base64
import json
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--mode", choices=["plain", "starttls", "tls"], required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--login", default="")
parser.add_argument("--record", required=True)
args = parser.parse_args()


def record(entry):
    with open(args.record, "a", encoding="utf-8") as out:
        out.write(json.dumps(entry) + "\n")


def encrypted(server, session):
    # STARTTLS fills the session's TLS details; TLS from the start only the transport's.
    return bool(session.ssl) or server.transport.get_extra_info("ssl_object") is not None


def authenticator(server, session, envelope, mechanism, auth_data):
    if not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    login = auth_data.login.decode("utf-8", "replace")
    password = auth_data.password.decode("utf-8", "replace")
    record({"event": "auth", "login": login, "password": password, "tls": encrypted(server, session)})
    accepted = args.login == login + ":" + password
    # handled=False lets the server answer a refusal itself (535).
    return AuthResult(success=accepted, handled=accepted)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        record({"event": "message", "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "tls": encrypted(server, session),
                "content": base64.b64encode(envelope.original_content or envelope.content).decode("ascii")})
        return "250 OK"


async def main():
    context = None
    if args.mode != "plain":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
    handler = Handler()

    def factory():
        return SMTP(handler, hostname="listener.test", authenticator=authenticator,
                    tls_context=context if args.mode == "starttls" else None,
                    auth_require_tls=args.mode != "plain")

    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, host="127.0.0.1", port=0,
                                      ssl=context if args.mode == "tls" else None)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


try:
    asyncio.run(main())
except KeyboardInterrupt:
    sys.exit(0)
