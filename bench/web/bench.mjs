// The browser build against a minimal SDL program built the same way (bench/web/minimal.c), in one
// headless Chromium with a player's autoplay policy, in several views: a 640 × 640 window, a laptop's
// 1280 × 800, a full-screen 1920 × 1080, a phone's 390 × 844 at 3 device pixels a point, and that
// phone with its processor slowed 4 × (DevTools' CPU throttling). In each: the game's updates a
// second (its frame count over wall time), the frames shown a second, the page's wake-ups a second
// on the title and while paused, the CPU of all Chromium's processes in play, the time to the first
// frame, the download gzipped and the memory at its peak. Runs alternate between the two pages, each
// in a fresh browser context (no cache, no service worker kept from the run before); the figures are
// medians.
//   node bench/web/bench.mjs [BUILD_FOLDER] [ROUNDS] [VIEW...]   (make bench-web; build-web, 3 rounds,
//                                                                 every view; a view by its key)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {execFileSync} from 'node:child_process';
import {serve, launch, sleep} from '../../tests/web/harness.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const buildFolder = path.resolve(process.argv[2] || path.join(here, '../../build-web'));
const rounds = Number(process.argv[3] || 3);
const views = [
  {key: 'window', name: '640 × 640', viewport: {width: 640, height: 640}},
  {key: 'laptop', name: '1280 × 800', viewport: {width: 1280, height: 800}},
  {key: 'full', name: '1920 × 1080', viewport: {width: 1920, height: 1080}},
  {key: 'phone', name: '390 × 844 at 3×', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
  {key: 'slow', name: '390 × 844 at 3×, CPU 4× slower', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}, throttle: 4},
].filter((view) => process.argv.length <= 4 || process.argv.slice(4).includes(view.key));
const playSeconds = 5;
const stillSeconds = 2;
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
// And counts the page's wake-ups: every callback of a timer, of an animation frame and of the sound's
// processing that runs in the page.
function watchTheFrames(colours) {
  const bench = (window.__bench = {firstFrame: null, context: null, seen: 0, frames: 0, wakeUps: 0});
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') return original.call(this, callback, ...rest);
      return original.call(this, function (...args) {
        bench.wakeUps += 1;
        return callback.apply(this, args);
      }, ...rest);
    };
  }
  const processing = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
    get() {
      return processing.get.call(this);
    },
    set(handler) {
      processing.set.call(this, typeof handler === 'function' ? function (event) {
        bench.wakeUps += 1;
        return handler.call(this, event);
      } : handler);
    },
  });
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
  // What the canvas holds at the end of the turn that drew on it. A program may have gone on in that
  // turn to draw into a texture (its next frame, shown later): the canvas is bound for the reading
  // (with WebGL's own call, unwatched), and the program's binding put back.
  function coloursDrawn(context, webgl, bindFramebuffer) {
    const {width, height} = webgl ? {width: context.drawingBufferWidth, height: context.drawingBufferHeight} : context.canvas;
    if (webgl) {
      const bound = context.getParameter(context.FRAMEBUFFER_BINDING);
      if (bound !== null) bindFramebuffer.call(context, context.FRAMEBUFFER, null);
      const pixels = new Uint8Array(width * height * 4);
      context.readPixels(0, 0, width, height, context.RGBA, context.UNSIGNED_BYTE, pixels);
      if (bound !== null) bindFramebuffer.call(context, context.FRAMEBUFFER, bound);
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
    const bindFramebuffer = webgl ? context.bindFramebuffer : null;
    // The moment of a frame is when the turn that drew it has ended: before the bench's own
    // reading and counting of its colours, which take longer for a picture of more colours.
    const check = () => {
      const drawnAt = performance.now();
      pending = false;
      if (bench.firstFrame !== null) {
        bench.frames += 1;
        return;
      }
      bench.seen = Math.max(bench.seen, coloursDrawn(context, webgl, bindFramebuffer));
      if (bench.seen >= colours) bench.firstFrame = drawnAt;
    };
    if (webgl) {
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

// One page in one view, from navigation to play: the first frame, the wake-ups while the title (or
// the minimal program's loop) stands, then Return twice (the game's title and instructions), the
// angel sweeping and leaping while the frames and the CPU are counted, and the wake-ups while
// paused (P).
async function measure(browser, server, program, view) {
  const root = browser.process().pid;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(view.viewport);
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error?.message)));
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    await page.evaluateOnNewDocument(watchTheFrames, program.colours);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    if (view.throttle) await session.send('Emulation.setCPUThrottlingRate', {rate: view.throttle});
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
    // The page's wake-ups a second over `seconds` of standing still.
    const wakeUpsStanding = async (seconds) => {
      const before = await value('window.__bench.wakeUps');
      const started = performance.now();
      await sleep(seconds * 1000);
      return ((await value('window.__bench.wakeUps')) - before) / ((performance.now() - started) / 1000);
    };
    // The game's own count of its frames; the minimal program has none (its frames are its updates).
    const updates = () => value("typeof Module === 'object' && Module._volukira_frame_count ? Module._volukira_frame_count() : -1");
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
    await sleep(500);  // the title's music asked for, the page settled
    const titleWakeUps = await wakeUpsStanding(stillSeconds);
    // The game's start overlay (which the first key only takes away), its title and its instructions
    // (which take Return after half a second): Return until play has begun. The minimal program has
    // no screens.
    for (let presses = 0; presses < 20 && (await updates()) === 0; ++presses) {
      await page.keyboard.press('Enter');
      await sleep(700);
    }
    await sleep(1000);

    const metric = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const taskStart = await metric();
    const framesStart = await value('window.__bench.frames');
    const updatesStart = await updates();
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
    const updatesEnd = await updates();
    const seconds = (performance.now() - started) / 1000;
    const familyEnd = browserProcesses(root);
    const taskEnd = await metric();
    const frames = (await value('window.__bench.frames')) - framesStart;
    await sampleMemory();
    // The title and the instructions draw once and wait: frames come only from play.
    if (frames < seconds) throw new Error(`${program.name}: ${frames} frames in ${seconds.toFixed(1)} s, not in play (${errors.join('; ')})`);
    await page.keyboard.press('KeyP');
    await sleep(500);
    const pausedWakeUps = await wakeUpsStanding(stillSeconds);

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
    const framesPerSecond = frames / seconds;
    return {
      firstFrameMs: firstFrame,
      fetchedMs: fetchedAt,
      updatesPerSecond: updatesStart >= 0 ? (updatesEnd - updatesStart) / seconds : framesPerSecond,
      framesPerSecond,
      titleWakeUps,
      pausedWakeUps,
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
      canvas: await value("(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect(); return `${c.width} × ${c.height} shown at ${Math.round(r.width * devicePixelRatio)} × ${Math.round(r.height * devicePixelRatio)}`; })()"),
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

const rows = [
  ["the game's updates a second in play", '/s', 'updatesPerSecond'],
  ['frames shown a second in play', '/s', 'framesPerSecond'],
  ['wake-ups a second on the title', '/s', 'titleWakeUps'],
  ['wake-ups a second while paused', '/s', 'pausedWakeUps'],
  ["all Chromium's processes' CPU in play", '%', 'browserCpu'],
  ['  of which the renderers', '%', 'rendererCpu'],
  ['  of which the GPU process', '%', 'gpuCpu'],
  ['page main thread busy in play', '%', 'pageCpu'],
  ['navigation to the files fetched', 'ms', 'fetchedMs'],
  ['navigation to first frame', 'ms', 'firstFrameMs'],
  ['download, each file gzip -9', 'KB', 'downloadKb'],
  ['WebAssembly memory at peak', 'MB', 'wasmMb'],
  ['JavaScript heap at peak', 'MB', 'heapMb'],
  ['array buffers at peak', 'MB', 'buffersMb'],
  ['the three together at peak', 'MB', 'pageMb'],
  ['renderer process resident at peak', 'MB', 'rendererPeakMb'],
];

const servers = {};
let browser;
try {
  for (const program of programs) {
    if (!fs.existsSync(path.join(program.folder, 'index.html'))) throw new Error(`no page in ${program.folder}: build it first (make bench-web)`);
    servers[program.name] = await serve(program.folder);
  }
  browser = await launch();
  console.log(`The browser build against a minimal SDL program, ${(await browser.version())}, ${rounds} alternating rounds a view, medians;`);
  console.log(`CPU in % of one core over ${playSeconds} s of play after Return twice; wake-ups over ${stillSeconds} s standing.`);
  const summary = [];
  for (const view of views) {
    const runs = {minimal: [], game: []};
    for (let round = 0; round < rounds; ++round) {
      for (const program of programs) runs[program.name].push(await measure(browser, servers[program.name], program, view));
      process.stderr.write(`${view.name}: round ${round + 1} of ${rounds}\n`);
    }
    console.log(`\n## ${view.name}`);
    console.log(`${'figure'.padEnd(42)}${'game'.padStart(10)}${'minimal'.padStart(10)}${'ratio'.padStart(8)}`);
    const figure = (name, key) => median(runs[name].map((run) => run[key]));
    for (const [label, unit, key] of rows) {
      const game = figure('game', key);
      const minimal = figure('minimal', key);
      console.log(`${`${label} (${unit})`.padEnd(42)}${game.toFixed(1).padStart(10)}${minimal.toFixed(1).padStart(10)}${(minimal > 0 ? game / minimal : 0).toFixed(2).padStart(8)}`);
    }
    for (const program of programs) {
      const last = runs[program.name].at(-1);
      const each = (key, digits) => runs[program.name].map((run) => run[key].toFixed(digits)).join(' ');
      console.log(`${program.name}: canvas ${last.canvas}, drawn with ${last.context}; each round's updates a second: ${each('updatesPerSecond', 1)}; frames shown: ${each('framesPerSecond', 1)}; first frame (ms): ${each('firstFrameMs', 0)}`);
      const errors = runs[program.name].flatMap((run) => run.errors);
      if (errors.length) console.log(`${program.name}: the console had errors: ${[...new Set(errors)].join('; ')}`);
    }
    summary.push({view, updates: figure('game', 'updatesPerSecond'), shown: figure('game', 'framesPerSecond') / (figure('minimal', 'framesPerSecond') || 1),
      title: figure('game', 'titleWakeUps'), paused: figure('game', 'pausedWakeUps'), minimalWakeUps: figure('minimal', 'titleWakeUps'),
      cpu: figure('game', 'browserCpu') / (figure('minimal', 'browserCpu') || 1), first: figure('game', 'firstFrameMs') / (figure('minimal', 'firstFrameMs') || 1),
      download: figure('game', 'downloadKb') / 1024, wasm: figure('game', 'wasmMb') / (figure('minimal', 'wasmMb') || 1)});
    if (view === views.at(-1) || view.key === 'window') {
      const files = runs.game.at(-1).files.sort((a, b) => b.gzipped - a.gzipped).map((file) => `${file.name} ${(file.gzipped / 1024).toFixed(1)}`);
      console.log(`game: fetched gzipped (KB): ${files.join(', ')}`);
    }
  }
  console.log('\n## In short (the game; ratios to the minimal page in the same view)');
  console.log(`${'view'.padEnd(34)}${'updates/s'.padStart(10)}${'shown×'.padStart(8)}${'title/s'.padStart(9)}${'paused/s'.padStart(9)}${'min. /s'.padStart(9)}${'CPU×'.padStart(7)}${'first×'.padStart(8)}${'MB gz'.padStart(7)}${'wasm×'.padStart(7)}`);
  for (const line of summary) {
    console.log(`${line.view.name.padEnd(34)}${line.updates.toFixed(1).padStart(10)}${line.shown.toFixed(2).padStart(8)}${line.title.toFixed(1).padStart(9)}${line.paused.toFixed(1).padStart(9)}` +
      `${line.minimalWakeUps.toFixed(1).padStart(9)}${line.cpu.toFixed(2).padStart(7)}${line.first.toFixed(2).padStart(8)}${line.download.toFixed(2).padStart(7)}${line.wasm.toFixed(2).padStart(7)}`);
  }
  console.log(
    "(updates: the game's frame count over wall time, the minimal program's frames; frames shown: turns\n" +
      " of the page's script that drew on the canvas itself; wake-ups: callbacks of timers, animation\n" +
      " frames and sound processing in the page (the minimal program's loop in both columns); CPU: /proc,\n" +
      " all of Chromium's processes; headless, the GPU process draws with SwiftShader on the CPU)");
} finally {
  await browser?.close();
  for (const server of Object.values(servers)) await server.close();
}
