// A start that fails says why in the page, where the game would have been, in words a player sees
// (not only in the console): a file of the game the host does not have, or a game that cannot start.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedBrowser, serve, openPage, waitForGame, waitForTitle, waitUntil, peek, buildFolder} from './harness.mjs';

const shared = sharedBrowser();

// The text the page shows (what is laid out and visible, not what is hidden).
const shownText = "document.body.innerText";

const cases = [
  {what: 'the program missing', refused: ['/volukira.js'], says: /^The game cannot start: volukira\.js \(HTTP 404\) could not be downloaded\. Load the page again/m},
  {what: 'the program\u2019s WebAssembly missing', refused: ['/volukira.wasm'],
    says: /^The game cannot start: volukira\.wasm \(HTTP 404\) could not be downloaded\. Load the page again/m},
  {what: 'the game\u2019s packed files missing', refused: ['/volukira.data'],
    says: /^The game cannot start: volukira\.data \(HTTP 404\) could not be downloaded\. Load the page again/m},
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
