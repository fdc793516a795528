"""Serves the web build's game files and nothing else of the build directory.

    python3 web/serve.py [--bind ADDRESS] [--port PORT] BUILD_DIR

The files are the ones the build lists in offline_files.txt (the service worker's list)
and the service worker itself; each goes out as its brotli or gzip copy when the browser
takes that encoding, with its own type. Anything else is 404.
"""
import argparse
import functools
import http.server
import os
import sys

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


class GameFiles(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, served, **kwargs):
        self.served = served
        super().__init__(*args, **kwargs)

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


def main():
    parser = argparse.ArgumentParser(description='Serves the game of a web build.')
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('directory')
    arguments = parser.parse_args()
    directory = os.path.abspath(arguments.directory)
    try:
        with open(os.path.join(directory, 'offline_files.txt'), encoding='utf-8') as listing:
            served = {line.strip() for line in listing if line.strip()} | {'service_worker.js'}
    except OSError as error:
        sys.exit(f'serve.py: {directory} is not a web build ({error}); make web builds one')
    handler = functools.partial(GameFiles, served=served, directory=directory)
    with http.server.ThreadingHTTPServer((arguments.bind, arguments.port), handler) as server:
        host, port = server.socket.getsockname()[:2]
        print(f'Serving Tarvel 2 on {host} port {port} (http://{host}:{port}/)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
