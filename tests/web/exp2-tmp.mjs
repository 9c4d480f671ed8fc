import {serve, launch, openPage, waitForGame} from './harness.mjs';
const server = await serve('/work/wt-web/build-web');
const browser = await launch({dumpio: false});
browser.on('disconnected', () => console.log('DISCONNECTED', Date.now() - t0));
const {page, messages, errors} = await openPage(browser); page.on('console', m => console.log('C:', m.text())); page.on('error', e => console.log('PAGE CRASH', e.message));
const t0 = Date.now();
await page.goto(server.url('index.html' + (process.argv[2] || '')));
await waitForGame(page, 60);
console.log('loaded', Date.now() - t0);
if (process.argv[3]) { await page.keyboard.press(process.argv[3]); console.log('pressed', Date.now() - t0); }
for (let i = 0; i < 10; i++) { await new Promise(r => setTimeout(r, 1000)); console.log(i, Date.now() - t0, await page.evaluate(() => document.visibilityState)); }
await browser.close(); await server.close();
