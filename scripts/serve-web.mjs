#!/usr/bin/env node
// A static web server for the browser build, on this machine only (127.0.0.1): make serve-web, and
// the page's tests (tests/web/harness.mjs), which start it in their own process.
//   node scripts/serve-web.mjs FOLDER [PORT]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.vkr': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` under the address's `prefix` (a host's sub-folder, "/" for its top), and each of
// `more` ({"/tests/replays/": folder}) under its own; every other path is not found. `replaced`
// ({path: text}, which the test may change) answers a path with a text of its own; a path in
// `refused` is not found, as on a host where that file is missing; a path in `held` ({path: promise})
// is answered only once its promise has settled, as over a slow network.
export async function serve(root, {prefix = '/', more = {}, replaced = {}, refused = [], held = {}, port = 0} = {}) {
  const folders = [[prefix, root], ...Object.entries(more)].sort((a, b) => b[0].length - a[0].length);
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(pathname);
    if (pathname in held) await held[pathname].catch(() => {});
    if (pathname in replaced) {
      response.writeHead(200, {'content-type': types[path.extname(pathname)], 'cache-control': 'no-cache'});
      response.end(replaced[pathname]);
      return;
    }
    const place = refused.includes(pathname) ? null : folders.find(([under]) => pathname.startsWith(under));
    let file = null;
    if (place) {
      const relative = pathname.slice(place[0].length) || 'index.html';
      const resolved = path.resolve(place[1], relative);
      if (resolved.startsWith(path.resolve(place[1]) + path.sep) && fs.existsSync(resolved) && fs.statSync(resolved).isFile()) {
        file = resolved;
      }
    }
    if (!file) {
      response.writeHead(404, {'content-type': 'text/plain'});
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'content-type': types[path.extname(file)] || 'application/octet-stream',
      'content-length': fs.statSync(file).size,
      'cache-control': 'no-cache',
    });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: (relative = '') => origin + prefix + relative,
    requests,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build-web';
  const server = await serve(path.resolve(folder), {port: Number(process.argv[3] || 8640)});
  console.log(`VOLUKIRA! in the browser: ${server.url('')} (Ctrl+C stops)`);
}
