// A start that fails says why in the page, where the game would have been, in words a player sees
// (not only in the console): a file of the game the host does not have, or a game that cannot start.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, serve, openPage, waitForGame, waitForTitle, waitForPicture, waitUntil, peek, liftTheOverlay, goOnToPlay, frameCount,
  colourCount, buildFolder} from './harness.mjs';

const shared = sharedBrowser();

// The text the page shows (what is laid out and visible, not what is hidden).
const shownText = "document.body.innerText";

const cases = [
  {what: 'the program missing', refused: ['/volukira.js'], says: /^The game cannot start: volukira\.js \(HTTP 404\) could not be downloaded\. Load the page again/m},
  {what: 'the program\u2019s WebAssembly missing', refused: ['/volukira.wasm'],
    says: /^The game cannot start: volukira\.wasm \(HTTP 404\) could not be downloaded\. Load the page again/m},
  {what: 'the game\u2019s packed files missing', refused: ['/volukira.data'],
    says: /^The game cannot start: volukira\.data \(HTTP 404\) could not be downloaded\. Load the page again/m},
  {what: 'the game\u2019s files behind the title missing', refused: ['/volukira-more.data'],
    says: /^The game cannot start: volukira-more\.data \(HTTP 404\) could not be downloaded\. Load the page again/m},
  {what: 'a replay to watch that is not there', address: 'index.html?replay=no-such-run.vkr',
    says: /^The game cannot start: .*no-such-run\.vkr/m, again: true},
];

for (const {what, refused = [], address = 'index.html', says, again = false} of cases) {
  test(`${what}: the page says why the game cannot start`, async () => {
    await shared.ready();
    const server = refused.length > 0 ? await serve(buildFolder, {refused}) : shared.server;
    const {page} = await openPage(shared.browser);
    try {
      await page.goto(server.url(address));
      // The reason as soon as it is known, then as the host's answer tells it.
      await waitUntil('a reason shown', async () => /The game cannot start/.test(await peek(page, shownText)), {seconds: 120});
      await waitUntil(`the reason shown as ${says}`, async () => says.test(await peek(page, shownText)));
      assert.equal(await peek(page, "document.getElementById('start').hidden"), true, 'no start overlay over it');
      if (process.env.VOLUKIRA_SCREENSHOTS) {
        await page.screenshot({path: `${process.env.VOLUKIRA_SCREENSHOTS}/start-failed-${refused.join('').replace(/\W/g, '') || 'replay'}.png`});
      }
      if (again) {
        // The game has ended: the page offers to play again under the reason.
        await waitUntil('the way to try again', () => peek(page, "!document.getElementById('ended').hidden"));
        assert.match(await peek(page, shownText), says);
        // Which plays the game, without the replay that could not be watched.
        await Promise.all([page.waitForNavigation(), page.click('#again')]);
        await waitForGame(page);
        assert.equal(await peek(page, 'location.search'), '');
        await waitForTitle(page);
      }
    } finally {
      await page.close();
      if (server !== shared.server) await server.close();
    }
  });
}

// The title is drawn from the program and its first files alone: the rest of the game's files (the
// sky, the sprites, the sounds, a few megabytes) come behind it, and the game goes on once they have.
// Here the host holds them back until the title is on the screen.
test('the title shows before the rest of the game\u2019s files have come, and play follows them', async () => {
  await shared.ready();
  let release = null;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  const server = await serve(buildFolder, {held: {'/volukira-more.data': held}});
  const {page, errors} = await openPage(shared.browser);
  try {
    await page.goto(server.url('index.html'));
    await waitForGame(page);
    await waitForTitle(page);
    assert.ok(server.requests.includes('/volukira-more.data'), 'the rest asked for once the program had started');
    assert.equal(await peek(page, "Module.volukiraFileIsWhole('/volukira/file/bg4.jpg')"), false, 'the sky not yet come');
    await liftTheOverlay(page);
    release();
    await waitUntil('the rest written whole', () => peek(page, "Module.volukiraFileIsWhole('/volukira/file/bg4.jpg')"));
    await goOnToPlay(page, () => page.keyboard.press('Enter'));
    // The sky behind the first frames of play: a picture of many colours, not a plain field.
    await waitForPicture(page, 'the sky in play', (pixels) => colourCount(pixels) > 1000, 30, {inPlay: true});
    assert.ok((await frameCount(page)) > 0);
    assert.deepEqual(errors, []);
  } finally {
    release();
    await page.close();
    await server.close();
  }
});
