// Every recorded session verified in the page (?verify=): the same one line as --verify on the
// desktop, in the console and in #verify-result, saying "the same": WebAssembly's arithmetic and
// the browser's C library leave the game as it was.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {sharedBrowser, openPage, peek, waitUntil, sourceFolder} from './harness.mjs';

const replays = path.join(sourceFolder, 'tests/replays');
const names = fs.readdirSync(replays).filter((name) => name.endsWith('.vkr')).sort();
const shared = sharedBrowser({serving: {more: {'/tests/replays/': replays}}});

test('there are recorded sessions to verify', () => {
  assert.ok(names.length >= 3, names.join(', '));
});

for (const name of names) {
  test(`${name} plays the same in the page`, async () => {
    const {page, messages, errors} = await openPage(shared.browser);
    const file = `tests/replays/${name}`;
    await page.goto(shared.server.url(`index.html?verify=${file}`));
    const verdict = await waitUntil('a verdict', () => peek(page, "document.getElementById('verify-result').textContent"),
      {seconds: 300, every: 250});
    console.log(verdict);
    assert.match(verdict, new RegExp(`^${file.replace(/\./g, '\\.')}: \\d+ frames played, the same$`));
    assert.ok(messages.some((message) => message.type === 'log' && message.text === verdict), 'the console has the line');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
