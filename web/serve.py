"""Serves the web build's game files and nothing else of the build directory.

    python3 web/serve.py [--bind ADDRESS] [--port PORT] [--timeout SECONDS] [--max-connections N] BUILD_DIR

The files are the ones the build lists in offline_files.txt (the service worker's list)
and the service worker itself; each goes out as its brotli or gzip copy when the browser
takes that encoding, with its own type. Anything else is 404.

A request must arrive whole within the timeout, and at most --max-connections are open at
once: a newcomer beyond them takes the place of the connection that has waited longest for
its request, or is closed at once when every one is being answered. So connections left
idle, or fed a byte at a time, never keep a phone on the network from loading the game.
"""
import argparse
import errno
import functools
import http.server
import io
import math
import os
import socket
import sys
import threading
import time

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
}
# The copies `make web` writes, best first, by the suffix each has.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header takes (a q of 0 refuses one)."""
    accepted = set()
    for part in (header or '').split(','):
        name, _, parameters = part.strip().partition(';')
        quality = 1.0
        for parameter in parameters.split(';'):
            key, _, value = parameter.strip().partition('=')
            if key == 'q':
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            accepted.add(name.strip().lower())
    return accepted


class RequestReader(io.RawIOBase):
    """The socket as read for a request: all of it by the deadline, and no more once dropped."""

    def __init__(self, connection, deadline, state):
        super().__init__()
        self.connection, self.deadline, self.state = connection, deadline, state

    def readable(self):
        return True

    def readinto(self, buffer):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError('the request did not arrive in time')
        timeout = self.connection.gettimeout()
        self.connection.settimeout(left)
        try:
            received = self.connection.recv_into(buffer)
        finally:
            self.connection.settimeout(timeout)
        if self.state.dropped:
            raise TimeoutError('dropped for a newer connection')
        return received


class GameFiles(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, served, timeout, **kwargs):
        self.served = served
        # Also the limit of each send of the answer, so that a client that stops reading is let go.
        self.timeout = timeout
        super().__init__(*args, **kwargs)

    def setup(self):
        # The request is read through a reader that keeps the whole request's deadline.
        super().setup()
        self.rfile.close()
        state = self.server.state_of(self.request)
        self.rfile = io.BufferedReader(RequestReader(self.connection, time.monotonic() + self.timeout, state))

    def parse_request(self):
        # Once read, the request is answered, and no newcomer takes its connection's place.
        if not super().parse_request():
            return False
        if not self.server.start_answer(self.request):
            self.close_connection = True
            return False
        return True

    def send_head(self):
        name = self.path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
        if name not in self.served:
            self.send_error(404)
            return None
        file_name = os.path.join(self.directory, name)
        encoding = None
        accepted = accepted_encodings(self.headers.get('Accept-Encoding'))
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(file_name + suffix):
                encoding, file_name = coding, file_name + suffix
                break
        try:
            body = open(file_name, 'rb')
        except OSError:
            self.send_error(404)
            return None
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        # Always asked again: a new build must reach the service worker.
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return body


class ConnectionState:
    """An open connection: waiting for its request, being answered, or dropped for a newcomer."""

    def __init__(self, request):
        self.request = request
        self.answering = False
        self.dropped = False


class GameServer(http.server.ThreadingHTTPServer):
    """One thread per connection, at most max_connections of them, on an IPv4 or IPv6 address."""

    # Room for a burst of connections (a page asks for its files at once) while they are taken in.
    request_queue_size = 64

    def __init__(self, address, family, handler, max_connections):
        self.address_family = family
        self.max_connections = max_connections
        self.lock = threading.Lock()
        self.connections = {}  # by request socket, the oldest first
        super().__init__(address, handler)

    def server_bind(self):
        # `::` takes IPv4 clients too, whatever the system's default.
        if self.address_family == socket.AF_INET6:
            self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        super().server_bind()

    def get_request(self):
        try:
            return super().get_request()
        except OSError as error:
            # Out of open files, the waiting connection stays queued and the socket stays readable:
            # wait for files to close instead of asking again at once.
            if error.errno in (errno.EMFILE, errno.ENFILE):
                time.sleep(0.1)
            raise

    def verify_request(self, request, client_address):
        with self.lock:
            # Sockets already dropped count until their thread closes them, up to a second bound.
            if len(self.connections) >= 2 * self.max_connections:
                return False
            live = [state for state in self.connections.values() if not state.dropped]
            if len(live) >= self.max_connections:
                waiting = next((state for state in live if not state.answering), None)
                if waiting is None:
                    return False
                waiting.dropped = True
                try:
                    waiting.request.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
            self.connections[request] = ConnectionState(request)
            return True

    def state_of(self, request):
        with self.lock:
            return self.connections[request]

    def start_answer(self, request):
        """Whether the request, now read, is answered: not when its connection was dropped meanwhile."""
        with self.lock:
            state = self.connections[request]
            state.answering = not state.dropped
            return state.answering

    def shutdown_request(self, request):
        # Its place is free before the client sees the end, so that the client's next connection has it.
        with self.lock:
            self.connections.pop(request, None)
        super().shutdown_request(request)


def port_number(text):
    value = int(text)
    if not 0 <= value <= 65535:
        raise ValueError(text)
    return value


def connection_count(text):
    value = int(text)
    if value < 1:
        raise ValueError(text)
    return value


def seconds(text):
    value = float(text)
    if not (value > 0 and math.isfinite(value)):
        raise ValueError(text)
    return value


def main():
    parser = argparse.ArgumentParser(description='Serves the game of a web build.')
    parser.add_argument('--bind', default='127.0.0.1', help='an IPv4 or IPv6 address or a host name')
    parser.add_argument('--port', type=port_number, default=8000)
    parser.add_argument('--timeout', type=seconds, default=10.0,
                        help='seconds a request has to arrive whole (default 10)')
    parser.add_argument('--max-connections', type=connection_count, default=64,
                        help='connections open at once (default 64)')
    parser.add_argument('directory')
    arguments = parser.parse_args()
    directory = os.path.abspath(arguments.directory)
    try:
        with open(os.path.join(directory, 'offline_files.txt'), encoding='utf-8') as listing:
            served = {line.strip() for line in listing if line.strip()} | {'service_worker.js'}
    except OSError as error:
        sys.exit(f'serve.py: {directory} is not a web build ({error}); make web builds one')
    handler = functools.partial(GameFiles, served=served, timeout=arguments.timeout, directory=directory)
    try:
        family, _, _, _, address = socket.getaddrinfo(arguments.bind, arguments.port, type=socket.SOCK_STREAM,
                                                      flags=socket.AI_PASSIVE)[0]
        server = GameServer(address, family, handler, arguments.max_connections)
    except OSError as error:
        print(f'serve.py: cannot serve on {arguments.bind} port {arguments.port}: {error.strerror or error}',
              file=sys.stderr)
        sys.exit(2)
    with server:
        host, port = server.socket.getsockname()[:2]
        url_host = f'[{host}]' if ':' in host else host
        print(f'Serving Tarvel 2 on {host} port {port} (http://{url_host}:{port}/)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
