#!/usr/bin/env python3
"""A TCP forwarder on 127.0.0.1 that delays each direction by the same time, as a distant server's
path does, without limiting the throughput: every chunk read is stamped and written on the other
side once its delay has passed, in the order read. The kernel here has no netem.

Usage: delay-proxy.py LISTEN_PORT UPSTREAM_PORT DELAY_MS [LIFETIME_SECONDS]

A connection's handshake costs a round trip too: what the client sends goes out no sooner than
three one-way delays after the connection was accepted (SYN there, SYN-ACK back, then the data),
so that a new connection costs what it costs over a real path.
"""
import asyncio
import sys
import time


async def pump(reader, writer, delay, not_before):
    queue = asyncio.Queue()

    async def read():
        try:
            while data := await reader.read(262144):
                queue.put_nowait((max(time.monotonic() + delay, not_before), data))
        except OSError:
            pass
        # The end (or a reset) reaches the other side after the same delay.
        queue.put_nowait((max(time.monotonic() + delay, not_before), None))

    async def write():
        while True:
            due, data = await queue.get()
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                if writer.can_write_eof():
                    writer.write_eof()
                return
            writer.write(data)
            await writer.drain()

    reading = asyncio.ensure_future(read())
    try:
        await write()
    finally:
        reading.cancel()


async def serve(client_reader, client_writer, upstream_port, delay):
    accepted = time.monotonic()
    try:
        upstream_reader, upstream_writer = await asyncio.open_connection("127.0.0.1", upstream_port)
    except OSError:
        client_writer.close()
        return
    try:
        await asyncio.gather(
            pump(client_reader, upstream_writer, delay, accepted + 3 * delay),
            pump(upstream_reader, client_writer, delay, 0))
    except (OSError, asyncio.IncompleteReadError):
        pass
    finally:
        for writer in (client_writer, upstream_writer):
            writer.close()


async def main():
    listen_port, upstream_port = int(sys.argv[1]), int(sys.argv[2])
    delay = float(sys.argv[3]) / 1000
    lifetime = float(sys.argv[4]) if len(sys.argv) > 4 else 7200
    server = await asyncio.start_server(
        lambda r, w: serve(r, w, upstream_port, delay), "127.0.0.1", listen_port, backlog=1024)
    async with server:
        await asyncio.sleep(lifetime)


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    asyncio.run(main())
