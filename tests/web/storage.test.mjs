// The player's settings kept by the browser: changed in one visit, there in the next.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForGame, waitUntil, liftTheOverlay, peek, buildFolder} from './harness.mjs';

const settings = "(() => { try { return FS.readFile('/player/settings.toml', {encoding: 'utf8'}); } catch (e) { return ''; } })()";
const muteKept = `/mute\\s*=\\s*true/.test(${settings}) && !Module.storingPlayerFiles()`;

test('sound muted in one visit is muted in the next', async () => {
  const server = await serve(buildFolder);
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser);
    await page.goto(server.url('index.html'));
    await waitForGame(page);
    assert.doesNotMatch(await peek(page, settings), /mute\s*=\s*true/, 'a first visit starts with the sound on');
    await liftTheOverlay(page);
    await page.keyboard.press('m');
    // The game keeps its settings when it stands still: here, paused with P; the page then stores
    // the player's folder in the browser.
    await page.keyboard.press('p');
    await waitUntil('the settings written and stored', () => peek(page, muteKept));
    await page.reload();
    await waitForGame(page);
    assert.match(await peek(page, settings), /mute\s*=\s*true/);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
