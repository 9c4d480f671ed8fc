// A gamepad through the browser's Gamepad API, with the desktop's mapping: Start goes on from the
// screens, A leaps, the d-pad steers. The pad is the page's own stand-in for a standard one, read
// by the game as the browser's pads are.
import {test, before} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, openPage, waitForGame, waitForTitle, waitForPicture, waitUntil, waitForLeap, frameCount, goOnToPlay,
  angelPlace, optionsShown, titleShown, sleep, peek} from './harness.mjs';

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
const B = 1;
const back = 8;
const start = 9;
const right = 15;

const shared = sharedBrowser();
let tab;

before(async () => {
  await shared.ready();
  tab = await openPage(shared.browser);
  await tab.page.evaluateOnNewDocument(plugPad);
  await tab.page.goto(shared.server.url('index.html?verbose'));
  await waitForGame(tab.page);
  await waitForTitle(tab.page);
  // As a browser does once a pad's button is first pressed.
  await peek(tab.page, "(() => { const e = new Event('gamepadconnected'); e.gamepad = window.__pad; window.dispatchEvent(e); return true; })()");
});

test('the pad is taken as a game controller', async () => {
  await waitUntil('the game told of the pad', () => tab.messages.some((message) => /^volukira: gamepad /.test(message.text)));
});

// A button pressed a moment, as a player's thumb does (the game reads the pad once a frame).
async function pressButton(button) {
  await peek(tab.page, press(button, true));
  await sleep(100);
  await peek(tab.page, press(button, false));
}

test('the first press only takes the start overlay away: the title stays', async () => {
  await pressButton(start);
  await waitUntil('the start overlay taken away', () => peek(tab.page, "document.getElementById('start').hidden"));
  await waitUntil('the press let go for the page', () => peek(tab.page, '!Module.volukiraTakesPadPresses()'));
  // The game takes the pad's presses in order: once Back has opened the options and B closed them,
  // a Start that went on to the game has been taken (the instructions would show).
  await pressButton(back);
  await waitUntil('the options screen opened', () => peek(tab.page, 'Module.volukiraOptionsOpen === true'));
  await pressButton(B);
  await waitUntil('the options screen closed', () => peek(tab.page, 'Module.volukiraOptionsOpen === false'));
  const title = await waitForPicture(tab.page, 'the options screen gone', (pixels) => !optionsShown(pixels));
  assert.ok(titleShown(title), 'the title is still shown');
});

test('Start goes on from the screens to play, and A with right leaps to the right', async () => {
  await goOnToPlay(tab.page, () => pressButton(start));
  const standing = angelPlace(await waitForPicture(tab.page, 'the angel', angelPlace, 30, {inPlay: true}));
  await peek(tab.page, press(right, true));
  await peek(tab.page, press(A, true));
  const pressed = await frameCount(tab.page);
  const flying = await waitForLeap(tab.page, standing, {since: pressed});
  await peek(tab.page, press(A, false));
  await peek(tab.page, press(right, false));
  assert.ok(flying.y < standing.y && flying.x > standing.x, 'the angel rose and went right');
});

test('the console had no error', () => {
  assert.deepEqual(tab.errors, []);
});
