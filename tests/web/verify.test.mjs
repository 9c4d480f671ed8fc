// Every recorded session verified in the page (?verify=): the same one line as --verify on the
// desktop, in the console and in #verify-result, saying "the same": WebAssembly's arithmetic and
// the browser's C library leave the game as it was.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {serve, launch, openPage, peek, sleep, buildFolder, sourceFolder} from './harness.mjs';

const replays = path.join(sourceFolder, 'tests/replays');
const names = fs.readdirSync(replays).filter((name) => name.endsWith('.vkr')).sort();
let server;
let browser;

before(async () => {
  server = await serve(buildFolder, {more: {'/tests/replays/': replays}});
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('there are recorded sessions to verify', () => {
  assert.ok(names.length >= 3, names.join(', '));
});

for (const name of names) {
  test(`${name} plays the same in the page`, async () => {
    const {page, messages, errors} = await openPage(browser);
    const file = `tests/replays/${name}`;
    await page.goto(server.url(`index.html?verify=${file}`));
    const deadline = Date.now() + 300000;
    let verdict = '';
    while (!(verdict = await peek(page, "document.getElementById('verify-result').textContent"))) {
      assert.ok(Date.now() < deadline, 'no verdict within 5 minutes');
      await sleep(250);
    }
    console.log(verdict);
    assert.match(verdict, new RegExp(`^${file.replace(/\./g, '\\.')}: \\d+ frames played, the same$`));
    assert.ok(messages.some((message) => message.type === 'log' && message.text === verdict), 'the console has the line');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
