// A best run sent from the page to a board (volukira-board of the Linux build, started here on
// 127.0.0.1, the page served from another port: the board answers pages served elsewhere): a
// run kept in the browser's storage with the board's address in the settings, the options' best
// runs, S, and the rank the board gave it in the page; the board keeps it under the player's name
// with the souls the game counted. On a phone-sized page, a tap on the run's Send button sends it
// again (the board keeps it once). (That the Return the page makes of the same tap is not taken
// again is tested on the backend, tests/sdl/board_sending_test.cpp.) And Return on a best run
// watches it: the page loads again with the run's name in its address, and the replay plays.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import {serve, launch, openPage, waitForGame, waitUntil, liftTheOverlay, frameCount, canvasPixels, changed, sleep, peek, buildFolder, sourceFolder} from './harness.mjs';

const linuxBuild = process.env.VOLUKIRA_LINUX_BUILD;
const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const shots = process.env.VOLUKIRA_SCREENSHOTS;
let board;
let boardUrl;
let folder;
let server;
let browser;

// The board, on a port of its choosing; its address once it says it listens.
function startBoard() {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'volukira-web-board-'));
  board = spawn(path.join(linuxBuild, 'volukira-board'),
    ['--listen', '127.0.0.1:0', '--db', `sqlite:${folder}/board.sqlite`, '--data', sourceFolder],
    {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the board did not start within a minute')), 60000);
    readline.createInterface({input: board.stdout}).once('line', (line) => {
      clearTimeout(timer);
      const found = /listening on (http:\S+)/.exec(line);
      if (found) resolve(found[1]);
      else reject(new Error(`the board said ${line}`));
    });
  });
}

const runsOnBoard = async () => (await (await fetch(`${boardUrl}api/runs`)).json()).map((run) => [run.name, run.souls, run.rank]);

// Waits for the page's console to say the board's answer (--verbose), the `count`th one.
async function answer(tab, count) {
  const deadline = Date.now() + 120000;
  for (;;) {
    const said = tab.messages.filter((message) => message.text.includes('the board at ') && message.text.includes(' answered: '));
    if (said.length >= count) return said[count - 1].text.replace(/.* answered: /, '');
    assert.ok(Date.now() < deadline, 'the board\'s answer was not said within two minutes');
    await sleep(200);
  }
}

// The page with a best run of 3 souls kept in the browser's storage and the board in the settings,
// loaded again so that the game reads them at its start.
async function pageWithABestRun(viewport) {
  const tab = await openPage(browser, {viewport});
  await tab.page.goto(server.url('index.html?verbose&lang=en'));
  await waitForGame(tab.page);
  const replay = fs.readFileSync(path.join(sourceFolder, 'tests/replays/constant-jumping.vkr')).toString('base64');
  const settings = `[board]\naddress = "${boardUrl}"\nname = "Page Angel"\n`;
  assert.equal(await peek(tab.page, `new Promise((kept) => {
    FS.mkdirTree('/player/best-runs');
    FS.writeFile('/player/best-runs/2026-01-02_03-04-05.vkr', Uint8Array.from(atob('${replay}'), (c) => c.charCodeAt(0)));
    FS.writeFile('/player/settings.toml', ${JSON.stringify(settings)});
    Module.onPlayerFilesKept = () => kept(true);
    Module.keepPlayerFiles();
    setTimeout(() => kept(false), 20000);
  })`), true, 'the best run and the settings were stored');
  await tab.page.reload();
  await waitForGame(tab.page);
  await sleep(1000);
  return tab;
}

// From the title: the start overlay lifted, the options, up past "Close" and "Back to defaults" to
// "Best runs", and into them.
async function openBestRuns(page) {
  await page.keyboard.press('Shift');
  await sleep(300);
  for (const key of ['o', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter']) {
    await page.keyboard.press(key);
    await sleep(300);
  }
}

before(async () => {
  assert.ok(linuxBuild, 'VOLUKIRA_LINUX_BUILD names the Linux build with volukira-board');
  boardUrl = await startBoard();
  server = await serve(buildFolder);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (board) {
    board.kill('SIGTERM');
    await new Promise((resolve) => board.once('exit', resolve));
  }
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

test('S on a best run sends it to the board, and the page shows its rank', async () => {
  const tab = await pageWithABestRun({width: 960, height: 720});
  await openBestRuns(tab.page);
  const before = await canvasPixels(tab.page);
  await tab.page.keyboard.press('s');
  assert.equal(await answer(tab, 1), 'ranked 1 (run 1, 3 souls)');
  await sleep(500);
  const after = await canvasPixels(tab.page);
  assert.ok(changed(before, after) > 0, 'the page shows the answer');
  if (shots) await tab.page.screenshot({path: `${shots}/web-sent-rank.png`});
  assert.deepEqual(await runsOnBoard(), [['Page Angel', 3, 1]]);
  assert.deepEqual(tab.errors, []);
  await tab.page.close();
});

test('on a phone, a tap on Send sends the run again', async () => {
  const tab = await pageWithABestRun(phone);
  const touches = await tab.page.createCDPSession();
  await openBestRuns(tab.page);
  // The field fills the page's width, centred down it: the first run's Send button, at (574, 108)
  // of the field's 640.
  const scale = phone.width / 640;
  const send = {x: 574 * scale, y: (phone.height - phone.width) / 2 + 108 * scale};
  await touches.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{id: 1, ...send}]});
  await sleep(100);
  await touches.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  assert.equal(await answer(tab, 1), 'ranked 1 (run 1, 3 souls)');
  await sleep(1000);
  if (shots) await tab.page.screenshot({path: `${shots}/web-phone-sent-rank.png`});
  assert.deepEqual(await runsOnBoard(), [['Page Angel', 3, 1]], 'sent again, kept once');
  assert.deepEqual(tab.errors, []);
  await tab.page.close();
});

test('Return on a best run watches its replay in the page', async () => {
  const tab = await pageWithABestRun({width: 960, height: 720});
  await openBestRuns(tab.page);
  await tab.page.keyboard.press('Enter');
  await waitUntil('the page loaded again to watch the run',
    async () => new URL(tab.page.url()).searchParams.get('best') === '2026-01-02_03-04-05.vkr', {seconds: 60});
  // The page as loaded again (asked while it may still be on its way: asked again until it answers).
  await waitUntil('the game started again', async () => {
    try {
      return await peek(tab.page, "document.getElementById('loading')?.hidden && !!window.Module?._volukira_frame_count");
    } catch (error) {
      return false;
    }
  }, {seconds: 120, every: 200});
  // A key only for the page's start overlay: the replay's own input takes the game past its title
  // into the run.
  await liftTheOverlay(tab.page, () => tab.page.keyboard.press('Shift'));
  await waitUntil('the replay in play', async () => (await frameCount(tab.page)) > 240, {seconds: 120});
  if (shots) await tab.page.screenshot({path: `${shots}/web-best-run-watched.png`});
  const shown = new URL(tab.page.url()).searchParams;
  assert.equal(shown.get('lang'), 'en', 'the page keeps the rest of its address');
  assert.deepEqual(tab.errors, []);
  await tab.page.close();
});
