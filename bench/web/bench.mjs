// The browser build against a minimal SDL program built the same way (bench/web/minimal.c), in one
// headless Chromium with a player's autoplay policy: the time from navigation to the first frame,
// the CPU while playing, the download gzipped and the page's memory at its peak. Runs alternate
// between the two pages, each in a fresh browser context (no cache, no service worker kept from
// the run before); the figures are medians.
//   node bench/web/bench.mjs [BUILD_FOLDER] [ROUNDS]     (make bench-web; build-web and 5 rounds)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {execFileSync} from 'node:child_process';
import {serve, launch, sleep} from '../../tests/web/harness.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const buildFolder = path.resolve(process.argv[2] || path.join(here, '../../build-web'));
const rounds = Number(process.argv[3] || 5);
// A view of the field's size: the game's canvas, as large as the page, is then the minimal
// program's 640 × 640, and both draw as many pixels.
const viewport = {width: 640, height: 640};
const playSeconds = 5;
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}).trim()) || 100;

// A page's first frame is the first one whose picture, read back from the canvas the moment the
// program has drawn it (before the browser shows it), has at least `colours` colours that are not
// black: the game's title picture has thousands, the minimal program's blue field one.
const programs = [
  {name: 'minimal', folder: path.join(buildFolder, 'bench/web'), colours: 1},
  {name: 'game', folder: buildFolder, colours: 500},
];

// Run in the page before its own scripts: wraps the canvas's drawing context so that, after the
// drawing calls of one turn of the page's script, the picture drawn is read back and its colours
// counted, until the first frame is seen; from then on the turns that draw are counted as frames.
function watchTheFrames(colours) {
  const bench = (window.__bench = {firstFrame: null, context: null, seen: 0, frames: 0});
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    if (context && bench.context === null) {
      bench.context = kind;
      watch(context, kind !== '2d');
    }
    return context;
  };
  function count(pixels, width, height) {
    const seen = new Set();
    for (let y = 0; y < height; y += 3) {
      for (let x = 0; x < width; x += 3) {
        const i = (y * width + x) * 4;
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] >= 24) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
    }
    return seen.size;
  }
  function coloursDrawn(context, webgl) {
    const {width, height} = webgl ? {width: context.drawingBufferWidth, height: context.drawingBufferHeight} : context.canvas;
    if (webgl) {
      if (context.getParameter(context.FRAMEBUFFER_BINDING) !== null) return 0;  // drawing off screen
      const pixels = new Uint8Array(width * height * 4);
      context.readPixels(0, 0, width, height, context.RGBA, context.UNSIGNED_BYTE, pixels);
      return count(pixels, width, height);
    }
    return count(context.getImageData(0, 0, width, height).data, width, height);
  }
  // A turn of the page's script that drew on the canvas itself (not into a texture) leaves a picture
  // for the browser to show: a frame.
  function watch(context, webgl) {
    const names = webgl ? ['clear', 'drawArrays', 'drawElements'] : ['putImageData', 'drawImage', 'fillRect'];
    let pending = false;
    let offScreen = false;
    const check = () => {
      pending = false;
      if (bench.firstFrame !== null) {
        bench.frames += 1;
        return;
      }
      bench.seen = Math.max(bench.seen, coloursDrawn(context, webgl));
      if (bench.seen >= colours) bench.firstFrame = performance.now();
    };
    if (webgl) {
      const bindFramebuffer = context.bindFramebuffer;
      context.bindFramebuffer = function (target, framebuffer) {
        if (target !== this.READ_FRAMEBUFFER) offScreen = framebuffer !== null;
        return bindFramebuffer.call(this, target, framebuffer);
      };
    }
    for (const name of names) {
      const original = context[name];
      context[name] = function (...args) {
        const result = original.apply(this, args);
        if (!pending && !offScreen) {
          pending = true;
          queueMicrotask(check);
        }
        return result;
      };
    }
  }
}

