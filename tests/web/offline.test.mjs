// Offline after the first visit: the worker keeps the game's files, and a second visit with the
// host gone and the network cut still starts the game.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve, launch, openPage, waitForGame, waitForTitle, waitUntil, peek, buildFolder} from './harness.mjs';

const version = process.env.VOLUKIRA_VERSION || '1.0.0';
const keptCount = 13;  // the page's files the worker keeps (service-worker.js)

test('a second visit without a network starts the game from the kept files', async () => {
  // The browser's profile is kept between the visits, as a player's is.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'volukira-web-profile-'));
  const server = await serve(buildFolder, {prefix: '/volukira/'});
  const address = server.url('index.html');
  let browser = await launch({userDataDir: profile});
  try {
    let tab = await openPage(browser);
    await tab.page.goto(address);
    await waitForGame(tab.page);
    await peek(tab.page, 'navigator.serviceWorker.ready.then(() => true)');
    const keptFiles = `caches.open('volukira-${version}').then((cache) => cache.keys()).then((kept) => kept.length)`;
    await waitUntil('the worker kept the game\u2019s files', async () => (await peek(tab.page, keptFiles)) >= keptCount,
      {seconds: 120, every: 500});
    assert.deepEqual(tab.errors, []);
    await browser.close();

    await server.close();
    browser = await launch({userDataDir: profile});
    tab = await openPage(browser);
    await tab.page.setOfflineMode(true);
    await tab.page.goto(address);
    await waitForGame(tab.page);
    await waitForTitle(tab.page);
    // The worker answered for the host that is gone: only the failed fetches it fell back from
    // are reported.
    assert.deepEqual(tab.errors.filter((error) => !/ERR_INTERNET_DISCONNECTED|ERR_CONNECTION_REFUSED|Failed to load resource/.test(error)), []);
  } finally {
    await browser.close();
    await server.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

test('a new version replaces the files kept by the last one', async () => {
  const worker = fs.readFileSync(path.join(buildFolder, 'service-worker.js'), 'utf8');
  const replaced = {'/volukira/service-worker.js': worker};
  const server = await serve(buildFolder, {prefix: '/volukira/', replaced});
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser);
    await page.goto(server.url('index.html'));
    await waitForGame(page);
    const keptBy = "caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name).then((cache) => cache.keys()).then((kept) => name + ':' + kept.length))))";
    const waitFor = (expected) => waitUntil(`the files kept as ${JSON.stringify(expected)}`,
      async () => JSON.stringify(await peek(page, keptBy)) === JSON.stringify(expected), {seconds: 120, every: 500});
    await waitFor([`volukira-${version}:${keptCount}`]);
    // The next version: its worker is another file, under another name.
    replaced['/volukira/service-worker.js'] = worker.replace(`'volukira-${version}'`, "'volukira-next'");
    await page.reload();
    await waitForGame(page);
    await waitFor([`volukira-next:${keptCount}`]);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
