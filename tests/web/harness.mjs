// What the page's tests share: the built page served from this machine (a small static server in
// the test's own process), Debian's Chromium started headless with the autoplay policy of a player's
// browser, and the page's console kept.
import assert from 'node:assert/strict';
import path from 'node:path';
import {before, after} from 'node:test';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {serve} from '../../scripts/serve-web.mjs';

export {serve};

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

// Headless Chromium as a player's would be: audio only after a gesture. Its software WebGL stands
// in for a GPU.
export async function launch({userDataDir, dumpio = false, args = []} = {}) {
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
      ...args,
    ],
  });
}

// A new tab. When a page closed just before had a worker (the page's service worker), Chromium may
// answer a command sent to the worker's session, gone with it, as a command of the browser's own
// with the same number: the tab asked for meanwhile is refused "Session with given id not found".
// It is asked for again then.
export async function newPage(browser) {
  try {
    return await browser.newPage();
  } catch (error) {
    if (!/Session with given id not found/.test(error.message)) throw error;
    return browser.newPage();
  }
}

// A page whose console lines and errors are kept: messages[] of {type, text}, errors[] of texts.
export async function openPage(browser, {viewport = {width: 960, height: 720}} = {}) {
  const page = await newPage(browser);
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

// Waits until `check()` gives a value that is not false, null or undefined (and not 0), asking
// every `every` milliseconds for at most `seconds`; returns that value. Else fails, saying `what` was
// awaited.
export async function waitUntil(what, check, {seconds = 30, every = 100} = {}) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(every);
  }
}

// Waits until the game has started (its files downloaded), at most `seconds`.
export async function waitForGame(page, seconds = 120) {
  await waitUntil('the game started', () => peek(page, "document.getElementById('loading').hidden"), {seconds, every: 200});
}

// The page's pixels, once `shows(pixels)` says they show what is awaited (`what`); at most `seconds`.
// In play (`inPlay`), each picture is taken with the game standing still for it (pictureInPlay).
export async function waitForPicture(page, what, shows, seconds = 30, {inPlay = false} = {}) {
  return waitUntil(what, async () => {
    const pixels = inPlay ? (await pictureInPlay(page)).pixels : await canvasPixels(page);
    return shows(pixels) ? pixels : null;
  }, {seconds, every: 50});
}

// The title's picture, once drawn (thousands of colours; a plain screen has a few).
export const titleShown = (pixels) => colourCount(pixels) > 2000;
export const waitForTitle = (page) => waitForPicture(page, 'the title\'s picture', titleShown, 60);

// The game's frame count: 0 on the screens before play, then one more a frame of play (-1 before
// its window is open).
export const frameCount = (page) => peek(page, 'Module._volukira_frame_count()');

// Waits until the game has run `frames` frames of play more than `since` (default: from now).
export async function waitForFrames(page, frames, since = null, seconds = 60) {
  const from = since ?? (await frameCount(page));
  return waitUntil(`${frames} frames of play`, async () => {
    const now = await frameCount(page);
    return now >= from + frames ? now : null;
  }, {seconds, every: 20});
}

// The start overlay taken away by the player's first key (or tap, or click: `press`).
export async function liftTheOverlay(page, press = () => page.keyboard.press('Enter')) {
  await press();
  await waitUntil('the start overlay taken away', () => peek(page, "document.getElementById('start').hidden"));
}

// From the screens before play to play: `press` (a key, a tap, a pad's button: what the player uses)
// goes on from the title, then from the instructions, which take it only after half a second; it is
// pressed again until play has begun. Resolves with the frame count once play runs.
export async function goOnToPlay(page, press, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    await press();
    const begun = await waitUntil('a frame of play', () => frameCount(page).then((count) => count > 0 && count),
      {seconds: 0.6, every: 20}).catch(() => 0);
    if (begun) return begun;
    if (Date.now() > deadline) throw new Error(`play did not begin within ${seconds} s`);
  }
}

