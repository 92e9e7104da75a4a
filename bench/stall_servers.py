#!/usr/bin/python3
"""Slow and silent servers on 127.0.0.1 for bench/gui_stall.sh.

  stall_servers.py CERT KEY PORTFILE

Listens on free ports and writes "name port" lines to PORTFILE:
  pop3_slow    POP3 with STLS; every reply comes DELAY seconds late
  pop3_silent  accepts and never says a word
  smtp         SMTP with STARTTLS; every reply comes DELAY seconds late
  time         RFC 868 over TCP: accepts and never answers
  ntp          UDP: reads and never answers
Runs until killed. No server ever tells the time, so no clock is set.
"""
import asyncio
import os
import socket
import ssl
import sys

DELAY = 0.3


def tls_context(cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    return ctx


async def reply(writer, text):
    await asyncio.sleep(DELAY)
    writer.write(text.encode() + b"\r\n")
    await writer.drain()


async def pop3_slow(reader, writer, ctx):
    try:
        await reply(writer, "+OK bench POP3")
        while True:
            line = await reader.readline()
            if not line:
                return
            cmd = line.decode(errors="replace").strip().upper()
            if cmd == "CAPA":
                await reply(writer, "+OK\r\nSTLS\r\nUSER\r\n.")
            elif cmd == "STLS":
                await reply(writer, "+OK begin TLS")
                await writer.start_tls(ctx)
            elif cmd.startswith("USER") or cmd.startswith("PASS"):
                await reply(writer, "+OK")
            elif cmd == "STAT":
                await reply(writer, "+OK 3 3000")
            elif cmd == "LIST":
                await reply(writer, "+OK\r\n1 1000\r\n2 1000\r\n3 1000\r\n.")
            elif cmd == "QUIT":
                await reply(writer, "+OK bye")
                return
            else:
                await reply(writer, "-ERR unknown")
    except (ConnectionError, ssl.SSLError, asyncio.IncompleteReadError):
        pass
    finally:
        writer.close()


async def smtp_slow(reader, writer, ctx):
    try:
        await reply(writer, "220 bench ESMTP")
        while True:
            line = await reader.readline()
            if not line:
                return
            cmd = line.decode(errors="replace").strip().upper()
            if cmd.startswith("EHLO"):
                await reply(writer, "250-bench\r\n250-STARTTLS\r\n250 8BITMIME")
            elif cmd.startswith("HELO"):
                await reply(writer, "250 bench")
            elif cmd == "STARTTLS":
                await reply(writer, "220 go ahead")
                await writer.start_tls(ctx)
            elif cmd.startswith("MAIL") or cmd.startswith("RCPT") or cmd == "RSET":
                await reply(writer, "250 OK")
            elif cmd == "DATA":
                await reply(writer, "354 end with .")
                while True:
                    body = await reader.readline()
                    if not body or body in (b".\r\n", b".\n"):
                        break
                await reply(writer, "250 queued")
            elif cmd == "QUIT":
                await reply(writer, "221 bye")
                return
            else:
                await reply(writer, "502 unknown")
    except (ConnectionError, ssl.SSLError, asyncio.IncompleteReadError):
        pass
    finally:
        writer.close()


async def silent(reader, writer):
    try:
        while await reader.read(4096):
            pass
    except ConnectionError:
        pass
    finally:
        writer.close()


class SilentUdp(asyncio.DatagramProtocol):
    def datagram_received(self, data, addr):
        pass


async def main():
    cert, key, portfile = sys.argv[1:4]
    ctx = tls_context(cert, key)
    ports = {}
    servers = [
        ("pop3_slow", lambda r, w: pop3_slow(r, w, ctx)),
        ("pop3_silent", silent),
        ("smtp", lambda r, w: smtp_slow(r, w, ctx)),
        ("time", silent),
    ]
    running = []
    for name, handler in servers:
        server = await asyncio.start_server(handler, "127.0.0.1", 0)
        ports[name] = server.sockets[0].getsockname()[1]
        running.append(server)
    loop = asyncio.get_running_loop()
    transport, _ = await loop.create_datagram_endpoint(
        SilentUdp, local_addr=("127.0.0.1", 0), family=socket.AF_INET)
    ports["ntp"] = transport.get_extra_info("sockname")[1]
    with open(portfile + ".part", "w") as f:
        for name, p in ports.items():
            f.write(f"{name} {p}\n")
    os.rename(portfile + ".part", portfile)
    await asyncio.Event().wait()


asyncio.run(main())
