// The page as a player meets it in a browser with a real browser's autoplay policy: the title shows,
// nothing goes wrong in the console, the first key only takes the start overlay away and starts the
// sound, the ⚙ button opens the options screen, keys reach play and move the angel, and a hidden tab
// pauses the game.
import {test, before} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, newPage, openPage, waitForGame, waitForTitle, waitForPicture, waitUntil, waitForFrames, waitForLeap, frameCount, goOnToPlay, liftTheOverlay,
  canvasPixels, pictureInPlay, colourCount, angelPlace, brightness, changed, optionsShown, titleShown, fieldOf, sleep, peek} from './harness.mjs';

const shared = sharedBrowser();
let tab;
let title;  // the title as first shown, under the start overlay

before(async () => {
  await shared.ready();
  tab = await openPage(shared.browser);
  await tab.page.goto(shared.server.url('index.html'));
  await waitForGame(tab.page);
  title = await waitForTitle(tab.page);
});

const audioState = () => peek(tab.page, "Module.SDL2?.audioContext?.state ?? 'none'");
const shot = async (name) => {
  if (process.env.VOLUKIRA_SCREENSHOTS) await tab.page.screenshot({path: `${process.env.VOLUKIRA_SCREENSHOTS}/${name}.png`});
};

// Whether `clear` is the picture `dimmed` shows under the start overlay (which darkens it evenly):
// most pixels are the clear one's, darkened by the same factor.
function sameUnderOverlay(dimmed, clear) {
  const a = fieldOf(dimmed);
  const b = fieldOf(clear);
  let dark = 0;
  let light = 0;
  for (let y = 0; y < a.size; y += 4) {
    for (let x = 0; x < a.size; x += 4) {
      dark += a.at(x, y).reduce((sum, value) => sum + value);
      light += b.at(x, y).reduce((sum, value) => sum + value);
    }
  }
  const factor = dark / Math.max(1, light);
  let alike = 0;
  let count = 0;
  for (let y = 0; y < a.size; y += 4) {
    for (let x = 0; x < a.size; x += 4) {
      const seen = a.at(x, y);
      const expected = b.at(x, y).map((value) => value * factor);
      if (seen.every((value, i) => Math.abs(value - expected[i]) <= 8)) ++alike;
      ++count;
    }
  }
  return alike / count;
}

const optionsOpen = () => peek(tab.page, 'Module.volukiraOptionsOpen === true');

test('the title shows its picture under the start overlay, which says where the options are', async () => {
  assert.ok(titleShown(title), `the title shows ${colourCount(title)} colours`);
  assert.equal(await peek(tab.page, "document.getElementById('start').hidden"), false);
  assert.match(await peek(tab.page, "document.getElementById('start-options').textContent"), /^Options: the \u2699\uFE0E button at the top right, or the O key$/);
  assert.equal(await audioState(), 'suspended');
  await shot('desktop-overlay');
});

test('the first key takes the overlay away and starts the sound', async () => {
  await liftTheOverlay(tab.page);
  await waitUntil('the sound running', async () => (await audioState()) === 'running');
});

test('the first key did nothing else: the title is still shown', async () => {
  // The game takes its keys in order: once O has opened the options and Escape closed them, the
  // Return before them has been taken, or never reached the game.
  await tab.page.keyboard.press('KeyO');
  await waitUntil('the options screen opened', optionsOpen);
  await tab.page.keyboard.press('Escape');
  await waitUntil('the options screen closed', async () => !(await optionsOpen()));
  const now = await waitForPicture(tab.page, 'the field without the options screen', (pixels) => !optionsShown(pixels));
  const alike = sameUnderOverlay(title, now);
  assert.ok(alike > 0.9, `the picture is the title's (${(alike * 100).toFixed(0)} % of it as under the overlay)`);
});

test('the ⚙ button opens the options screen over the title, and closes it', async () => {
  const box = await peek(tab.page, "(() => { const r = document.getElementById('options').getBoundingClientRect(); return [r.width, r.height]; })()");
  assert.ok(box[0] >= 44 && box[1] >= 44, `the button is ${box.join(' × ')} CSS pixels`);
  await tab.page.click('#options');
  await waitForPicture(tab.page, 'the options screen shown', optionsShown);
  assert.equal(await optionsOpen(), true);
  await shot('desktop-options');
  await tab.page.click('#options');
  await waitForPicture(tab.page, 'the title shown again', (pixels) => !optionsShown(pixels) && titleShown(pixels));
  assert.equal(await optionsOpen(), false);
  assert.equal(await peek(tab.page, 'document.activeElement.id'), 'canvas', 'the keyboard is the game\u2019s again');
});

