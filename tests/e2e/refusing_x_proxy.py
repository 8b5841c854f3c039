#!/usr/bin/env python3
"""An X display in front of a real X server that refuses clients as a real
server can: while it resets after its last client has left (Xvfb and Xorg
started without -noreset), and when it has as many clients as it takes.
A refused client is closed at once.

Usage: refusing_x_proxy.py SERVER_SOCKET [--reset-seconds S] [--max-clients N]

Listens on a free display number and prints it, then one line per event:
"open N" and "close N" (N: the clients connected after it), "refused",
"reset" (the last client has left) and "accepting" (the reset is over).
"""
import argparse
import os
import select
import socket
import time

arguments = argparse.ArgumentParser()
arguments.add_argument("server_socket")
arguments.add_argument("--reset-seconds", type=float, default=0)
arguments.add_argument("--max-clients", type=int, default=0)
options = arguments.parse_args()


def log(line):
    print(line, flush=True)


def listen_on_free_display():
    """The abstract socket of a display number that no X server uses: libxcb
    tries it before the socket file, so a client of ":N" reaches this proxy."""
    for number in range(400, 1000):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            listener.bind(f"\0/tmp/.X11-unix/X{number}")
        except OSError:
            listener.close()
            continue
        listener.listen(16)
        return number, listener
    raise SystemExit("no free display number")


number, listener = listen_on_free_display()
log(number)
peer = {}  # each forwarded socket -> the other end of its connection
clients = set()
resetting_until = None


def forward(sock):
    """Passes on what the socket has, file descriptors too (Qt hands the
    server shared memory that way). Closes the connection when either end
    has closed."""
    data, fds = b"", []
    try:
        data, fds, _, _ = socket.recv_fds(sock, 65536, 16)
        if data:
            sent = socket.send_fds(peer[sock], [data], fds)
            peer[sock].sendall(data[sent:])
    except OSError:
        data = b""
    for fd in fds:
        os.close(fd)
    if not data:
        close(sock)


def close(sock):
    global resetting_until
    client = sock if sock in clients else peer[sock]
    for end in (client, peer[client]):
        del peer[end]
        end.close()
    clients.remove(client)
    log(f"close {len(clients)}")
    if not clients and options.reset_seconds:
        resetting_until = time.monotonic() + options.reset_seconds
        log("reset")


def accept():
    # A client that closed before this one connected has left the server by
    # then: its end is read to the close first, though the poll that saw this
    # connection may not have seen that close yet.
    for client in list(clients):
        while client in clients and select.select([client], [], [], 0)[0]:
            forward(client)
    client, _ = listener.accept()
    if resetting_until is not None or (options.max_clients and len(clients) >= options.max_clients):
        client.close()
        log("refused")
        return
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.connect(options.server_socket)
    peer[client], peer[server] = server, client
    clients.add(client)
    log(f"open {len(clients)}")


while True:
    timeout = None if resetting_until is None else max(0, resetting_until - time.monotonic())
    ready, _, _ = select.select([listener, *peer], [], [], timeout)
    if resetting_until is not None and time.monotonic() >= resetting_until:
        resetting_until = None
        log("accepting")
    for sock in ready:
        if sock is listener:
            accept()
        elif sock in peer:
            forward(sock)
