// A gamepad through the browser's Gamepad API, with the desktop's mapping: Start goes on from the
// screens, A leaps, the d-pad steers. The pad is the page's own stand-in for a standard one, read
// by the game as the browser's pads are.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForGame, canvasPixels, angelPlace, sleep, peek, buildFolder} from './harness.mjs';

// A standard pad (the browser's "standard" mapping: button 0 is A, 9 Start, 15 the d-pad's right).
const plugPad = `
  window.__pad = {
    id: 'Stand-in pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0],
    buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
  };
  navigator.getGamepads = () => [window.__pad, null, null, null];`;
const press = (button, down) => `(() => {
  window.__pad.buttons[${button}] = {pressed: ${down}, touched: ${down}, value: ${down ? 1 : 0}};
  window.__pad.timestamp += 1;
  return true;
})()`;
const A = 0;
const start = 9;
const right = 15;

let server;
let browser;
let tab;

before(async () => {
  server = await serve(buildFolder);
  browser = await launch();
  tab = await openPage(browser);
  await tab.page.evaluateOnNewDocument(plugPad);
  await tab.page.goto(server.url('index.html?verbose'));
  await waitForGame(tab.page);
  // As a browser does once a pad's button is first pressed.
  await peek(tab.page, "(() => { const e = new Event('gamepadconnected'); e.gamepad = window.__pad; window.dispatchEvent(e); return true; })()");
  await sleep(1000);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('the pad is taken as a game controller', () => {
  assert.ok(tab.messages.some((message) => /^volukira: gamepad /.test(message.text)), tab.messages.map((message) => message.text).join('\n'));
});

test('Start goes on from the screens to play, and A with right leaps to the right', async () => {
  for (const wait of [800, 1500]) {
    await peek(tab.page, press(start, true));
    await sleep(150);
    await peek(tab.page, press(start, false));
    await sleep(wait);
  }
  const standing = angelPlace(await canvasPixels(tab.page));
  if (!standing && process.env.VOLUKIRA_SCREENSHOTS) await tab.page.screenshot({path: `${process.env.VOLUKIRA_SCREENSHOTS}/gamepad-failed.png`});
  assert.ok(standing, 'play shows the angel');
  await peek(tab.page, press(right, true));
  await peek(tab.page, press(A, true));
  await sleep(500);
  const flying = angelPlace(await canvasPixels(tab.page));
  await peek(tab.page, press(A, false));
  await peek(tab.page, press(right, false));
  assert.ok(flying, 'the angel is seen in the air');
  const scale = (await canvasPixels(tab.page)).height / 640;
  assert.ok(standing.y - flying.y > 20 * scale, `the angel rose from ${standing.y} to ${flying.y}`);
  assert.ok(flying.x - standing.x > 10 * scale, `the angel went right from ${standing.x} to ${flying.x}`);
});

test('the console had no error', () => {
  assert.deepEqual(tab.errors, []);
});
