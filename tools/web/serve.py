#!/usr/bin/env python3
"""Serves the web version (build/web/site) on a local port and prints its address.

Files with a .gz twin go out compressed to browsers that accept gzip, so the first
load is the compressed size. --port 0 picks a free port; --print-port-file writes it.
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream'}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path.split('?', 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        gz = path + '.gz'
        accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
        if accepts and os.path.isfile(gz) and os.path.realpath(gz).startswith(os.path.realpath(self.directory)):
            f = open(gz, 'rb')
            self.send_response(200)
            self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            return f
        return super().send_head()

    def log_message(self, fmt, *args):
        if os.environ.get('FENLOW_SERVE_LOG'):
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--dir', default='build/web/site')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--host', default='127.0.0.1')
    ap.add_argument('--print-port-file')
    a = ap.parse_args()
    Handler.extensions_map.update(TYPES)
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.dir))
    port = server.server_address[1]
    if a.print_port_file:
        with open(a.print_port_file, 'w') as f:
            f.write(str(port))
    print(f'Fenlow for the browser: http://{a.host}:{port}/  (Ctrl+C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
