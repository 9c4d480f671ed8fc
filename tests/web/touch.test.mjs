// A phone held upright: the on-screen controls and the pause and sound buttons show (and only on a
// touch device), the title says to tap, the first tap only takes the start overlay away, a tap goes
// on from a screen, fingers on the pads move the angel and make it leap, together, and the buttons
// pause the game and turn its sound off and on.
import {test, before} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, openPage, waitForGame, waitForTitle, waitForPicture, waitUntil, waitForFrames, waitForLeap, goOnToPlay, liftTheOverlay, frameCount,
  canvasPixels, pictureInPlay, angelPlace, brightness, changed, fieldOf, optionsShown, titleShown, sleep, peek} from './harness.mjs';

const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const shared = sharedBrowser();
let tab;
let touches;

// The middle of an element, in the page's points.
async function middleOf(selector) {
  return peek(tab.page, `(() => { const r = document.querySelector('${selector}').getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
}

// Fingers down and up, through the DevTools protocol as a touch screen sends them: `fingers` is
// every finger on the screen after the change ({id, x, y}).
const touch = (type, fingers) => touches.send('Input.dispatchTouchEvent', {type, touchPoints: fingers});
// A tap: a finger down a moment and up.
async function tap(at) {
  await touch('touchStart', [{id: 1, ...at}]);
  await sleep(60);
  await touch('touchEnd', []);
}
const middle = {x: phone.width / 2, y: phone.height / 2};
const shot = async (name) => {
  if (process.env.VOLUKIRA_SCREENSHOTS) await tab.page.screenshot({path: `${process.env.VOLUKIRA_SCREENSHOTS}/${name}.png`});
};

// How wide the line of words under the title's picture is ("PLEASE PUSH RETURN KEY", drawn in light
// red from the field's x = 220 at y = 480; on a touch screen "TAP TO START"), in the field's pixels:
// from the first to the last column with its red.
function widthOfTheTitleLine(pixels) {
  const field = fieldOf(pixels);
  const unit = field.size / 640;
  const columns = [];
  for (let x = Math.floor(200 * unit); x < field.size; ++x) {
    for (let y = Math.floor(470 * unit); y < Math.floor(510 * unit); ++y) {
      const [r, g, b] = field.at(x, y);
      if (r > 200 && g < 120 && b < 120) {
        columns.push(x);
        break;
      }
    }
  }
  return columns.length > 0 ? (columns[columns.length - 1] - columns[0]) / unit : 0;
}

// The lines of words in a band of the field (field pixels from `top` to `bottom`, left of `right`),
// found by the colour of their letters (`ink`: the white of the letters, or the dark of their
// outline over a light sky): for each line, top to bottom, how wide it is in field pixels, from its
// first to its last column with that colour.
const white = ([r, g, b]) => Math.min(r, g, b) > 200;
const outline = ([r, g, b]) => Math.max(r, g, b) < 80;
function linesOfWords(pixels, {top, bottom, right = 640, ink = white}) {
  const field = fieldOf(pixels);
  const unit = field.size / 640;
  const lines = [];
  let line = null;
  for (let y = Math.floor(top * unit); y < Math.floor(bottom * unit); ++y) {
    let first = -1;
    let last = -1;
    for (let x = 0; x < Math.floor(right * unit); ++x) {
      if (!ink(field.at(x, y))) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) {
      if (line && y - line.bottom > 2 * unit) line = null;
      continue;
    }
    if (!line) lines.push(line = {first, last, bottom: y});
    line.first = Math.min(line.first, first);
    line.last = Math.max(line.last, last);
    line.bottom = y;
  }
  return lines.map(({first, last}) => (last - first) / unit);
}

// The pictures of the phone's title and pause, for the comparison with a keyboard's.
let phoneTitle = null;
let phonePause = null;

before(async () => {
  await shared.ready();
  tab = await openPage(shared.browser, {viewport: phone});
  touches = await tab.page.createCDPSession();
  await tab.page.goto(shared.server.url('index.html?verbose'));
  await waitForGame(tab.page);
  await waitForTitle(tab.page);
});

// The game's --verbose lines about its sound, from the n-th console message on.
const soundLines = (from) => tab.messages.slice(from).map((message) => message.text).filter((text) => /^volukira: sound (on|off)$/.test(text));
const optionsOpen = () => peek(tab.page, 'Module.volukiraOptionsOpen === true');

test('the on-screen controls show on a touch device, below the field, with the pause and sound buttons', async () => {
  assert.equal(await peek(tab.page, "document.getElementById('touch').hidden"), false);
  const jump = await middleOf('#touch-jump');
  const left = await middleOf('#touch-left');
  assert.ok(left.x < phone.width / 2 && jump.x > phone.width / 2, 'left and right at the left, jump at the right');
  const fieldTop = (phone.height - phone.width) / 2;
  const fieldBottom = (phone.height + phone.width) / 2;
  assert.ok(jump.y > fieldBottom && left.y > fieldBottom, 'over the bar below the field');
  for (const button of ['#sound', '#pause', '#options', '#fullscreen']) {
    const box = await peek(tab.page, `(() => { const e = document.querySelector('${button}'); const r = e.getBoundingClientRect();
      return {shown: !e.hidden && r.width > 0, width: r.width, height: r.height, bottom: r.bottom}; })()`);
    assert.ok(box.shown, `${button} is shown`);
    assert.ok(box.width >= 44 && box.height >= 44, `${button} is ${box.width} × ${box.height} CSS pixels, a finger's tap`);
    assert.ok(box.bottom < fieldTop, `${button} is over the bar above the field`);
  }
  assert.equal(await peek(tab.page, "document.getElementById('start-options').textContent"), 'Options: the \u2699\uFE0E button at the top right');
  await shot('phone-overlay');
});

