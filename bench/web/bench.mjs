// The game's page against a minimal SDL program's page built the same way, in the same headless
// Chromium, alternating, each figure the median of the runs:
//   first frame   from the navigation to the first picture drawn on the canvas
//   CPU in play   the processor time of all the browser's processes over 5 s of play (the game in
//                 play after its two screens; the minimal program drawing), as a share of one core
//   download      the bytes the page loads, gzipped as a web server would send them
//   peak memory   the WebAssembly memory and the JavaScript heap, at their largest
// and the game's frames shown a second in play, by its own clock (60 whatever the display's rate).
// Usage: node bench.mjs BUILD_WEB [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {serve, launch, peek, sleep} from '../../tests/web/harness.mjs';

const build = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 5);
const playSeconds = 5;

// Marks the first drawing on a WebGL canvas, in the page's clock (0 = the navigation).
const markFirstFrame = `
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (context && !context.__marked && /webgl/.test(args[0])) {
      context.__marked = true;
      // The game draws each frame into its back buffer and then shows it on the canvas, binding
      // the canvas's own framebuffer once a frame.
      window.__shown = 0;
      const bind = context.bindFramebuffer.bind(context);
      context.bindFramebuffer = (target, framebuffer) => {
        if (framebuffer === null) window.__shown += 1;
        return bind(target, framebuffer);
      };
      for (const name of ['clear', 'drawArrays', 'drawElements']) {
        const original = context[name].bind(context);
        context[name] = (...drawn) => {
          if (window.__firstFrame === undefined) window.__firstFrame = performance.now();
          return original(...drawn);
        };
      }
    }
    return context;
  };`;

const gzipped = new Map();
function gzippedSize(file) {
  if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), {level: 6}).length);
  return gzipped.get(file);
}

async function processTime(session) {
  const {processInfo} = await session.send('SystemInfo.getProcessInfo');
  return processInfo.reduce((sum, process) => sum + process.cpuTime, 0);
}

async function measure(browser, server, {page: address, play}) {
  const page = await browser.newPage();
  await page.setViewport({width: 960, height: 720});
  await page.evaluateOnNewDocument(markFirstFrame);
  const served = server.requests.length;
  await page.goto(server.url(address));
  const deadline = Date.now() + 120000;
  while ((await peek(page, 'window.__firstFrame')) === undefined) {
    if (Date.now() > deadline) throw new Error(`${address}: no frame within 2 minutes`);
    await sleep(50);
  }
  const firstFrame = await peek(page, 'window.__firstFrame');
  const peak = {wasm: 0, heap: 0};
  const cdp = await page.createCDPSession();
  const sample = async () => {
    const {usedSize} = await cdp.send('Runtime.getHeapUsage');
    peak.heap = Math.max(peak.heap, usedSize);
    peak.wasm = Math.max(peak.wasm, await peek(page, 'typeof wasmMemory === "object" ? wasmMemory.buffer.byteLength : 0'));
  };
  if (play) await play(page);
  const browserSession = await browser.target().createCDPSession();
  const cpuBefore = await processTime(browserSession);
  const shownBefore = await peek(page, 'window.__shown');
  const before = performance.now();
  for (let i = 0; i < playSeconds * 4; ++i) {
    await sample();
    await sleep(250);
  }
  const cpu = (await processTime(browserSession)) - cpuBefore;
  const shown = (await peek(page, 'window.__shown')) - shownBefore;
  const elapsed = (performance.now() - before) / 1000;
  const download = server.requests.slice(served).reduce((sum, request) => {
    const file = path.join(build, request.slice(1) || 'index.html');
    return fs.existsSync(file) && fs.statSync(file).isFile() ? sum + gzippedSize(file) : sum;
  }, 0);
  await browserSession.detach();
  await page.close();
  return {firstFrame, cpu: cpu / elapsed, frames: shown / elapsed, download, wasm: peak.wasm, heap: peak.heap};
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const pages = {
  game: {
    page: 'index.html',
    async play(page) {
      await page.keyboard.press('Enter');
      await sleep(800);
      await page.keyboard.press('Enter');
      await sleep(1000);
    },
  },
  minimal: {page: 'bench/web/minimal.html'},
};

const server = await serve(build);
const browser = await launch();
const results = {game: [], minimal: []};
try {
  for (let run = 0; run < runs; ++run) {
    for (const name of run % 2 ? ['minimal', 'game'] : ['game', 'minimal']) {
      results[name].push(await measure(browser, server, pages[name]));
    }
  }
} finally {
  await browser.close();
  await server.close();
}

const rows = [
  ['first frame', 'firstFrame', (v) => `${v.toFixed(0)} ms`],
  ['CPU in play', 'cpu', (v) => `${(v * 100).toFixed(1)} % of a core`],
  ['download (gzipped)', 'download', (v) => `${(v / 1e6).toFixed(2)} MB`],
  ['peak WebAssembly memory', 'wasm', (v) => `${(v / 1048576).toFixed(1)} MiB`],
  ['peak JavaScript heap', 'heap', (v) => `${(v / 1048576).toFixed(1)} MiB`],
];
console.log(`The browser build against a minimal SDL program, headless Chromium, median of ${runs} runs each`);
console.log(`${'measure'.padEnd(26)}${'game'.padStart(22)}${'minimal'.padStart(22)}${'ratio'.padStart(10)}`);
console.log(`the game's frames shown in play: ${median(results.game.map((result) => result.frames)).toFixed(1)} a second`);
for (const [label, key, show] of rows) {
  const game = median(results.game.map((result) => result[key]));
  const minimal = median(results.minimal.map((result) => result[key]));
  console.log(`${label.padEnd(26)}${show(game).padStart(22)}${show(minimal).padStart(22)}${(game / minimal).toFixed(2).padStart(10)}`);
}
