#!/usr/bin/env python3
"""`make serve`'s server (web/serve.py) on a small build of its own: the files it gives and
refuses, and that connections left idle or fed a byte at a time neither keep it from answering
nor make it spin, on IPv4 and IPv6 addresses."""
import http.client
import os
import re
import resource
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVE = os.path.join(ROOT, 'web', 'serve.py')
HALF_REQUEST = b'GET / HTTP/1.1\r\n'
# Larger than what the loopback's buffers take, so that its answer waits on a client that does not read.
WASM = bytes(range(256)) * (8 * 4096)
BUILD = {
    'offline_files.txt': b'index.html\ngame.js\ngame.wasm\ngame.data\nmanifest.webmanifest\nicons/tarvel2-512.png\n',
    'index.html': b'<p>page</p>',
    'index.html.gz': b'page, gzip',
    'game.js': b'the program',
    'game.js.br': b'js, brotli',
    'game.wasm': WASM,
    'game.wasm.br': b'wasm, brotli',
    'game.wasm.gz': b'wasm, gzip',
    'manifest.webmanifest': b'{}',
    'icons/tarvel2-512.png': b'the icon',
    'service_worker.js': b'worker',
    'CMakeCache.txt': b'not for the browser',
    'CMakeFiles/rules': b'not for the browser',
}


