// The player's language comes from the browser's: the game's texts and the page's words.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {serve, launch, openPage, waitForGame, peek, buildFolder} from './harness.mjs';

const cases = [
  {browser: 'ja', texts: /the game's texts as written, in Japanese \(LANG=ja\.UTF-8\)/, overlay: 'クリック、タップ、またはキーを押してスタート',
    options: 'オプション：右上の \u2699\uFE0E ボタン、または O キー'},
  {browser: 'en-GB', texts: /the game's texts from the catalogue en in \/volukira\/locale \(LANG=en_GB\.UTF-8\)/, overlay: 'Click, tap or press a key to play',
    options: 'Options: the \u2699\uFE0E button at the top right, or the O key'},
];

for (const {browser: language, texts, overlay, options} of cases) {
  test(`a browser in ${language}`, async () => {
    const server = await serve(buildFolder);
    const browser = await launch({args: [`--lang=${language}`, `--accept-lang=${language}`]});
    try {
      const {page, messages, errors} = await openPage(browser);
      await page.goto(server.url('index.html?verbose'));
      await waitForGame(page);
      assert.ok(messages.some((message) => texts.test(message.text)), messages.map((message) => message.text).join('\n'));
      assert.equal(await peek(page, "document.getElementById('start-text').textContent"), overlay);
      assert.equal(await peek(page, "document.getElementById('start-options').textContent"), options);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
}
