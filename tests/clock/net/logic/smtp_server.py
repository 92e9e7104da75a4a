"""A real SMTP server for the tests, on loopback: aiosmtpd with STARTTLS on
one port, TLS from the start on another and no TLS at all on a third, AUTH
LOGIN, and a refused recipient. Each accepted message is written to OUTDIR as N.json: the
envelope and what Python's e-mail parser reads in the message. Every login
tried is appended to OUTDIR/logins.txt as the Base64 of its bytes. While the
file OUTDIR/hold exists, a message stays unanswered after its DATA, and
OUTDIR/holding tells that one is waiting.

usage: smtp_server.py OUTDIR CERT KEY PLAIN_PORT TLS_PORT BARE_PORT
"""
import asyncio
import base64
import contextlib
import json
import os
import ssl
import sys
import time
from email import message_from_bytes, policy

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

OUT, CERT, KEY = sys.argv[1], sys.argv[2], sys.argv[3]
PLAIN, TLS, BARE = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
# Logins and passwords as a Russian Windows sends them: code page 1251.
USERS = {b"alice", "почтальон".encode("cp1251")}
PASSWORD = "секрет".encode("cp1251")
HOLD, HOLDING = os.path.join(OUT, "hold"), os.path.join(OUT, "holding")


def authenticate(server, session, envelope, mechanism, data):
    if not isinstance(data, LoginPassword):
        return AuthResult(success=False, handled=False)
    with open(os.path.join(OUT, "logins.txt"), "a") as f:
        f.write(base64.b64encode(data.login).decode() + "\n")
    ok = data.login in USERS and data.password == PASSWORD
    return AuthResult(success=ok, handled=False)


class Handler:
    count = 0

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("nobody@"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if os.path.exists(HOLD):
            open(HOLDING, "w").close()
            while os.path.exists(HOLD):
                await asyncio.sleep(0.02)
            with contextlib.suppress(FileNotFoundError):
                os.remove(HOLDING)
        raw = envelope.original_content
        msg = message_from_bytes(raw, policy=policy.default)
        parts = []
        for part in msg.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            parts.append({
                "type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "filename": part.get_filename(),
                "base64": base64.b64encode(payload).decode(),
            })
        Handler.count += 1
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth": bool(session.authenticated),
            "tls": session.ssl is not None
            or server.transport.get_extra_info("ssl_object") is not None,
            "subject": str(msg["subject"]),
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "content_type": msg.get_content_type(),
            "longest_line": max(len(line) for line in raw.split(b"\r\n")),
            "raw": base64.b64encode(raw).decode(),
            "parts": parts,
        }
        path = os.path.join(OUT, "%d.json" % Handler.count)
        with open(path + ".tmp", "w") as f:
            json.dump(record, f)
        os.rename(path + ".tmp", path)
        return "250 Message accepted"


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(CERT, KEY)
common = dict(authenticator=authenticate, auth_require_tls=False, decode_data=False)
starttls = Controller(Handler(), hostname="127.0.0.1", port=PLAIN, tls_context=context, **common)
implicit = Controller(Handler(), hostname="127.0.0.1", port=TLS, ssl_context=context, **common)
bare = Controller(Handler(), hostname="127.0.0.1", port=BARE, **common)
starttls.start()
implicit.start()
bare.start()
print("ready", flush=True)
try:
    while True:
        time.sleep(3600)
except KeyboardInterrupt:
    pass
finally:
    starttls.stop()
    implicit.stop()
    bare.stop()
