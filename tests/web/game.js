// What the page's tests share: device shapes, waiting on the page, reading the game's layout.
'use strict';

const assert = require('node:assert/strict');

const {Server, pageFolder} = require('./browser');

const PHONE = {width: 844, height: 390, scale: 3, touch: true};
const TABLET = {width: 1024, height: 768, scale: 2, touch: true};
const PORTRAIT_PHONE = {width: 390, height: 844, scale: 3, touch: true};
// Where the game keeps its preferences in the page's file system (SDL's per-user folder).
const PREFERENCES = '/libsdl/Tarvo/Memory/preferences.json';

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
  const seen = JSON.stringify(last) || '';
  throw new Error(`waited ${timeout} ms for ${what}; last seen: ${seen.length > 800 ? seen.slice(0, 800) + '…' : seen}\n` +
      page.lines.slice(-30).join('\n'));
}

// The game's tappable elements and screen (Module.layout), once check holds for them.
function layout(page, check, what) {
  return until(page, 'window.Module && Module.layout && Module.layout()', (l) => !!l && check(l), {what});
}

const element = (l, name) => l.elements.find((e) => e.name === name && e.interactable);
const onScreen = (l, screen) => l.elements.some((e) => e.path.includes(`${screen}/`) && e.interactable);
const menuShown = (page) => layout(page, (l) => !!element(l, 'Chapter_Animals'), 'the menu');

async function openGame(browser, server, query = '', device = PHONE) {
  const page = await browser.newPage();
  await page.emulate(device);
  await page.navigate(server.url + query);
  return page;
}

async function tapElement(page, e) {
  await page.tap(e.x + e.width / 2, e.y + e.height / 2);
}

// Every tappable element lies inside the screen's safe area and overlaps no other; every drawn text lies
// inside the screen and overlaps no other text.
function assertTidy(l, where) {
  const slack = 0.5;
  const inside = (e, area) => e.x >= area.x - slack && e.y >= area.y - slack &&
      e.x + e.width <= area.x + area.width + slack && e.y + e.height <= area.y + area.height + slack;
  // A text's rectangle is its line box, taller than its letters: lines set close may touch by a sliver.
  const overlap = (a, b, lineSlack = 0) => Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > slack &&
      Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > slack + lineSlack * Math.min(a.height, b.height);
  const noneOverlap = (rects, what, lineSlack) => {
    for (let i = 0; i < rects.length; ++i) {
      for (let j = i + 1; j < rects.length; ++j) {
        assert.ok(!overlap(rects[i], rects[j], lineSlack), `${where}: ${what(rects[i])} overlaps ${what(rects[j])}`);
      }
    }
  };
  const tappable = l.elements.filter((e) => e.interactable && e.width > 0 && e.height > 0);
  assert.ok(tappable.length > 0, `${where}: nothing to tap`);
  for (const e of tappable) {
    assert.ok(inside(e, l.safeArea), `${where}: ${e.path} ${JSON.stringify(e)} leaves the safe area ${JSON.stringify(l.safeArea)}`);
  }
  noneOverlap(tappable, (e) => e.path);
  const texts = l.texts.filter((t) => t.text.trim() !== '' && t.width > 0 && t.height > 0);
  for (const t of texts) {
    assert.ok(inside(t, l.screen), `${where}: the text "${t.text}" ${JSON.stringify(t)} is cut by the screen's edge`);
  }
  noneOverlap(texts, (t) => `the text "${t.text}" (${t.path})`, 0.2);
}

// The built page, served for one test file.
async function startServer() {
  return Server.start(pageFolder());
}

module.exports = {
  PHONE, TABLET, PORTRAIT_PHONE, PREFERENCES,
  sleep, until, layout, element, onScreen, menuShown, openGame, tapElement, assertTidy, startServer,
};
