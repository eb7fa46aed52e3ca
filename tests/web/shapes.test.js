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

for (const [name, device] of [['a landscape phone', PHONE], ['a landscape tablet', TABLET]]) {
  test(`${name} draws the menu and the chapter screen without clipped or overlapping elements`, async () => {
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

test('a portrait phone gets the turn message, then the game once rotated', async () => {
  const page = await game.openGame(browser, server, '?language=English', PORTRAIT_PHONE);
  const turned = await game.layout(page, (l) => l.screen.height > l.screen.width && l.texts.some((t) => t.text === 'Turn your device'), 'the turn message on a portrait screen');
  assert.equal(turned.screen.width, PORTRAIT_PHONE.width);
  await page.emulate(PHONE);
  const menu = await game.layout(page, (l) => !!game.element(l, 'Chapter_Animals') && l.screen.width > l.screen.height, 'the menu in landscape');
  assert.deepEqual(menu.screen, {x: 0, y: 0, width: PHONE.width, height: PHONE.height});
  assert.ok(!menu.texts.some((t) => t.text === 'Turn your device'), 'the message has gone');
  await page.close();
});
