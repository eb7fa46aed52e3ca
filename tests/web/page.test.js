// The browser build on its real page, in headless Chromium: drawing, taps, the built-in player, saves
// that survive a reload and a killed browser, a garbage stored file, device shapes, the hidden tab and
// offline play. Run by scripts/test after scripts/web-build (node --test tests/web).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');

const {Browser, Server, pageFolder} = require('./browser');
const png = require('./png');

const PHONE = {width: 844, height: 390, scale: 3, touch: true};
const TABLET = {width: 1024, height: 768, scale: 2, touch: true};
const PORTRAIT_PHONE = {width: 390, height: 844, scale: 3, touch: true};
const PREFERENCES = '/libsdl/Tarvo/Memory/preferences.json';

let server;
before(async () => {
  server = await Server.start(pageFolder());
});
after(async () => {
  if (server) await server.stop();
});

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls the page until check(value of expression) holds; returns that value.
async function until(page, expression, check, {timeout = 60000, what = expression} = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await page.evaluate(expression);
      if (check(last)) return last;
    } catch (e) {
      last = e.message;
    }
    await sleep(100);
  }
  throw new Error(`waited ${timeout} ms for ${what}; last seen: ${JSON.stringify(last)}\n` + page.lines.slice(-30).join('\n'));
}

const layout = (page, check, what) => until(page, 'window.Module && Module.layout && Module.layout()', (l) => !!l && check(l), {what});
const element = (l, name) => l.elements.find((e) => e.name === name && e.interactable);
const onScreen = (l, screen) => l.elements.some((e) => e.path.includes(`${screen}/`) && e.interactable);

async function openGame(browser, query = '', device = PHONE) {
  const page = await browser.newPage();
  await page.emulate(device);
  await page.navigate(server.url + query);
  return page;
}

// Every tappable element lies inside the screen's safe area and overlaps no other.
function assertTidy(l, where) {
  const inside = (e, area) => e.x >= area.x - 0.5 && e.y >= area.y - 0.5 &&
      e.x + e.width <= area.x + area.width + 0.5 && e.y + e.height <= area.y + area.height + 0.5;
  const tappable = l.elements.filter((e) => e.interactable && e.width > 0 && e.height > 0);
  assert.ok(tappable.length > 0, `${where}: nothing to tap`);
  for (const e of tappable) {
    assert.ok(inside(e, l.safeArea), `${where}: ${e.path} ${JSON.stringify(e)} leaves the safe area ${JSON.stringify(l.safeArea)}`);
  }
  for (let i = 0; i < tappable.length; ++i) {
    for (let j = i + 1; j < tappable.length; ++j) {
      const a = tappable[i];
      const b = tappable[j];
      const overlapX = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
      const overlapY = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
      assert.ok(overlapX <= 0.5 || overlapY <= 0.5, `${where}: ${a.path} overlaps ${b.path}`);
    }
  }
}

// Distinct colours among a grid of samples: a drawn screen has many, a blank canvas one.
function colours(picture) {
  const seen = new Set();
  for (let y = 5; y < picture.height; y += Math.floor(picture.height / 24)) {
    for (let x = 5; x < picture.width; x += Math.floor(picture.width / 48)) {
      seen.add(picture.at(x, y).map((c) => c >> 4).join(','));
    }
  }
  return seen.size;
}

