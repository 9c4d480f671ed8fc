// The field in pages of every shape: a square as large as the page allows, centred on black, its
// canvas holding the field at a whole multiple of 640 pixels. Where the box is a whole multiple of
// the field the canvas is the field's own size and the browser enlarges it with square pixels;
// otherwise the canvas is the multiple above the box, smoothed down to it. A page resized on the
// title (where the game sleeps until something happens) follows at once.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, withGamePage, waitUntil, waitForPicture, waitForTitle, colourCount, peek} from './harness.mjs';

const shared = sharedBrowser();

// What the page shows: the canvas's size, the box it fills in device pixels, where that box is, and
// how the browser scales it.
const layout = `(() => {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  const ratio = devicePixelRatio;
  return {canvas: [canvas.width, canvas.height], shown: [Math.round(box.width * ratio), Math.round(box.height * ratio)],
    at: [Math.round(box.left * ratio), Math.round(box.top * ratio)], rendering: getComputedStyle(canvas).imageRendering};
})()`;

const waitForCanvas = (page, width) =>
  waitUntil(`the canvas ${width} pixels wide`, async () => (await peek(page, "document.getElementById('canvas').width")) === width);

const cases = [
  {view: {width: 640, height: 640}, canvas: 640, shown: 640, at: [0, 0], rendering: 'pixelated'},
  {view: {width: 1280, height: 1400}, canvas: 640, shown: 1280, at: [0, 60], rendering: 'pixelated'},
  {view: {width: 480, height: 360, deviceScaleFactor: 2}, canvas: 1280, shown: 720, at: [120, 0], rendering: 'auto'},
  {view: {width: 1280, height: 800}, canvas: 1280, shown: 800, at: [240, 0], rendering: 'auto'},
  {view: {width: 1920, height: 1080}, canvas: 1280, shown: 1080, at: [420, 0], rendering: 'auto'},
  {view: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}, canvas: 1280, shown: 1170, at: [0, 681],
    rendering: 'auto'},
  {view: {width: 320, height: 480}, canvas: 640, shown: 320, at: [0, 80], rendering: 'auto'},
];

for (const {view, canvas, shown, at, rendering} of cases) {
  const name = `${view.width} × ${view.height}${view.deviceScaleFactor ? ` at ${view.deviceScaleFactor}×` : ''}`;
  test(`${name}: the canvas holds the field at ${canvas}, shown at ${shown} device pixels`, async () => {
    await withGamePage(shared, {viewport: view}, async (page) => {
      await waitForCanvas(page, canvas);
      assert.deepEqual(await peek(page, layout), {canvas: [canvas, canvas], shown: [shown, shown], at, rendering});
      await waitForPicture(page, 'the title filling the box', (pixels) => colourCount(pixels) > 1000);
    });
  });
}

test('a page resized on the title redraws the field at its new size', async () => {
  await withGamePage(shared, {viewport: {width: 640, height: 640}}, async (page) => {
    await waitForCanvas(page, 640);
    await waitForTitle(page);  // the title drawn, the game asleep until something happens
    await page.setViewport({width: 1920, height: 1080});
    await waitForCanvas(page, 1280);
    const pixels = await waitForPicture(page, 'the title shown in the larger box',
      (shot) => shot.width === 1920 && colourCount(shot) > 1000);
    // The bars beside the field stay black.
    const bar = pixels.data.subarray(0, 4 * 400);
    assert.ok(bar.every((value, i) => i % 4 === 3 || value === 0), 'the bar at the left is black');
  });
});
