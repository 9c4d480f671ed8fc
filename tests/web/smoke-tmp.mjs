import {serve, launch, openPage, waitForGame} from '/work/wt-web/tests/web/harness.mjs';
const server = await serve('/work/wt-web/build-web', {more: {'/tests/replays/': '/work/wt-web/tests/replays'}});
const browser = await launch();
const {page, messages, errors} = await openPage(browser);
const t0 = Date.now();
await page.goto(server.url('index.html' + (process.argv[2] || '')));
try { await waitForGame(page, 60); } catch (e) { console.log('wait failed', e.message); }
console.log('loaded after', Date.now() - t0);
await new Promise(r => setTimeout(r, Number(process.argv[3] || 3000)));
await page.screenshot({path: '/tmp/shot.png'});
console.log(JSON.stringify(messages, null, 1).slice(0, 3000));
console.log('errors', errors);
console.log(await page.evaluate(() => document.getElementById('verify-result').textContent));
await browser.close();
await server.close();
