#!/usr/bin/env node
// The browser build's figures, on its page in headless Chromium over loopback:
//   transfer   what a first visit downloads, compressed as a web server would (gzip -9, brotli)
//   startup    from navigation to the menu taking taps (?quit-at-menu), first and later visits
//   frames     the intervals between the page's animation frames, and what each frame costs the game's
//              thread, while the built-in player plays the busiest board (the first chapter's tenth level),
//              on a landscape phone (844x390 at 3x, and at 2x)
//   memory     the renderer's resident memory and the game's heap, on that board
// Run after scripts/web-build:
//   bench/web-page.js [transfer|startup|frames|memory|all] [--runs N]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const {Browser, Server, pageFolder} = require('../tests/web/browser');

const PHONE = {width: 844, height: 390, scale: 3, touch: true};
const BUSIEST_LEVEL = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// Every file of the build that a first visit fetches: those the service worker keeps.
function buildFiles(folder) {
  const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const listed = JSON.parse(/var FILES = (\[.*\]);/.exec(worker)[1]);
  const files = listed.filter((file) => file !== './').map((file) => file.replace(/^\.\//, ''));
  return [...files, 'sw.js'];
}

function transfer(folder) {
  let gzip = 0;
  let brotli = 0;
  let raw = 0;
  const rows = [];
  for (const file of buildFiles(folder)) {
    const data = fs.readFileSync(path.join(folder, file));
    const g = zlib.gzipSync(data, {level: 9}).length;
    const b = zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    raw += data.length;
    gzip += g;
    brotli += b;
    rows.push({file, raw: data.length, gzip: g, brotli: b});
  }
  rows.sort((a, b) => b.raw - a.raw);
  console.log('transfer of a first visit (files the service worker keeps):');
  for (const row of rows.slice(0, 4)) {
    console.log(`  ${row.file.padEnd(24)} ${mb(row.raw).padStart(9)} raw, ${mb(row.gzip).padStart(9)} gzip, ${mb(row.brotli).padStart(9)} brotli`);
  }
  console.log(`  ${String(rows.length - 4).padStart(2)} more files (page, icons, worker)`);
  console.log(`  total ${mb(raw)} raw, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli 11`);
}

// Milliseconds from the navigation's start to the probe's line, which the game prints once the menu takes
// taps (its first frame that can).
async function startupOnce(browser, server) {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  let at = null;
  const listener = (message) => {
    if (message.sessionId === page.sessionId && message.method === 'Runtime.consoleAPICalled' && at === null) {
      const text = message.params.args.map((arg) => String(arg.value)).join(' ');
      if (text.startsWith('menu interactive')) at = message.params.timestamp;
    }
  };
  browser.listeners.push(listener);
  await page.navigate(server.url + '?quit-at-menu');
  const origin = await page.evaluate('performance.timeOrigin');
  await page.waitForLine(/^menu interactive/, {since: 0, timeout: 60000});
  browser.listeners.splice(browser.listeners.indexOf(listener), 1);
  // The service worker keeps the files only once it is active: a later visit is served from its cache.
  await page.evaluate('navigator.serviceWorker.ready.then(() => true)');
  await page.close();
  return at - origin;
}

async function startup(server, runs) {
  const first = [];
  const later = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await Browser.launch();
    try {
      first.push(await startupOnce(browser, server));
      later.push(await startupOnce(browser, server));
    } finally {
      await browser.close();
    }
  }
  const show = (values) => `median ${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(', ')})`;
  console.log(`navigation to the interactive menu, loopback, ${runs} fresh browsers:`);
  console.log(`  first visit: ${show(first)}`);
  console.log(`  next visit (service worker's cache): ${show(later)}`);
}

// Plays into the busiest level and records every animation frame's time while it is on.
async function busiestBoard(server, measure, device = PHONE) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.emulate(device);
    await page.call('Page.addScriptToEvaluateOnNewDocument', {
      source: `window.__frames = []; (function tick(t) { window.__frames.push(t); requestAnimationFrame(tick); })(0);`,
    });
    await page.navigate(server.url + `?autoplay=${BUSIEST_LEVEL}&bot=perfect&seed=1`);
    await page.waitForLine(new RegExp(`^Level_\\d+_${BUSIEST_LEVEL - 1} (victory|defeat)`), {since: 0, timeout: 600000});
    // The next level's board is dealt once its screen has come in.
    await page.evaluate('new Promise((resolve) => setTimeout(resolve, 3000))');
    const start = await page.evaluate('window.__frames.length');
    const during = await measure(page);
    await page.waitForLine(new RegExp(`^Level_\\d+_${BUSIEST_LEVEL} (victory|defeat)`), {since: 0, timeout: 600000});
    const frames = await page.evaluate(`window.__frames.slice(${start})`);
    const costs = await page.evaluate('Module.frameCosts()');
    // The costs kept are the latest: those of the level are the frames drawn since it began.
    return {frames, costs: costs.slice(Math.max(0, costs.length - (frames.length - 1))), during};
  } finally {
    await browser.close();
  }
}

