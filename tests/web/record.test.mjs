// A run recorded in the page (?record) is offered for download at its end, and verifies as the
// same in the page (?verify=).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve, launch, openPage, waitForGame, sleep, peek, buildFolder} from './harness.mjs';

test('a recorded run is downloaded at its end and plays the same', async () => {
  const recordings = fs.mkdtempSync(path.join(os.tmpdir(), 'volukira-web-record-'));
  const server = await serve(buildFolder, {more: {'/recorded/': recordings}});
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser);
    await page.goto(server.url('index.html?record'));
    await waitForGame(page);
    await sleep(500);
    await page.keyboard.press('Enter');
    await sleep(800);
    await page.keyboard.press('Enter');
    await sleep(500);
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowLeft');
    await sleep(800);
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('Space');
    await sleep(500);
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
    let verdict = '';
    const deadline = Date.now() + 120000;
    while (!(verdict = await peek(verifying.page, "document.getElementById('verify-result').textContent"))) {
      assert.ok(Date.now() < deadline, 'no verdict within 2 minutes');
      await sleep(250);
    }
    assert.match(verdict, /^recorded\/run\.vkr: \d+ frames played, the same$/);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(recordings, {recursive: true, force: true});
  }
});
