// What the page's tests share: the built page served from this machine (a small static server in
// the test's own process), Debian's Chromium started headless with the autoplay policy of a player's
// browser, and the page's console kept.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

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
// `more` ({"/tests/replays/": folder}) under its own; every other path is not found.
export async function serve(root, {prefix = '/', more = {}} = {}) {
  const folders = [[prefix, root], ...Object.entries(more)].sort((a, b) => b[0].length - a[0].length);
  const requests = [];
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(pathname);
    const place = folders.find(([under]) => pathname.startsWith(under));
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
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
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

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

// Headless Chromium as a player's would be: audio only after a gesture. Its software WebGL stands
// in for a GPU.
export async function launch({userDataDir, dumpio = false} = {}) {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir,
    dumpio,
    args: [
      '--no-sandbox',
      '--autoplay-policy=document-user-activation-required',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--no-first-run',
      '--disable-dev-shm-usage',
    ],
  });
}

// A page whose console lines and errors are kept: messages[] of {type, text}, errors[] of texts.
export async function openPage(browser, {viewport = {width: 960, height: 720}} = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const messages = [];
  const errors = [];
  page.on('console', (message) => {
    messages.push({type: message.type(), text: message.text()});
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error && error.message)));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  return {page, messages, errors};
}

// Waits until the game's canvas shows something (the title after the download), at most `seconds`.
export async function waitForGame(page, seconds = 120) {
  await page.waitForFunction(() => document.getElementById('loading').hidden, {timeout: seconds * 1000});
}

// The canvas's pixels as the player sees them: a screenshot of the page, decoded in the page.
export async function canvasPixels(page) {
  const shot = await page.screenshot({encoding: 'base64', type: 'png'});
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    return {width: image.width, height: image.height, data: Array.from(data)};
  }, shot);
}

export const buildFolder = process.env.VOLUKIRA_WEB_BUILD || path.resolve(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), '../../build-web');
export const sourceFolder = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