// Chromium's processes: pid -> {parent, ticks (user and system CPU), type: renderer, gpu-process,
// utility… or browser}.
function processes() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${name}/cmdline`, 'utf8'))?.[1] ?? 'browser';
      table.set(Number(name), {parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), type});
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

function browserProcesses(root) {
  const all = processes();
  const family = new Map();
  const within = (pid) => {
    for (let at = pid; at > 1; at = all.get(at)?.parent ?? 0) if (at === root) return true;
    return false;
  };
  for (const [pid, process] of all) if (within(pid)) family.set(pid, process);
  return family;
}

const cpuTicks = (family) => [...family.values()].reduce((sum, process) => sum + process.ticks, 0);

function peakResidentMb(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmHWM:'));
    return Number(line.split(/\s+/)[1]) / 1024;
  } catch {
    return 0;
  }
}

// The files a page fetched, each as its server sent it and gzipped at the highest level.
function download(folder, requests) {
  const files = new Set();
  for (const pathname of requests) {
    const file = path.resolve(folder, pathname.slice(1) || 'index.html');
    if (file.startsWith(folder + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile()) files.add(file);
  }
  const each = [...files].map((file) => {
    const bytes = fs.readFileSync(file);
    return {name: path.relative(folder, file), bytes: bytes.length, gzipped: zlib.gzipSync(bytes, {level: 9}).length};
  });
  return {each, gzipped: each.reduce((sum, file) => sum + file.gzipped, 0)};
}

// One page, from navigation to play: first frame, then Return twice (the game's title and
// instructions), then the angel sweeping and leaping while the CPU is counted.
async function measure(browser, server, program) {
  const root = browser.process().pid;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error?.message)));
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    await page.evaluateOnNewDocument(watchTheFrames, program.colours);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    // Asked without a user gesture, so that nothing but the keys below wakes the page's sound.
    const value = async (expression) => (await session.send('Runtime.evaluate', {expression, returnByValue: true})).result.value;
    // The WebAssembly memory, the JavaScript heap and the array buffers outside both (the packed
    // files, the sound): each at its peak, and their sum at its own.
    const peak = {wasm: 0, heap: 0, buffers: 0, total: 0};
    const sampleMemory = async () => {
      const wasm = await value("typeof wasmMemory === 'object' && wasmMemory ? wasmMemory.buffer.byteLength : 0");
      const heap = await session.send('Runtime.getHeapUsage');
      peak.wasm = Math.max(peak.wasm, wasm);
      peak.heap = Math.max(peak.heap, heap.usedSize);
      peak.buffers = Math.max(peak.buffers, heap.backingStorageSize ?? 0);
      peak.total = Math.max(peak.total, wasm + heap.usedSize + (heap.backingStorageSize ?? 0));
    };
    server.requests.length = 0;

    await page.goto(server.url('index.html'), {waitUntil: 'domcontentloaded'});
    const deadline = Date.now() + 120_000;
    let firstFrame = null;
    while ((firstFrame = await value('window.__bench.firstFrame')) === null) {
      if (Date.now() > deadline) {
        throw new Error(`${program.name}: no first frame within 120 s (${await value('window.__bench.seen')} colours seen; ${errors.join('; ')})`);
      }
      await sampleMemory();
      await sleep(50);
    }
    // The page's files had come by then: the last one's arrival splits the start in two.
    const fetchedAt = await value("Math.max(0, ...performance.getEntriesByType('resource').map((entry) => entry.responseEnd))");
    await sampleMemory();
    await page.keyboard.press('Enter');
    await sleep(700);  // the instructions take Return after half a second
    await page.keyboard.press('Enter');
    await sleep(1000);

    const metric = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const taskStart = await metric();
    const framesStart = await value('window.__bench.frames');
    const familyStart = browserProcesses(root);
    const started = performance.now();
    for (let sweep = 0; performance.now() - started < playSeconds * 1000; ++sweep) {
      await page.keyboard.down('Space');
      await sleep(170);
      await page.keyboard.up('Space');
      const side = sweep % 2 ? 'ArrowLeft' : 'ArrowRight';
      await page.keyboard.down(side);
      await sleep(500);
      await page.keyboard.up(side);
      await sampleMemory();
    }
    const seconds = (performance.now() - started) / 1000;
    const familyEnd = browserProcesses(root);
    const taskEnd = await metric();
    const frames = (await value('window.__bench.frames')) - framesStart;
    await sampleMemory();
    // The title and the instructions draw once and wait: frames come only from play.
    if (frames < seconds) throw new Error(`${program.name}: ${frames} frames in ${seconds.toFixed(1)} s, not in play (${errors.join('; ')})`);

    // Every renderer counts (besides the page's, those of the first blank tab and the one Chromium
    // keeps ready, which do nothing); the page's is the one of the most memory. The GPU process
    // draws every page's canvas.
    const ticks = {renderer: 0, 'gpu-process': 0, all: 0};
    let rendererPeak = 0;
    for (const [pid, process] of familyEnd) {
      const spent = process.ticks - (familyStart.get(pid)?.ticks ?? 0);
      ticks.all += spent;
      if (process.type in ticks) ticks[process.type] += spent;
      if (process.type === 'renderer') rendererPeak = Math.max(rendererPeak, peakResidentMb(pid));
    }
    const percent = (count) => (100 * count) / ticksPerSecond / seconds;
    const fetched = download(program.folder, server.requests);
    return {
      firstFrameMs: firstFrame,
      fetchedMs: fetchedAt,
      framesPerSecond: frames / seconds,
      pageCpu: (100 * (taskEnd - taskStart)) / seconds,
      rendererCpu: percent(ticks.renderer),
      gpuCpu: percent(ticks['gpu-process']),
      browserCpu: percent(ticks.all),
      downloadKb: fetched.gzipped / 1024,
      files: fetched.each,
      wasmMb: peak.wasm / 2 ** 20,
      heapMb: peak.heap / 2 ** 20,
      buffersMb: peak.buffers / 2 ** 20,
      pageMb: peak.total / 2 ** 20,
      rendererPeakMb: rendererPeak,
      context: await value('window.__bench.context'),
      errors,
    };
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : 0;
}

const servers = {};
let browser;
try {
  for (const program of programs) {
    if (!fs.existsSync(path.join(program.folder, 'index.html'))) throw new Error(`no page in ${program.folder}: build it first (make bench-web)`);
    servers[program.name] = await serve(program.folder);
  }
  browser = await launch();
  const runs = {minimal: [], game: []};
  for (let round = 0; round < rounds; ++round) {
    for (const program of programs) runs[program.name].push(await measure(browser, servers[program.name], program));
    process.stderr.write(`round ${round + 1} of ${rounds}\n`);
  }

  const rows = [
    ['navigation to the files fetched', 'ms', 'fetchedMs'],
    ['navigation to first frame', 'ms', 'firstFrameMs'],
    ['frames shown a second in play', '/s', 'framesPerSecond'],
    ['page main thread busy in play', '%', 'pageCpu'],
    ['renderer processes CPU in play', '%', 'rendererCpu'],
    ['GPU process CPU in play', '%', 'gpuCpu'],
    ["all Chromium's processes in play", '%', 'browserCpu'],
    ['download, each file gzip -9', 'KB', 'downloadKb'],
    ['WebAssembly memory at peak', 'MB', 'wasmMb'],
    ['JavaScript heap at peak', 'MB', 'heapMb'],
    ['array buffers at peak', 'MB', 'buffersMb'],
    ['the three together at peak', 'MB', 'pageMb'],
    ['renderer process resident at peak', 'MB', 'rendererPeakMb'],
  ];
  console.log(`The browser build against a minimal SDL program, ${(await browser.version())}, ${rounds} alternating rounds, medians;`);
  console.log(`CPU in % of one core over ${playSeconds} s of play after Return twice.`);
  console.log(`${'figure'.padEnd(40)}${'game'.padStart(10)}${'minimal'.padStart(10)}${'ratio'.padStart(8)}`);
  for (const [label, unit, key] of rows) {
    const game = median(runs.game.map((run) => run[key]));
    const minimal = median(runs.minimal.map((run) => run[key]));
    console.log(`${`${label} (${unit})`.padEnd(40)}${game.toFixed(1).padStart(10)}${minimal.toFixed(1).padStart(10)}${(minimal > 0 ? game / minimal : 0).toFixed(2).padStart(8)}`);
  }
  console.log(
    "(frames shown: turns of the page's script that drew on the canvas itself; main thread busy: the\n" +
      " page's tasks (DevTools' TaskDuration), waits for the GPU process included; renderer, GPU and all:\n" +
      " CPU time from /proc; headless, the GPU process draws with SwiftShader on the CPU)");
  for (const program of programs) {
    const last = runs[program.name].at(-1);
    const files = last.files.sort((a, b) => b.gzipped - a.gzipped).map((file) => `${file.name} ${(file.gzipped / 1024).toFixed(1)}`);
    const raw = last.files.reduce((sum, file) => sum + file.bytes, 0) / 1024;
    console.log(`${program.name}: drawn with ${last.context}; ${raw.toFixed(1)} KB fetched, gzipped (KB): ${files.join(', ')}`);
    const each = (key, digits) => runs[program.name].map((run) => run[key].toFixed(digits)).join(' ');
    console.log(`${program.name}: each round's first frame (ms): ${each('firstFrameMs', 0)}; frames shown a second: ${each('framesPerSecond', 1)}`);
    const errors = runs[program.name].flatMap((run) => run.errors);
    if (errors.length) console.log(`${program.name}: the console had errors: ${[...new Set(errors)].join('; ')}`);
  }
} finally {
  await browser?.close();
  for (const server of Object.values(servers)) await server.close();
}