test('the first tap only takes the overlay away: the title stays, and says to tap', async () => {
  await tap(middle);
  await waitUntil('the overlay taken away', () => peek(tab.page, "document.getElementById('start').hidden"));
  // The game takes its taps in order: once the ⚙ button has opened the options and closed them,
  // a tap that went on to the game has been taken (the instructions would show).
  await tap(await middleOf('#options'));
  await waitUntil('the options screen opened', optionsOpen);
  await tap(await middleOf('#options'));
  await waitUntil('the options screen closed', async () => !(await optionsOpen()));
  const title = await waitForPicture(tab.page, 'the options screen gone', (pixels) => !optionsShown(pixels));
  assert.ok(titleShown(title), 'the title is still shown');
  phoneTitle = title;
  await shot('phone-title');
  // Its line is shorter than a keyboard's "PLEASE PUSH RETURN KEY": "TAP TO START".
  const touchLine = widthOfTheTitleLine(title);
  const desktop = await openPage(shared.browser);
  try {
    await desktop.page.goto(shared.server.url('index.html'));
    await waitForGame(desktop.page);
    await liftTheOverlay(desktop.page);
    const keyboardLine = widthOfTheTitleLine(await waitForTitle(desktop.page));
    assert.ok(keyboardLine > 150, `the keyboard's line is ${keyboardLine} field pixels wide`);
    const ratio = touchLine / keyboardLine;
    assert.ok(ratio > 0.4 && ratio < 0.7, `the touch screen's line is ${touchLine} field pixels wide, the keyboard's ${keyboardLine}`);
  } finally {
    await desktop.page.close();
  }
});

