// The game at full speed in a page of any size: played in a 1920 × 1080 page (a common display, full
// screen), it runs as many frames a wall-clock second as in a 640 × 640 page, the field's own size. The page holds the field's canvas at a whole multiple of the field and lets the
// browser scale it, so a larger page costs the drawing little. The two views take turns, twice each,
// in the same browser, and each is judged at its best: a busy machine slows both alike.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForGame, sleep, peek, buildFolder} from './harness.mjs';

const views = {
  field: {width: 640, height: 640},
  fullScreen: {width: 1920, height: 1080},
};
const measuredSeconds = 4;

let server;
let browser;

before(async () => {
  server = await serve(buildFolder);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// The game's frames a wall-clock second in a page of this size, once play has begun (the page's
// count of the game's frames: os/web/graphics.cpp), the angel leaping all along; and the canvas.
// (A recorded session watched in the page would do as well, but for the screens before play: the
// page replays each of their recorded pumps in a turn of its own, far slower than the desktop.)
async function framesASecond(viewport) {
  const {page, errors} = await openPage(browser, {viewport});
  try {
    await page.goto(server.url('index.html?mute'));
    await waitForGame(page);
    await sleep(500);
    await page.keyboard.press('Enter');  // the title
    await sleep(700);  // the instructions take Return after half a second
    await page.keyboard.press('Enter');
    const frames = () => peek(page, 'Module._volukira_frame_count()');
    const deadline = Date.now() + 60_000;
    while ((await frames()) < 60) {
      assert.ok(Date.now() < deadline, 'play did not begin within a minute');
      await sleep(100);
    }
    await page.keyboard.down('Space');
    const first = await frames();
    const started = Date.now();
    await sleep(measuredSeconds * 1000);
    const last = await frames();
    await page.keyboard.up('Space');
    const seconds = (Date.now() - started) / 1000;
    const canvas = await peek(page, "[document.getElementById('canvas').width, document.getElementById('canvas').height]");
    assert.deepEqual(errors, []);
    return {rate: (last - first) / seconds, canvas};
  } finally {
    await page.close();
  }
}

test('a 1920 × 1080 page plays as fast as a 640 × 640 one', async () => {
  const best = {field: 0, fullScreen: 0};
  const canvases = {};
  for (let round = 0; round < 2; ++round) {
    for (const [name, viewport] of Object.entries(views)) {
      const {rate, canvas} = await framesASecond(viewport);
      best[name] = Math.max(best[name], rate);
      canvases[name] = canvas;
    }
  }
  console.log(`frames a second: ${best.field.toFixed(1)} at 640 × 640, ${best.fullScreen.toFixed(1)} at 1920 × 1080`);
  // The field's box is 1080 pixels: the canvas holds the field twice over, the browser reduces it.
  assert.deepEqual(canvases, {field: [640, 640], fullScreen: [1280, 1280]});
  assert.ok(best.field > 30, `the 640 × 640 page itself ran at ${best.field.toFixed(1)} frames a second`);
  assert.ok(best.fullScreen >= 0.9 * best.field,
    `${best.fullScreen.toFixed(1)} frames a second at 1920 × 1080 against ${best.field.toFixed(1)} at 640 × 640`);
});
