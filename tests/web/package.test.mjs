// The zip for static hosts: what it holds, and the page unpacked into a sub-folder of a host
// starting the game with every request inside that folder (relative paths only).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve, launch, openPage, waitForGame, waitForTitle, buildFolder} from './harness.mjs';

const version = process.env.VOLUKIRA_VERSION || '1.0.0';
const name = `volukira-${version}-web`;
const zip = path.join(buildFolder, `${name}.zip`);
let unpacked;

// Every file below `folder`, by its path under it.
function filesUnder(folder, under = '') {
  return fs.readdirSync(path.join(folder, under), {withFileTypes: true}).flatMap((entry) => {
    const relative = path.posix.join(under, entry.name);
    return entry.isDirectory() ? filesUnder(folder, relative) : [relative];
  });
}

before(() => {
  unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'volukira-web-zip-'));
  execFileSync('cmake', ['-E', 'tar', 'xf', zip], {cwd: unpacked});
});

after(() => fs.rmSync(unpacked, {recursive: true, force: true}));

test('the zip holds the page, the game, its icons and the licences, in one folder', () => {
  assert.deepEqual(fs.readdirSync(unpacked), [name]);
  const files = filesUnder(path.join(unpacked, name)).sort();
  const page = ['index.html', 'address.js', 'page.css', 'page.js', 'manifest.webmanifest', 'service-worker.js',
    'volukira.data', 'volukira-more.data', 'volukira.js', 'volukira.wasm', 'icons/48x48.png', 'icons/128x128.png', 'icons/256x256.png'];
  for (const file of page) assert.ok(files.includes(file), `${file} is in the zip`);
  for (const licence of ['VOLUKIRA.txt', 'LICENSE-sawarabi-gothic.txt', 'SDL2/', 'SDL2_image/', 'SDL2_mixer/', 'SDL2_ttf/', 'FreeType/', 'libjpeg/']) {
    assert.ok(files.some((file) => file.startsWith(`licenses/${licence}`)), `licenses/${licence} is in the zip`);
  }
  const unexpected = files.filter((file) => !page.includes(file) && !file.startsWith('licenses/'));
  assert.deepEqual(unexpected, []);
  // The packed game is the one built.
  for (const file of ['volukira.wasm', 'volukira.data', 'volukira-more.data']) {
    assert.ok(fs.readFileSync(path.join(unpacked, name, file)).equals(fs.readFileSync(path.join(buildFolder, file))), file);
  }
});

test('unpacked into a sub-folder of a host, the game starts asking for nothing outside it', async () => {
  const server = await serve(path.join(unpacked, name), {prefix: '/games/volukira/'});
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser);
    await page.goto(server.url(''));
    await waitForGame(page);
    await waitForTitle(page);
    const outside = server.requests.filter((request) => !request.startsWith('/games/volukira/'));
    assert.deepEqual(outside, []);
    for (const file of ['volukira.js', 'volukira.wasm', 'volukira.data', 'address.js', 'page.js', 'page.css']) {
      assert.ok(server.requests.includes(`/games/volukira/${file}`), `${file} was loaded from the folder`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
