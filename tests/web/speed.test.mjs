// The game at full speed in a page of any size: played in a 1920 × 1080 page (a common display, full
// screen), it runs as many frames a wall-clock second as in a 640 × 640 page, the field's own size. The page holds the field's canvas at a whole multiple of the field and lets the
// browser scale it, so a larger page costs the drawing little. The two views take turns, twice each,
// in the same browser, and each is judged at its best: a busy machine slows both alike.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, withGamePage, waitForTitle, waitForFrames, goOnToPlay, liftTheOverlay, frameCount, peek} from './harness.mjs';

const views = {
  field: {width: 640, height: 640},
  fullScreen: {width: 1920, height: 1080},
};
const measuredFrames = 240;  // four seconds of the game's time

const shared = sharedBrowser();

// The game's frames a wall-clock second in a page of this size, once play has begun (the page's
// count of the game's frames: os/web/graphics.cpp), the angel leaping all along; and the canvas.
// (A recorded session watched in the page would do as well, but for the screens before play: the
// page replays each of their recorded pumps in a turn of its own, far slower than the desktop.)
async function framesASecond(viewport) {
  return withGamePage(shared, {viewport, address: 'index.html?mute'}, async (page) => {
    await waitForTitle(page);
    await liftTheOverlay(page);
    await goOnToPlay(page, () => page.keyboard.press('Enter'));
    await waitForFrames(page, 60, 0);
    await page.keyboard.down('Space');
    const first = await frameCount(page);
    const started = Date.now();
    const last = await waitForFrames(page, measuredFrames, first);
    const seconds = (Date.now() - started) / 1000;
    await page.keyboard.up('Space');
    const canvas = await peek(page, "[document.getElementById('canvas').width, document.getElementById('canvas').height]");
    return {rate: (last - first) / seconds, canvas};
  });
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