describe('the page on a landscape phone', () => {
  let browser;
  before(async () => {
    browser = await Browser.launch();
  });
  after(async () => {
    await browser.close();
  });

  test('draws the menu, and a tap on the first chapter opens the chapter screen', async () => {
    const page = await openGame(browser);
    const menu = await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu');
    await sleep(500); // the menu's entrance settles
    const picture = png.decode(await page.screenshot());
    assert.equal(picture.width, PHONE.width * PHONE.scale);
    assert.equal(picture.height, PHONE.height * PHONE.scale);
    assert.ok(colours(picture) > 40, 'the screenshot shows a drawn menu');
    // The sky of the menu's background at the top, not the canvas's black.
    const [r, g, b] = picture.at(Math.floor(picture.width * 0.25), Math.floor(picture.height * 0.22));
    assert.ok(b > 180 && b > r, `a sky colour at the top, found ${[r, g, b]}`);
    assert.deepEqual(menu.screen, {x: 0, y: 0, width: PHONE.width, height: PHONE.height});

    const card = element(menu, 'Chapter_Animals');
    await page.tap(card.x + card.width / 2, card.y + card.height / 2);
    await layout(page, (l) => onScreen(l, 'ScreenChapter'), 'the chapter screen');
    await page.close();
  });

  test('a hidden tab saves the progress and pauses the sound', async () => {
    const page = await openGame(browser);
    await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu');
    const since = page.lines.length;
    const state = (hidden) => page.evaluate(`(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${hidden}});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}'});
      document.dispatchEvent(new Event('visibilitychange'));
      return new Promise((resolve) => setTimeout(() => resolve(Module.SDL2.audioContext.state), 300));
    })()`);
    assert.equal(await state(true), 'suspended');
    await page.waitForLine(/Storage\|saved .* in the browser's storage/, {since});
    assert.equal(await state(false), 'running');
    await page.close();
  });
});

describe('progress in the browser storage', () => {
  test('the built-in player wins three levels; a killed browser and a reload continue at the next level', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-profile-'));
    try {
      let browser = await Browser.launch({profileDir: profile});
      let page = await openGame(browser, '?autoplay=3&bot=perfect&seed=5');
      for (const level of [1, 2, 3]) {
        await page.waitForLine(new RegExp(`^Level_\\d+_${level} victory`), {timeout: 120000, since: 0});
      }
      await until(page, "!document.getElementById('ended').hidden", Boolean, {what: 'the game to end'});
      await page.waitForLine(/Storage\|saved/, {since: 0});
      // Reported as saved, then the browser dies with no chance to write anything more.
      await browser.kill();

      browser = await Browser.launch({profileDir: profile});
      page = await openGame(browser, '?autoplay=1&bot=perfect&seed=5');
      await page.waitForLine(/^Level_\d+_4 victory/, {timeout: 120000, since: 0});
      await page.waitForLine(/Storage\|saved/, {since: 0});
      const since = page.lines.length;
      await page.reload();
      await page.waitForLine(/^Level_\d+_5 victory/, {timeout: 120000, since});
      await browser.close();
    } finally {
      fs.rmSync(profile, {recursive: true, force: true});
    }
  });

  test('a garbage stored file is reported, kept aside, and the game starts fresh', async () => {
    const browser = await Browser.launch();
    try {
      const page = await openGame(browser);
      await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu');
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
      const fresh = await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu of a fresh game');
      assert.ok(fresh.elements.length > 0);
    } finally {
      await browser.close();
    }
  });
});

describe('device shapes', () => {
  let browser;
  before(async () => {
    browser = await Browser.launch();
  });
  after(async () => {
    await browser.close();
  });

  for (const [name, device] of [['a landscape phone', PHONE], ['a landscape tablet', TABLET]]) {
    test(`${name} draws the menu and the chapter screen without clipped or overlapping elements`, async () => {
      const page = await openGame(browser, '', device);
      const menu = await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu');
      assert.deepEqual(menu.screen, {x: 0, y: 0, width: device.width, height: device.height});
      await sleep(800);
      assertTidy(await page.evaluate('Module.layout()'), `${name}, menu`);
      const card = element(menu, 'Chapter_Animals');
      await page.tap(card.x + card.width / 2, card.y + card.height / 2);
      await layout(page, (l) => onScreen(l, 'ScreenChapter'), 'the chapter screen');
      await sleep(800);
      assertTidy(await page.evaluate('Module.layout()'), `${name}, chapter screen`);
      await page.close();
    });
  }

  test('a portrait phone gets the turn message, then the game once rotated', async () => {
    const page = await openGame(browser, '', PORTRAIT_PHONE);
    await until(page, 'window.Module && Module.layout && Module.layout()', (l) => !!l && l.screen.height > l.screen.width, {what: 'a portrait screen'});
    await page.waitForLine(/turn your device/i, {since: 0});
    await page.emulate(PHONE);
    const menu = await layout(page, (l) => !!element(l, 'Chapter_Animals') && l.screen.width > l.screen.height, 'the menu in landscape');
    assert.deepEqual(menu.screen, {x: 0, y: 0, width: PHONE.width, height: PHONE.height});
    await page.close();
  });
});

describe('offline', () => {
  test('after one visit, a reload without a network starts the game', async () => {
    const browser = await Browser.launch();
    const offlineServer = await Server.start(pageFolder());
    try {
      const page = await browser.newPage();
      await page.emulate(PHONE);
      await page.navigate(offlineServer.url);
      await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu');
      const version = fs.readFileSync(path.join(pageFolder(), 'version.txt'), 'utf8').trim();
      await until(page, `navigator.serviceWorker.ready.then((r) => !!r.active && caches.has('tarvo-memory-${version}'))`, Boolean, {what: 'the offline cache'});
      await offlineServer.stop();
      await page.call('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      const since = page.lines.length;
      await page.reload();
      await layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu, offline');
      assert.ok(page.lines.slice(since).some((line) => line.includes('Page|build ' + version)));
    } finally {
      await browser.close();
      await offlineServer.stop().catch(() => {});
    }
  });
});
