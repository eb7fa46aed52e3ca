// What the page does for the game as a phone's system would: the back button, new tabs for addresses, the
// browser's language, storage that is refused, the end of the game.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');

const {Browser} = require('./browser');
const {PHONE, element, layout, menuShown, onScreen, openGame, sleep, startServer, tapElement, until} = require('./game');

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await Browser.launch();
});
after(async () => {
  await browser.close();
  await server.stop();
});

const showing = (l, text) => l.texts.some((t) => t.text === text);

test('the browser back button and Escape are the back key; quitting ends the page with the progress saved', async () => {
  const page = await openGame(browser, server, '?language=English');
  await menuShown(page);
  // A player's first touch (on nothing of the game's) lets the page keep the back button.
  await page.tap(5, PHONE.height / 2);
  await page.evaluate('history.back()');
  await layout(page, (l) => showing(l, 'Leaving already?'), 'the exit confirmation after the back button');
  await sleep(1000); // the window has come in and takes keys
  await page.key('Escape', 'Escape', 27);
  await layout(page, (l) => !showing(l, 'Leaving already?') && !!element(l, 'Chapter_Animals'), 'the menu after Escape');
  // Still on the game's page: the back button did not leave it.
  assert.equal(await page.evaluate('location.pathname'), '/');

  await page.tap(5, PHONE.height / 2);
  await page.evaluate('history.back()');
  await layout(page, (l) => showing(l, 'Leaving already?'), 'the exit confirmation again');
  await sleep(1000);
  const confirm = await page.evaluate('Module.layout()');
  const quit = confirm.elements.find((e) => e.interactable && e.path.includes('WindowExitConfirm') && /quit|exit|yes|ok/i.test(e.name));
  assert.ok(quit, `a quit button among ${confirm.elements.map((e) => e.path).join(', ')}`);
  const since = page.lines.length;
  await tapElement(page, quit);
  await until(page, "!document.getElementById('ended').hidden", Boolean, {what: 'the page saying the game is closed'});
  await page.waitForLine(/Storage\|saved/, {since});
  await page.close();
});

test('the privacy page opens in a new tab that cannot reach back into the game', async () => {
  const page = await openGame(browser, server, '?language=English');
  const menu = await menuShown(page);
  await browser.call('Target.setDiscoverTargets', {discover: true});
  const opened = new Promise((resolve) => {
    browser.listeners.push((message) => {
      if (message.method === 'Target.targetCreated' && message.params.targetInfo.type === 'page' &&
          message.params.targetInfo.openerId === page.targetId) {
        resolve(message.params.targetInfo);
      }
    });
  });
  await tapElement(page, element(menu, 'Policy'));
  const tab = await Promise.race([opened, sleep(15000).then(() => null)]);
  assert.ok(tab, 'a new tab was opened');
  // The address shows once the tab has tried to load it (there is no network here).
  const {sessionId} = await browser.call('Target.attachToTarget', {targetId: tab.targetId, flatten: true});
  const reached = await browser.call('Runtime.evaluate', {expression: 'window.opener === null', returnByValue: true}, sessionId);
  assert.equal(reached.result.value, true, 'the new tab has no handle on the game');
  const info = await browser.call('Target.getTargetInfo', {targetId: tab.targetId});
  assert.match(info.targetInfo.url || tab.url, /^https:\/\/tarvo\.example\//);
  await browser.call('Target.closeTarget', {targetId: tab.targetId});
  await browser.call('Target.setDiscoverTargets', {discover: false});
  await page.close();
});

test("the game speaks the browser's first language", async () => {
  // A browser of its own: the language chosen once is kept in the game's storage.
  const german = await Browser.launch();
  try {
    const page = await german.newPage();
    await page.emulate(PHONE);
    const {userAgent} = await german.call('Browser.getVersion');
    await page.call('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: 'de-DE,de,en'});
    await page.navigate(server.url);
    assert.equal(await page.evaluate('navigator.languages[0]'), 'de-DE');
    await layout(page, (l) => showing(l, 'Tiere') && showing(l, 'Memory-Paare'), 'the menu in German');
  } finally {
    await german.close();
  }
});

test('where the browser refuses its storage the game says so once and plays on', async () => {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  // As a private window or a browser with storage switched off does.
  await page.call('Page.addScriptToEvaluateOnNewDocument', {
    source: `Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('storage is switched off', 'SecurityError'); }});`,
  });
  await page.navigate(server.url + '?language=English');
  const menu = await menuShown(page);
  const hide = (hidden) => page.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${hidden}});
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  for (let i = 0; i < 3; ++i) {
    await hide(true);
    await hide(false);
  }
  await page.waitForLine(/Storage\|the browser refused to keep the game's files/, {since: 0});
  await sleep(500);
  const refusals = page.lines.filter((line) => line.includes("Storage|the browser refused to keep the game's files"));
  assert.equal(refusals.length, 1, refusals.join('\n'));
  assert.match(refusals[0], /SecurityError: storage is switched off/);
  const notice = await page.evaluate("(() => { const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent; })()");
  assert.match(notice, /does not keep the game's progress/);
  await tapElement(page, element(menu, 'Chapter_Animals'));
  await layout(page, (l) => onScreen(l, 'ScreenChapter'), 'the chapter screen, storage or not');
  await page.close();
});