// Waits until the angel is seen leaping to the right: `rise` field pixels above where it `stood` and
// `right` to its right, in a picture taken within `frames` frames of play from `since`. The place
// it was seen at. Each picture is taken with the game standing still for it (pictureInPlay).
export async function waitForLeap(page, stood, {since, frames = 240, rise = 20, right = 10} = {}) {
  for (;;) {
    const {pixels, frame} = await pictureInPlay(page);
    const unit = fieldOf(pixels).size / 640;
    const seen = angelPlace(pixels);
    if (seen && stood.y - seen.y > rise * unit && seen.x - stood.x > right * unit) return seen;
    if (frame > since + frames) {
      const place = seen ? `(${seen.x.toFixed(0)}, ${seen.y.toFixed(0)})` : 'nowhere';
      throw new Error(`no leap to the right within ${frames} frames: the angel stood at (${stood.x.toFixed(0)}, ` +
        `${stood.y.toFixed(0)}), was seen at ${place} at frame ${frame - since}`);
    }
  }
}

// The options screen over the field: its bands across the top and the bottom, in their dark blue.
export function optionsShown(pixels) {
  const field = fieldOf(pixels);
  const band = [30, 40, 90];
  const near = ([r, g, b]) => Math.abs(r - band[0]) + Math.abs(g - band[1]) + Math.abs(b - band[2]) <= 12;
  const at = (x, y) => field.at(Math.floor(field.size * x / 640), Math.floor(field.size * y / 640));
  return [[6, 8], [6, 60], [320, 4], [6, 584], [6, 632], [320, 636]].every(([x, y]) => near(at(x, y)));
}

// The server of the built page and a browser, shared by a file's tests: started before the first
// (a hook of the file's own awaits shared.ready(): node runs a file's hooks side by side), closed
// after the last. {server, browser} are filled in by then.
export function sharedBrowser({serving = {}, launching = {}} = {}) {
  let starting = null;
  const shared = {
    server: null,
    browser: null,
    ready() {
      starting ??= (async () => {
        shared.server = await serve(buildFolder, serving);
        shared.browser = await launch(launching);
        return shared;
      })();
      return starting;
    },
  };
  before(() => shared.ready());
  after(async () => {
    await starting?.catch(() => {});
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// A page of the game at `address` in a view of `viewport`, its files downloaded, given to `use(page,
// tab)`; its console must have had no error by the end. The page is closed after.
export async function withGamePage(shared, {viewport, address = 'index.html'}, use) {
  await shared.ready();
  const tab = await openPage(shared.browser, {viewport});
  try {
    await tab.page.goto(shared.server.url(address));
    await waitForGame(tab.page);
    const result = await use(tab.page, tab);
    assert.deepEqual(tab.errors, [], 'the console had no error');
    return result;
  } finally {
    await tab.page.close();
  }
}

// A PNG's pixels, {width, height, data: RGBA bytes}: 8 bits a channel, RGB or RGBA, not interlaced
// (what Chromium's screenshots are).
export function decodePng(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const compressed = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('a PNG of a kind not read here');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += length + 12;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = above[x];
      const c = x >= channels ? above[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (line[x] + add) & 0xff;
    }
  }
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0, j = 0; i < width * height; ++i, j += channels) {
    data[i * 4] = rows[j];
    data[i * 4 + 1] = rows[j + 1];
    data[i * 4 + 2] = rows[j + 2];
    data[i * 4 + 3] = channels === 4 ? rows[j + 3] : 255;
  }
  return {width, height, data};
}

// The page as the player sees it: a screenshot's pixels. (A hidden page is taken the slow way:
// the fast one waits minutes for a frame a hidden page does not make.)
export async function canvasPixels(page) {
  const hidden = (await peek(page, 'document.visibilityState')) === 'hidden';
  const session = await page.createCDPSession();
  try {
    const {data} = await session.send('Page.captureScreenshot', {format: 'png', ...(hidden ? {} : {optimizeForSpeed: true})});
    return decodePng(Buffer.from(data, 'base64'));
  } finally {
    await session.detach();
  }
}

// The page's picture in play, at a moment the game stands still for it: the page's script is paused
// (as DevTools' debugger pauses it) while the picture is taken, and the game's frame count read.
// {pixels, frame}. A picture of a page whose game is running can take tens of seconds on a busy
// machine, while the game plays on; paused, it shows the frame the game stood at. Only in play,
// where the game's script runs every frame: a page asleep on a screen pauses only once woken.
export async function pictureInPlay(page, seconds = 30) {
  const session = await page.createCDPSession();
  let paused = false;
  try {
    await session.send('Debugger.enable');
    const stopped = new Promise((resolve) => session.once('Debugger.paused', resolve));
    await session.send('Debugger.pause');
    let timer;
    await Promise.race([stopped, new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`the page's script did not pause within ${seconds} s`)), seconds * 1000);
    })]).finally(() => clearTimeout(timer));
    paused = true;
    const {result} = await session.send('Runtime.evaluate', {expression: 'Module._volukira_frame_count()', returnByValue: true});
    const {data} = await session.send('Page.captureScreenshot', {format: 'png'});
    return {pixels: decodePng(Buffer.from(data, 'base64')), frame: result.value};
  } finally {
    if (paused) await session.send('Debugger.resume').catch(() => {});
    await session.send('Debugger.disable').catch(() => {});
    await session.detach().catch(() => {});
  }
}

