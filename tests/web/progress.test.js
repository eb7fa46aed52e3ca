// Progress in the browser's storage: the built-in player's wins survive a killed browser and a reload; a
// stored file made garbage is reported, kept aside, and the game starts fresh.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');

const {Browser} = require('./browser');
const {PREFERENCES, menuShown, openGame, startServer, until} = require('./game');

let server;
before(async () => {
  server = await startServer();
});
after(async () => {
  await server.stop();
});

test('the built-in player wins three levels; a killed browser and a reload continue at the next level', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-profile-'));
  try {
    let browser = await Browser.launch({profileDir: profile});
    let page = await openGame(browser, server, '?autoplay=3&bot=perfect&seed=5');
    for (const level of [1, 2, 3]) {
      await page.waitForLine(new RegExp(`^Level_\\d+_${level} victory`), {timeout: 120000, since: 0});
    }
    await until(page, "!document.getElementById('ended').hidden", Boolean, {what: 'the game to end'});
    await page.waitForLine(/Storage\|saved/, {since: 0});
    // The analytics lines are kept beside the progress, readable from the console.
    const analytics = await page.evaluate('Module.analyticsLines()');
    const completed = analytics.filter((line) => line.type === 'progression' && line.status === 'Complete');
    assert.equal(completed.length, 3, JSON.stringify(analytics.slice(-6)));
    // Reported as saved, then the browser dies with no chance to write anything more.
    await browser.kill();

    browser = await Browser.launch({profileDir: profile});
    page = await openGame(browser, server, '?autoplay=1&bot=perfect&seed=5');
    await page.waitForLine(/^Level_\d+_4 victory/, {timeout: 120000, since: 0});
    await page.waitForLine(/Storage\|saved/, {since: 0});
    const since = page.lines.length;
    await page.reload();
    await page.waitForLine(/^Level_\d+_5 victory/, {timeout: 120000, since});
    await browser.close();
  } finally {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
  }
});

test('a garbage stored file is reported, kept aside, and the game starts fresh', async () => {
  const browser = await Browser.launch();
  try {
    const page = await openGame(browser, server);
    await menuShown(page);
    // Away from the game (which saves as it goes), on a page of the same origin, the stored file goes bad.
    await page.navigate(server.url + 'version.txt');
    const garbage = [0x9f, 0x00, 0x7b, 0xff, 0x22, 0x61, 0x0a, 0x13, 0xc3, 0x28];
    await page.evaluate(`new Promise((resolve, reject) => {
      const open = indexedDB.open('tarvo-memory', 1);
      open.onsuccess = () => {
        const transaction = open.result.transaction('files', 'readwrite');
        transaction.objectStore('files').put(new Uint8Array(${JSON.stringify(garbage)}), '${PREFERENCES}');
        transaction.oncomplete = () => { open.result.close(); resolve(); };
        transaction.onerror = () => reject(transaction.error);
      };
      open.onerror = () => reject(open.error);
    })`);
    const since = page.lines.length;
    await page.navigate(server.url);
    const report = await page.waitForLine(/Preferences file '.*preferences\.json' is unusable/, {since});
    assert.match(report, /is unusable \(it is not valid JSON \(byte 1\)\); moved it to '(.*)' and started with empty preferences/);
    const aside = /moved it to '([^']+)'/.exec(report)[1];
    await page.waitForLine(/Storage\|saved/, {since});
    const stored = await page.evaluate(`new Promise((resolve) => {
      const open = indexedDB.open('tarvo-memory', 1);
      open.onsuccess = () => {
        const store = open.result.transaction('files').objectStore('files');
        const keys = store.getAllKeys();
        keys.onsuccess = () => {
          const aside = store.get('${aside}');
          aside.onsuccess = () => resolve({keys: keys.result, aside: Array.from(aside.result || [])});
        };
      };
    })`);
    assert.deepEqual(stored.aside, garbage, 'the garbage is kept, byte for byte');
    assert.ok(!stored.keys.includes(PREFERENCES), 'the unusable file is no longer under its name');
    await menuShown(page);
  } finally {
    await browser.close();
  }
});
