// The menu drawn on a landscape phone, a tap on a chapter, the sound at the first tap and in a hidden tab.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');

const {Browser} = require('./browser');
const {PHONE, element, layout, menuShown, onScreen, openGame, sleep, startServer, tapElement} = require('./game');
const png = require('./png');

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

// The mean colour of a rectangle given in CSS pixels.
function mean(picture, x, y, width, height) {
  const sum = [0, 0, 0];
  let count = 0;
  for (let py = Math.round(y * PHONE.scale); py < (y + height) * PHONE.scale; py += 3) {
    for (let px = Math.round(x * PHONE.scale); px < (x + width) * PHONE.scale; px += 3) {
      picture.at(px, py).forEach((c, i) => { sum[i] += c; });
      ++count;
    }
  }
  return sum.map((c) => c / count);
}

test('draws the menu, and a tap on the first chapter opens the chapter screen', async () => {
  const page = await openGame(browser, server);
  const menu = await menuShown(page);
  assert.deepEqual(menu.screen, {x: 0, y: 0, width: PHONE.width, height: PHONE.height});
  await sleep(500); // the menu's entrance settles
  const picture = png.decode(await page.screenshot());
  assert.equal(picture.width, PHONE.width * PHONE.scale);
  assert.equal(picture.height, PHONE.height * PHONE.scale);
  assert.ok(colours(picture) > 40, 'the screenshot shows a drawn menu');
  // The sky of the menu's background between the title and the cards, not the canvas's black.
  const [r, g, b] = picture.at(Math.floor(picture.width * 0.25), Math.floor(picture.height * 0.22));
  assert.ok(b > 180 && b > r, `a sky colour, found ${[r, g, b]}`);
  // The first chapter's card shows its picture: warm colours over its upper part, where the sky is blue.
  const card = element(menu, 'Chapter_Animals');
  const [cr, , cb] = mean(picture, card.x + card.width * 0.2, card.y + card.height * 0.15, card.width * 0.6, card.height * 0.5);
  assert.ok(cr > cb + 30, `the chapter's picture on its card, found a mean of ${[cr, cb]} (red, blue)`);

  await tapElement(page, card);
  await layout(page, (l) => onScreen(l, 'ScreenChapter'), 'the chapter screen');
  await page.close();
});

test('the sound starts at the first tap, pauses while the tab is hidden, and the hidden tab saves', async () => {
  // A browser of its own with the players' rule: no sound before a gesture.
  const strict = await Browser.launch({autoplay: false});
  try {
    const page = await openGame(strict, server);
    await menuShown(page);
    const audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
    assert.equal(await page.evaluate(audio), 'suspended');
    await page.tap(5, PHONE.height / 2);
    await sleep(300);
    assert.equal(await page.evaluate(audio), 'running');

    const since = page.lines.length;
    const hide = (hidden) => page.evaluate(`(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${hidden}});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}'});
      document.dispatchEvent(new Event('visibilitychange'));
      return new Promise((resolve) => setTimeout(() => resolve(${audio}), 300));
    })()`);
    assert.equal(await hide(true), 'suspended');
    await page.waitForLine(/Storage\|saved .* in the browser's storage/, {since});
    assert.equal(await hide(false), 'running');
  } finally {
    await strict.close();
  }
});