function figures(values) {
  return `median ${median(values).toFixed(1)} ms, p90 ${percentile(values, 0.9).toFixed(1)}, ` +
      `p99 ${percentile(values, 0.99).toFixed(1)}, slowest ${Math.max(...values).toFixed(1)}`;
}

async function frames(server, device) {
  const {frames: times, costs} = await busiestBoard(server, async () => null, device);
  const intervals = [];
  for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
  const slow = intervals.filter((v) => v > 25).length;
  console.log(`the busiest board (level ${BUSIEST_LEVEL}, perfect player), ${device.width}x${device.height} at ${device.scale}x (${device.width * device.scale}x${device.height * device.scale} pixels):`);
  console.log(`  intervals between animation frames over ${intervals.length} frames: ${figures(intervals)}; ${slow} over 25 ms`);
  console.log(`  the game's frame on its thread (update, drawing commands) over ${costs.length} frames: ${figures(costs)}`);
}

function residentKb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
}

async function memory(server) {
  const {during} = await busiestBoard(server, async (page) => {
    await page.evaluate('new Promise((resolve) => setTimeout(resolve, 5000))');
    const info = await page.browser.call('SystemInfo.getProcessInfo');
    const heap = await page.evaluate('Module.HEAP8.length');
    const metrics = await page.call('Performance.enable').then(() => page.call('Performance.getMetrics'));
    const js = metrics.metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const processes = info.processInfo.map((p) => ({type: p.type, id: p.id, rss: (() => {
      try {
        return residentKb(p.id);
      } catch (e) {
        return 0;
      }
    })()}));
    return {heap, js, processes};
  });
  console.log(`memory on the busiest board (level ${BUSIEST_LEVEL}), 5 s into it:`);
  for (const p of during.processes.filter((p) => p.rss > 0)) {
    console.log(`  ${p.type.padEnd(9)} process ${String(p.id).padStart(7)}: resident ${(p.rss / 1024).toFixed(1)} MB`);
  }
  console.log(`  the game's WebAssembly memory ${mb(during.heap)}, JavaScript heap in use ${mb(during.js)}`);
}

async function main() {
  const args = process.argv.slice(2);
  const what = args.find((a) => !a.startsWith('--')) || 'all';
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
  const folder = pageFolder();
  console.log(`bench/web-page.js ${args.join(' ')}: build ${fs.readFileSync(path.join(folder, 'version.txt'), 'utf8').trim()}`);
  const server = await Server.start(folder);
  try {
    if (what === 'transfer' || what === 'all') transfer(folder);
    if (what === 'startup' || what === 'all') await startup(server, runs);
    if (what === 'frames' || what === 'all') {
      await frames(server, PHONE);
      await frames(server, {...PHONE, scale: 2});
    }
    if (what === 'memory' || what === 'all') await memory(server);
  } finally {
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