// The value of an expression in the page, asked without the user gesture puppeteer's evaluate
// brings (which would let the page start its sound as if the player had pressed a key).
export async function peek(page, expression) {
  const session = await page.createCDPSession();
  try {
    const {result, exceptionDetails} = await session.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  } finally {
    await session.detach();
  }
}

export const buildFolder = process.env.VOLUKIRA_WEB_BUILD || path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build-web');
export const sourceFolder = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// Only to hold a key or a finger down a moment, or between the looks of a bounded wait.
export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The screenshot's pixels within the 640 × 640 field, which the page shows centred and as large as
// fits: {size, at(x, y) -> [r, g, b]} in the screenshot's pixels.
export function fieldOf(pixels) {
  const size = Math.min(pixels.width, pixels.height);
  const left = Math.floor((pixels.width - size) / 2);
  const top = Math.floor((pixels.height - size) / 2);
  return {
    size,
    left,
    top,
    at(x, y) {
      const i = ((top + y) * pixels.width + left + x) * 4;
      return [pixels.data[i], pixels.data[i + 1], pixels.data[i + 2]];
    },
  };
}

// How many colours the field shows (a plain screen has a few, the title's picture thousands).
export function colourCount(pixels) {
  const field = fieldOf(pixels);
  const seen = new Set();
  for (let y = 0; y < field.size; y += 2) {
    for (let x = 0; x < field.size; x += 2) seen.add(field.at(x, y).join());
  }
  return seen.size;
}

// Where the angel is: the middle of the pixels of its hair's brown, which little else in the sky
// has (the bars of the counts at the bottom are left out): the brown pixels' median, then the middle
// of those near it, so that a stray pixel of a soul's flame does not move it. null where none shows.
// Scaled smoothly, the brown blends a little with its neighbours.
export function angelPlace(pixels) {
  const hair = [0xa6, 0x5c, 0x2a];
  const field = fieldOf(pixels);
  const found = [];
  for (let row = 0; row < Math.floor(field.size * 0.85); ++row) {
    for (let column = 0; column < field.size; ++column) {
      const [r, g, b] = field.at(column, row);
      if (Math.abs(r - hair[0]) + Math.abs(g - hair[1]) + Math.abs(b - hair[2]) <= 30) found.push([column, row]);
    }
  }
  if (found.length < 4) return null;
  const middle = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const mx = middle(found.map(([x]) => x));
  const my = middle(found.map(([, y]) => y));
  const reach = field.size * 0.06;  // about the angel's size
  const near = found.filter(([x, y]) => Math.abs(x - mx) <= reach && Math.abs(y - my) <= reach);
  return {
    x: near.reduce((sum, [x]) => sum + x, 0) / near.length,
    y: near.reduce((sum, [, y]) => sum + y, 0) / near.length,
    count: near.length,
  };
}

// The field's mean brightness, 0 to 255.
export function brightness(pixels) {
  const field = fieldOf(pixels);
  let sum = 0;
  let count = 0;
  for (let y = 0; y < field.size; y += 4) {
    for (let x = 0; x < field.size; x += 4) {
      const [r, g, b] = field.at(x, y);
      sum += (r + g + b) / 3;
      ++count;
    }
  }
  return sum / count;
}

// The fraction of the field's sampled pixels that differ between two screenshots.
export function changed(a, b) {
  const first = fieldOf(a);
  const second = fieldOf(b);
  let differing = 0;
  let count = 0;
  for (let y = 0; y < first.size; y += 4) {
    for (let x = 0; x < first.size; x += 4) {
      if (first.at(x, y).join() !== second.at(x, y).join()) ++differing;
      ++count;
    }
  }
  return differing / count;
}
