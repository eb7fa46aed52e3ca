// After one visit the game starts without a network, from the service worker's cache.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {Browser, pageFolder} = require('./browser');
const {PHONE, menuShown, startServer, until} = require('./game');

test('after one visit, a reload without a network starts the game', async () => {
  const browser = await Browser.launch();
  const server = await startServer();
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    await page.navigate(server.url);
    await menuShown(page);
    const version = fs.readFileSync(path.join(pageFolder(), 'version.txt'), 'utf8').trim();
    await until(page, `navigator.serviceWorker.ready.then((r) => !!r.active && caches.has('tarvo-memory-${version}'))`, Boolean, {what: 'the offline cache'});
    await server.stop();
    await page.call('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    const since = page.lines.length;
    await page.reload();
    await menuShown(page);
    assert.ok(page.lines.slice(since).some((line) => line.includes('Page|build ' + version)), 'the same build started again');
  } finally {
    await browser.close();
    await server.stop().catch(() => {});
  }
});