test('the ⚙ button opens the options screen, whose rows of a page take a tap once', async () => {
  await tap(await middleOf('#options'));
  await waitForPicture(tab.page, 'the options screen', optionsShown);
  await shot('phone-options');
  // The second row, the sound on and off, tapped on the field: the tap is the screen's own, not
  // Return as well (which would turn the sound back on at once).
  const from = tab.messages.length;
  const fieldTop = (phone.height - phone.width) / 2;
  await tap({x: phone.width * 100 / 640, y: fieldTop + phone.width * 180 / 640});
  await waitUntil('the sound turned off', () => soundLines(from).length > 0);
  // In a page the third row is the language (full screen and the window's size are the page's): a
  // tap right of its value steps to the next language, one left of it back.
  const languages = () => tab.messages.slice(from).filter((message) => /^volukira: the game's texts /.test(message.text)).length;
  await tap({x: phone.width * 600 / 640, y: fieldTop + phone.width * 252 / 640});
  await waitUntil('the next language chosen', async () => (await languages()) === 1);
  await tap({x: phone.width * 380 / 640, y: fieldTop + phone.width * 252 / 640});
  await waitUntil('the language chosen before', async () => (await languages()) === 2);
  await tap(await middleOf('#options'));
  await waitUntil('the options screen closed', async () => !(await optionsOpen()));
  assert.deepEqual(soundLines(from), ['volukira: sound off']);
});

test('the sound button turns the sound on and off', async () => {
  const from = tab.messages.length;
  await tap(await middleOf('#sound'));
  await waitUntil('the sound turned on or off', () => soundLines(from).length > 0);
  await tap(await middleOf('#sound'));
  await waitUntil('the sound turned back', () => soundLines(from).length > 1);
  const [first, second] = soundLines(from);
  assert.deepEqual(new Set([first, second]), new Set(['volukira: sound on', 'volukira: sound off']));
});

test('taps go on from the screens to play', async () => {
  await goOnToPlay(tab.page, () => tap(middle));
  await waitForPicture(tab.page, 'play showing the angel', angelPlace, 30, {inPlay: true});
});

test('a finger on right and one on jump, together, make the angel leap to the right', async () => {
  const standing = angelPlace(await waitForPicture(tab.page, 'the angel', angelPlace, 30, {inPlay: true}));
  const right = await middleOf('#touch-right');
  const jump = await middleOf('#touch-jump');
  await touch('touchStart', [{id: 1, ...right}]);
  await touch('touchStart', [{id: 1, ...right}, {id: 2, ...jump}]);
  const pressed = await frameCount(tab.page);
  const flying = await waitForLeap(tab.page, standing, {since: pressed});
  await shot('phone-play');
  await touch('touchEnd', [{id: 1, ...right}]);
  await touch('touchEnd', []);
  assert.ok(flying.y < standing.y && flying.x > standing.x, 'the angel rose and went right');
});

test('the pause button pauses play, and goes on', async () => {
  const {pixels: playing} = await pictureInPlay(tab.page);
  await tap(await middleOf('#pause'));
  const paused = await waitForPicture(tab.page, 'the pause picture', (pixels) => brightness(pixels) < brightness(playing) * 0.8);
  phonePause = paused;
  await shot('phone-pause');
  const pausedAt = await frameCount(tab.page);
  await canvasPixels(tab.page);
  assert.equal(changed(paused, await canvasPixels(tab.page)), 0, 'the paused field stands still');
  assert.equal(await frameCount(tab.page), pausedAt, 'no frame ran while paused');
  await tap(await middleOf('#pause'));
  await waitForFrames(tab.page, 30, pausedAt);
  assert.ok(brightness((await pictureInPlay(tab.page)).pixels) > brightness(paused) * 1.1, 'the field is lit again');
});

// On the phone the title's corner names the ⚙ button ("Gear button, top right: options"), not the O
// key; the pause picture's lines the page's buttons ("Gear button  options"), not the keys ("O
// options"): each line wider than a keyboard's.
test('the title\'s corner and the pause picture name the page\'s buttons, where a keyboard has keys', async () => {
  assert.ok(phoneTitle && phonePause, 'the phone\'s title and pause were seen');
  const {page} = await openPage(shared.browser);
  try {
    await page.goto(shared.server.url('index.html'));
    await waitForGame(page);
    await liftTheOverlay(page);
    const title = await waitForTitle(page);
    await page.keyboard.press('KeyP');
    const paused = await waitForPicture(page, 'the pause picture', (pixels) => brightness(pixels) < brightness(title) * 0.8);
    // Over the title's light sky, above its name.
    const corner = {top: 6, bottom: 38, right: 440, ink: outline};
    const [keyboardCorner] = linesOfWords(title, corner);
    const [phoneCorner] = linesOfWords(phoneTitle, corner);
    assert.ok(keyboardCorner > 40, `the keyboard's corner line is ${keyboardCorner} field pixels wide`);
    assert.ok(phoneCorner > keyboardCorner * 2.2, `the phone's corner line is ${phoneCorner} field pixels wide, the keyboard's ${keyboardCorner}`);
    const panel = {top: 0, bottom: 300};
    const keyboardLines = linesOfWords(paused, panel);
    const phoneLines = linesOfWords(phonePause, panel);
    assert.equal(keyboardLines.length, 5, `PAUSE and four lines: ${keyboardLines}`);
    assert.equal(phoneLines.length, 5, `PAUSE and four lines: ${phoneLines}`);
    assert.ok(phoneLines[2] > keyboardLines[2] * 1.5, `the options' line: ${phoneLines[2]} field pixels wide on the phone, ${keyboardLines[2]} with keys`);
    await page.keyboard.press('KeyP');
  } finally {
    await page.close();
  }
});

test('no on-screen controls, pause or sound buttons without a touch screen', async () => {
  const {page} = await openPage(shared.browser);
  await page.goto(shared.server.url('index.html'));
  await waitForGame(page);
  assert.deepEqual(await peek(page, "['touch', 'pause', 'sound', 'options'].map((id) => document.getElementById(id).hidden)"),
    [true, true, true, false]);
  await page.close();
});

test('the console had no error', () => {
  assert.deepEqual(tab.errors, []);
});
