// A run recorded in the page (?record) is offered for download at its end, and verifies as the
// same in the page (?verify=).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve, launch, openPage, waitForGame, waitForTitle, waitUntil, waitForFrames, liftTheOverlay, goOnToPlay, peek, buildFolder} from './harness.mjs';

test('a recorded run is downloaded at its end and plays the same', async () => {
  const recordings = fs.mkdtempSync(path.join(os.tmpdir(), 'volukira-web-record-'));
  const server = await serve(buildFolder, {more: {'/recorded/': recordings}});
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser);
    await page.goto(server.url('index.html?record'));
    await waitForGame(page);
    await waitForTitle(page);
    await liftTheOverlay(page);
    await goOnToPlay(page, () => page.keyboard.press('Enter'));
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowLeft');
    await waitForFrames(page, 48);
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('Space');
    await waitForFrames(page, 30);
    await page.click('#stop-recording');
    await page.waitForSelector('#recording:not([hidden])', {timeout: 20000});
    const download = await peek(page, "[document.getElementById('recording').download, document.getElementById('recording').href]");
    assert.match(download[0], /^volukira-.*\.vkr$/);
    const bytes = await peek(page, `fetch('${download[1]}').then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b)))`);
    assert.ok(bytes.length > 32, `the recording has ${bytes.length} bytes`);
    fs.writeFileSync(path.join(recordings, 'run.vkr'), Buffer.from(bytes));
    assert.deepEqual(errors, []);

    const verifying = await openPage(browser);
    await verifying.page.goto(server.url(`index.html?verify=recorded/run.vkr`));
    const verdict = await waitUntil('a verdict', () => peek(verifying.page, "document.getElementById('verify-result').textContent"),
      {seconds: 120, every: 250});
    assert.match(verdict, /^recorded\/run\.vkr: \d+ frames played, the same$/);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(recordings, {recursive: true, force: true});
  }
});