def reachable_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as probe:
            probe.bind(('::1', 0))
        return True
    except OSError:
        return False


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = tempfile.mkdtemp(prefix='tarvel2-serve-')
        for name, content in BUILD.items():
            os.makedirs(os.path.dirname(os.path.join(cls.build, name)), exist_ok=True)
            with open(os.path.join(cls.build, name), 'wb') as file:
                file.write(content)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.build)

    def serve(self, *arguments, bind='127.0.0.1', open_files=None):
        """Starts the server on a free port; returns its process, the address it says it serves and the port."""
        limit = None if open_files is None else lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (open_files,) * 2)
        server = subprocess.Popen([sys.executable, SERVE, '--bind', bind, '--port', '0', *arguments, self.build],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=limit)
        self.addCleanup(server.wait)
        self.addCleanup(server.kill)
        self.addCleanup(server.stdout.close)
        line = server.stdout.readline().decode()
        match = re.match(r'Serving Tarvel 2 on (\S+) port (\d+) ', line)
        self.assertTrue(match, f'the server said {line!r}')
        return server, match[1], int(match[2])

    def get(self, port, path='/', headers=None, host='127.0.0.1'):
        connection = http.client.HTTPConnection(host, port, timeout=20)
        try:
            connection.request('GET', path, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.headers, response.read()
        finally:
            connection.close()

    def hold(self, port, count, first_bytes=HALF_REQUEST):
        """Opens connections that send the first bytes of a request and then nothing."""
        held = []
        for _ in range(count):
            connection = socket.create_connection(('127.0.0.1', port), timeout=10)
            self.addCleanup(connection.close)
            connection.sendall(first_bytes)
            held.append(connection)
        return held

    def closed_by_server(self, connection, within):
        readable, _, _ = select.select([connection], [], [], within)
        if not readable:
            return False
        try:
            return connection.recv(4096) == b''
        except ConnectionResetError:
            return True

    def busy(self, server, seconds=1.5):
        """The share of one core the server's process uses over a while."""
        def cpu():
            with open(f'/proc/{server.pid}/stat') as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

        start_cpu, start = cpu(), time.monotonic()
        time.sleep(seconds)
        return (cpu() - start_cpu) / (time.monotonic() - start)

    def test_serves_the_listed_files_as_the_browser_accepts_them_and_nothing_else(self):
        _, _, port = self.serve()
        js, html, wasm = 'text/javascript; charset=utf-8', 'text/html; charset=utf-8', 'application/wasm'
        cases = [
            # path                     Accept-Encoding       encoding type                         body
            ('/game.wasm',             'gzip, deflate, br',  'br',    wasm,                        b'wasm, brotli'),
            ('/game.wasm',             'gzip',               'gzip',  wasm,                        b'wasm, gzip'),
            ('/game.wasm',             'br;q=0, gzip;q=0.5', 'gzip',  wasm,                        b'wasm, gzip'),
            ('/game.wasm',             '',                   None,    wasm,                        WASM),
            ('/game.js',               'br',                 'br',    js,                          b'js, brotli'),
            ('/',                      'gzip',               'gzip',  html,                        b'page, gzip'),
            ('/index.html',            'br',                 None,    html,                        b'<p>page</p>'),
            ('/manifest.webmanifest',  '',                   None,    'application/manifest+json', b'{}'),
            ('/icons/tarvel2-512.png', 'br',                 None,    'image/png',                 b'the icon'),
            ('/service_worker.js?v=1', '',                   None,    js,                          b'worker'),
        ]
        for path, accept, encoding, content_type, body in cases:
            with self.subTest(path=path, accept=accept):
                status, headers, received = self.get(port, path, {'Accept-Encoding': accept})
                self.assertEqual(status, 200)
                self.assertEqual(headers['Content-Encoding'], encoding)
                self.assertEqual(headers['Content-Type'], content_type)
                self.assertEqual(received, body)
        refused = ['/CMakeCache.txt', '/offline_files.txt', '/game.wasm.br', '/CMakeFiles/', '/CMakeFiles/rules',
                   '/../web/serve.py', '/icons/../CMakeCache.txt', '/icons/', '/game.data']
        for path in refused:
            with self.subTest(path=path):
                self.assertEqual(self.get(port, path)[0], 404)

    def test_drops_a_request_that_does_not_arrive_whole_in_time(self):
        _, _, port = self.serve('--timeout', '1')

        def half_request(connection):
            return self.closed_by_server(connection, 8)

        def a_byte_at_a_time(connection):
            # Each byte well within the timeout: only a bound on the whole request ends it.
            for _ in range(40):
                try:
                    connection.sendall(b'a')
                except (BrokenPipeError, ConnectionResetError):
                    return True
                if self.closed_by_server(connection, 0.2):
                    return True
            return False

        for feed in (half_request, a_byte_at_a_time):
            with self.subTest(feed.__name__):
                connection, = self.hold(port, 1, HALF_REQUEST + b'X-Slow: ')
                self.assertTrue(feed(connection), 'the connection is still open')
        self.assertEqual(self.get(port)[0], 200)

    def test_answers_and_stays_idle_while_idle_connections_fill_its_bound(self):
        # Far more connections than the server may keep, and than its open files allow.
        server, _, port = self.serve('--max-connections', '8', '--timeout', '60', open_files=64)
        held = self.hold(port, 100)
        self.assertLess(self.busy(server), 0.2)
        self.assertLess(len(os.listdir(f'/proc/{server.pid}/fd')), 32)
        self.assertEqual(self.get(port)[0], 200)
        # The newest of those left waiting keep their place until the timeout.
        self.assertFalse(self.closed_by_server(held[-1], 0))

    def test_closes_a_newcomer_at_once_when_every_connection_is_being_answered(self):
        _, _, port = self.serve('--max-connections', '1', '--timeout', '60')
        reader = socket.socket()
        self.addCleanup(reader.close)
        reader.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        reader.settimeout(20)
        reader.connect(('127.0.0.1', port))
        reader.sendall(b'GET /game.wasm HTTP/1.0\r\n\r\n')
        answer = reader.recv(4096)
        self.assertTrue(answer.startswith(b'HTTP/1.0 200 '), answer)

        newcomer, = self.hold(port, 1, b'GET / HTTP/1.0\r\n\r\n')
        self.assertTrue(self.closed_by_server(newcomer, 10), 'the newcomer is kept waiting')

        while chunk := reader.recv(1 << 16):
            answer += chunk
        self.assertEqual(answer.partition(b'\r\n\r\n')[2], WASM)
        self.assertEqual(self.get(port)[0], 200)

    def test_waits_instead_of_spinning_when_out_of_open_files(self):
        # A bound above what the open files allow: accepting fails until some close.
        server, _, port = self.serve('--max-connections', '64', '--timeout', '60', open_files=32)
        waiting = []
        for _ in range(48):
            connection = socket.socket()
            self.addCleanup(connection.close)
            connection.setblocking(False)
            connection.connect_ex(('127.0.0.1', port))
            waiting.append(connection)
        self.assertLess(self.busy(server), 0.2)
        for connection in waiting:
            connection.close()
        self.assertEqual(self.get(port)[0], 200)

    def test_serves_on_ipv4_and_ipv6_addresses_and_host_names(self):
        cases = [
            # --bind       reached at (None: the address the server names)
            ('127.0.0.1',  ['127.0.0.1']),
            ('0.0.0.0',    ['127.0.0.1']),
            ('localhost',  [None]),
            ('::1',        ['::1']),
            ('::',         ['::1', '127.0.0.1']),
        ]
        ipv6 = reachable_ipv6_loopback()
        for bind, hosts in cases:
            with self.subTest(bind=bind):
                if ':' in bind and not ipv6:
                    if os.environ.get('CI'):
                        self.fail('this machine has no IPv6 loopback')
                    self.skipTest('this machine has no IPv6 loopback')
                _, named, port = self.serve(bind=bind)
                for host in hosts:
                    self.assertEqual(self.get(port, host=host or named)[0], 200, host)

    def test_an_address_it_cannot_serve_on_is_said_with_status_2(self):
        taken = socket.create_server(('127.0.0.1', 0))
        self.addCleanup(taken.close)
        cases = [
            # --bind                 --port
            ('no-such-host.invalid', '0'),
            ('192.0.2.1',            '0'),  # an address of no machine here
            ('127.0.0.1',            str(taken.getsockname()[1])),
        ]
        for bind, port in cases:
            with self.subTest(bind=bind, port=port):
                result = subprocess.run([sys.executable, SERVE, '--bind', bind, '--port', port, self.build],
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 2)
                self.assertIn(f'cannot serve on {bind} port {port}', result.stderr)
                self.assertNotIn('Traceback', result.stderr)


if __name__ == '__main__':
    unittest.main()