test('keys reach play: the angel leaps and steers', async () => {
  await goOnToPlay(tab.page, () => tab.page.keyboard.press('Enter'));
  // The angel waits at the middle of the field until the jump key brings it into play, with a leap.
  const standing = angelPlace(await waitForPicture(tab.page, 'the angel', angelPlace, 30, {inPlay: true}));
  await tab.page.keyboard.down('Space');
  await tab.page.keyboard.down('ArrowRight');
  const pressed = await frameCount(tab.page);
  const flying = await waitForLeap(tab.page, standing, {since: pressed});
  await tab.page.keyboard.up('ArrowRight');
  await tab.page.keyboard.up('Space');
  assert.ok(flying.y < standing.y && flying.x > standing.x, 'the angel rose and went right');
});

// What the browser does when its player turns to another tab: the page is hidden and loses the
// focus (said by the events a hidden page gets, as the browser sends them; a hidden page's picture
// cannot be taken in time by headless Chromium).
const hideThePage = `
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
  document.dispatchEvent(new Event('visibilitychange'));
  window.dispatchEvent(new FocusEvent('blur'));`;
const showThePage = `
  delete document.hidden;
  delete document.visibilityState;
  document.dispatchEvent(new Event('visibilitychange'));
  window.dispatchEvent(new FocusEvent('focus'));`;
const visibility = () => peek(tab.page, '[document.visibilityState, document.hasFocus()]').then(JSON.stringify);

test('another tab in front hides the page and takes its focus', async () => {
  const other = await newPage(shared.browser);
  await other.bringToFront();
  await waitUntil('the page hidden', async () => (await visibility()) === '["hidden",false]');
  await other.close();
  await tab.page.bringToFront();
  await waitUntil('the page shown', async () => (await visibility()) === '["visible",true]');
});

test('a hidden page pauses the game, which goes on when the page is back', async () => {
  const {pixels: playing} = await pictureInPlay(tab.page);
  await peek(tab.page, hideThePage);
  const paused = await waitForPicture(tab.page, 'the field dimmed', (pixels) => brightness(pixels) < brightness(playing) * 0.8);
  const pausedAt = await peek(tab.page, 'Module._volukira_frame_count()');
  // The game stands still: no frame runs while a picture of the page is taken twice.
  await canvasPixels(tab.page);
  const stillPaused = await canvasPixels(tab.page);
  assert.equal(await peek(tab.page, 'Module._volukira_frame_count()'), pausedAt, 'no frame ran while hidden');
  assert.equal(changed(paused, stillPaused), 0, 'the paused field stands still');
  await peek(tab.page, showThePage);
  const back = await waitForPicture(tab.page, 'the field lit again', (pixels) => brightness(pixels) > brightness(paused) * 1.1,
    30, {inPlay: true});
  await waitForFrames(tab.page, 30, pausedAt);
  assert.ok(changed(back, (await pictureInPlay(tab.page)).pixels) > 0.01, 'play goes on');
});

test('F11 makes the page full screen, the field with it, and back', async () => {
  const fullScreen = () => peek(tab.page, '!!document.fullscreenElement');
  await tab.page.keyboard.press('F11');
  await waitUntil('full screen', fullScreen);
  // The canvas takes the size full screen gives it, and the game draws at it, before its picture is
  // taken with the page's script stopped (stopped while the canvas is still changing, the browser
  // would wait for the script to give it a frame at the new size).
  await waitUntil('the canvas at its full-screen size', () => peek(tab.page,
    "(() => { const c = document.getElementById('canvas'); return c.width === 640 * Module.volukiraCanvasFactor() && c.height === c.width; })()"));
  await waitForFrames(tab.page, 10);
  await waitForPicture(tab.page, 'the field in full screen', (pixels) => colourCount(pixels) > 1000, 30, {inPlay: true});
  await tab.page.keyboard.press('F11');
  await waitUntil('back from full screen', async () => !(await fullScreen()));
});

test('the console had no error', () => {
  assert.deepEqual(tab.errors, []);
});
