// Phones and tablets of other shapes: nothing tappable clipped or overlapping, the portrait message.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');

const {Browser} = require('./browser');
const game = require('./game');

const {PHONE, PORTRAIT_PHONE, TABLET} = game;

let server;
let browser;
before(async () => {
  server = await game.startServer();
  browser = await Browser.launch();
});
after(async () => {
  await browser.close();
  await server.stop();
});

// The tablet's layouts and the portrait message come with the screens' work on every shape, which has not
// landed yet: until then these two run, but their failures are reported as to do.
const LAYOUTS_PENDING = 'the layouts for every screen shape have not landed yet';

for (const [name, device, todo] of [['a landscape phone', PHONE, false], ['a landscape tablet', TABLET, LAYOUTS_PENDING]]) {
  test(`${name} draws the menu and the chapter screen without clipped or overlapping elements`, {todo}, async () => {
    const page = await game.openGame(browser, server, '', device);
    const menu = await game.menuShown(page);
    assert.deepEqual(menu.screen, {x: 0, y: 0, width: device.width, height: device.height});
    await game.sleep(800);
    game.assertTidy(await page.evaluate('Module.layout()'), `${name}, menu`);
    await game.tapElement(page, game.element(menu, 'Chapter_Animals'));
    await game.layout(page, (l) => game.onScreen(l, 'ScreenChapter'), 'the chapter screen');
    await game.sleep(800);
    game.assertTidy(await page.evaluate('Module.layout()'), `${name}, chapter screen`);
    await page.close();
  });
}

test('a portrait phone gets the turn message, then the game once rotated', {todo: LAYOUTS_PENDING}, async () => {
  const page = await game.openGame(browser, server, '', PORTRAIT_PHONE);
  await game.until(page, 'window.Module && Module.layout && Module.layout()', (l) => !!l && l.screen.height > l.screen.width, {what: 'a portrait screen'});
  await page.waitForLine(/turn your device/i, {since: 0});
  await page.emulate(PHONE);
  const menu = await game.layout(page, (l) => !!game.element(l, 'Chapter_Animals') && l.screen.width > l.screen.height, 'the menu in landscape');
  assert.deepEqual(menu.screen, {x: 0, y: 0, width: PHONE.width, height: PHONE.height});
  await page.close();
});
