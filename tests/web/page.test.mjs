// The page as a player meets it in a browser with a real browser's autoplay policy: the title shows,
// nothing goes wrong in the console, a key starts the sound, keys reach play and move the angel, and
// a hidden tab pauses the game.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForGame, canvasPixels, colourCount, angelPlace, brightness, changed, sleep, peek, buildFolder} from './harness.mjs';

let server;
let browser;
let tab;

before(async () => {
  server = await serve(buildFolder);
  browser = await launch();
  tab = await openPage(browser);
  await tab.page.goto(server.url('index.html'));
  await waitForGame(tab.page);
  await sleep(1500);  // the title's picture is drawn
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const audioState = () => peek(tab.page, "Module.SDL2?.audioContext?.state ?? 'none'");

test('the title shows its picture under the start overlay, sound waiting for the player', async () => {
  const title = await canvasPixels(tab.page);
  assert.ok(colourCount(title) > 2000, `the title shows ${colourCount(title)} colours`);
  assert.equal(await peek(tab.page, "document.getElementById('start').hidden"), false);
  assert.equal(await audioState(), 'suspended');
});

test('a key takes the overlay away and starts the sound', async () => {
  await tab.page.keyboard.press('Enter');
  await sleep(500);
  assert.equal(await peek(tab.page, "document.getElementById('start').hidden"), true);
  assert.equal(await audioState(), 'running');
});

test('keys reach play: the angel leaps and steers', async () => {
  await sleep(700);  // the instructions take Return after half a second
  await tab.page.keyboard.press('Enter');
  await sleep(1500);
  const standing = angelPlace(await canvasPixels(tab.page));
  assert.ok(standing, 'the angel is seen on its cloud');
  await tab.page.keyboard.down('Space');
  await tab.page.keyboard.down('ArrowRight');
  await sleep(500);
  const flying = angelPlace(await canvasPixels(tab.page));
  await tab.page.keyboard.up('ArrowRight');
  await tab.page.keyboard.up('Space');
  assert.ok(flying, 'the angel is seen in the air');
  const scale = (await canvasPixels(tab.page)).height / 640;
  assert.ok(standing.y - flying.y > 20 * scale, `the angel rose from ${standing.y} to ${flying.y}`);
  assert.ok(flying.x - standing.x > 10 * scale, `the angel went right from ${standing.x} to ${flying.x}`);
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

test('another tab in front hides the page and takes its focus', async () => {
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  assert.deepEqual(await peek(tab.page, '[document.visibilityState, document.hasFocus()]'), ['hidden', false]);
  await other.close();
  await tab.page.bringToFront();
  await sleep(300);
  assert.deepEqual(await peek(tab.page, '[document.visibilityState, document.hasFocus()]'), ['visible', true]);
});

test('a hidden page pauses the game, which goes on when the page is back', async () => {
  const playing = await canvasPixels(tab.page);
  await peek(tab.page, hideThePage);
  await sleep(500);
  const paused = await canvasPixels(tab.page);
  await sleep(1000);
  const stillPaused = await canvasPixels(tab.page);
  assert.equal(changed(paused, stillPaused), 0, 'the paused field stands still');
  assert.ok(brightness(paused) < brightness(playing) * 0.8, 'the paused field is dimmed');
  await peek(tab.page, showThePage);
  await sleep(500);
  const back = await canvasPixels(tab.page);
  assert.ok(brightness(back) > brightness(paused) * 1.1, 'the field is lit again');
  await sleep(1000);
  assert.ok(changed(back, await canvasPixels(tab.page)) > 0.01, 'play goes on');
});

test('F11 makes the page full screen, the field with it, and back', async () => {
  await tab.page.keyboard.press('F11');
  await sleep(700);
  assert.equal(await peek(tab.page, '!!document.fullscreenElement'), true);
  const shown = colourCount(await canvasPixels(tab.page));
  assert.ok(shown > 1000, `the field shows in full screen (${shown} colours)`);
  await tab.page.keyboard.press('F11');
  await sleep(700);
  assert.equal(await peek(tab.page, '!!document.fullscreenElement'), false);
});

test('the console had no error', () => {
  assert.deepEqual(tab.errors, []);
});
