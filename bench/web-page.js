#!/usr/bin/env node
// The browser build's figures, on its page in headless Chromium over loopback:
//   transfer   what a first visit downloads, compressed as a web server would (gzip -9, brotli)
//   startup    from navigation to the menu taking taps (?quit-at-menu), first and later visits
//   frames     the intervals between the page's animation frames, and what each frame costs the game's
//              thread, while the built-in player plays the busiest board (the level with the most tiles, its
//              progress up to there put in the page's storage first),
//              on a landscape phone (844x390 at 3x, and at 2x), beside the floor of this browser: a bare
//              WebGL canvas of the same size, only cleared at each frame, and one that draws a picture over
//              all of it
//   memory     on that board, the game in a tab of its own: the private memory of the page's renderer process
//              (its pages that no other process shares, from /proc), the browser's own account of it (its
//              private footprint and allocators), the WebAssembly memory and how much of it is written
// Run after scripts/web-build:
//   bench/web-page.js [transfer|startup|frames|memory|all] [--runs N]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const {Browser, Server, pageFolder} = require('../tests/web/browser');

const ROOT = path.resolve(__dirname, '..');
const PHONE = {width: 844, height: 390, scale: 3, touch: true};
// Where the game keeps its preferences in the page's file system, and the page's database of stored files.
const PREFERENCES = '/libsdl/Tarvo/Memory/preferences.json';

// The busiest board: the level with the most tiles (the last such in play order), from the game's content.
function busiestLevel() {
  const config = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets', 'GameConfig.json'), 'utf8')).fields;
  let best = null;
  config.chapters.forEach((chapter, c) => (chapter.levels || []).forEach((level, l) => {
    const tiles = Number(/Preset(\d+)$/.exec(level.preset)[1]);
    if (!best || tiles >= best.tiles) best = {chapter: c, level: l, tiles};
  }));
  // Every level before it won with three stars, every chapter before it open and presented: the built-in
  // player's next level is that board.
  const chapters = config.chapters.map((chapter, c) => ({
    levels: (chapter.levels || []).map((level, l) => ({
      stars: c < best.chapter || (c === best.chapter && l < best.level) ? 3 : 0, attempts: 0,
    })),
    tileImpressions: [],
    isPresented: c <= best.chapter,
  }));
  const preferences = {
    general_GameHints: JSON.stringify({tapsCostSteps: true}),
    general_GameSession: JSON.stringify({chapters}),
  };
  return {...best, name: `Level_${best.chapter + 1}_${best.level + 1}`, preferences: JSON.stringify(preferences, null, '\t')};
}
const BUSIEST = busiestLevel();

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function until(page, expression, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100)) {
    if (await page.evaluate(expression).catch(() => false)) return;
  }
  throw new Error(`waited ${timeout} ms for ${expression}`);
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
    // A first visit makes the page's storage; away from the game, the progress up to the busiest board goes
    // in. That happens in a tab of its own, closed before the game's tab opens: the browser keeps a page
    // navigated away from (its back-forward cache), and in the same process the earlier visits' game would
    // count towards the memory of this one.
    const setup = await browser.newPage();
    await setup.emulate(device);
    await setup.navigate(server.url + '?quit-at-menu');
    await setup.waitForLine(/^menu interactive/, {since: 0, timeout: 60000});
    await setup.navigate(server.url + 'version.txt');
    await setup.evaluate(`new Promise((resolve, reject) => {
      const open = indexedDB.open('tarvo-memory', 1);
      open.onsuccess = () => {
        const transaction = open.result.transaction('files', 'readwrite');
        transaction.objectStore('files').put(new TextEncoder().encode(${JSON.stringify(BUSIEST.preferences)}), '${PREFERENCES}');
        transaction.oncomplete = () => { open.result.close(); resolve(); };
        transaction.onerror = () => reject(transaction.error);
      };
      open.onerror = () => reject(open.error);
    })`);
    // The renderer that ran the setup's game (the most processor time so far) stays for a while once its tab
    // is closed.
    const renderers = (await browser.call('SystemInfo.getProcessInfo')).processInfo.filter((p) => p.type === 'renderer');
    const setupRenderer = renderers.sort((a, b) => b.cpuTime - a.cpuTime)[0].id;
    await setup.close();
    const page = await browser.newPage();
    await page.emulate(device);
    await page.call('Page.addScriptToEvaluateOnNewDocument', {
      source: `window.__frames = []; (function tick(t) { window.__frames.push(t); requestAnimationFrame(tick); })(0);`,
    });
    const since = page.lines.length;
    await page.navigate(server.url + '?autoplay=1&bot=perfect&seed=1');
    await until(page, "window.Module && Module.layout && Module.layout() && Module.layout().elements.some((e) => e.path.startsWith('ScreenGame/'))", 60000);
    // The board is dealt once the level's screen has come in.
    await sleep(3000);
    const start = await page.evaluate('window.__frames.length');
    const during = await measure(page);
    const result = await page.waitForLine(/^Level_\d+_\d+ (victory|defeat)/, {since, timeout: 600000});
    if (!result.startsWith(`${BUSIEST.name} `)) {
      throw new Error(`the player played another level than ${BUSIEST.name}: ${page.lines.slice(since).join('\n')}`);
    }
    const frames = await page.evaluate(`window.__frames.slice(${start})`);
    const costs = await page.evaluate('Module.frameCosts()');
    // The costs kept are the latest: those of the level are the frames drawn since it began.
    return {frames, costs: costs.slice(Math.max(0, costs.length - (frames.length - 1))), during, setupRenderer};
  } finally {
    await browser.close();
  }
}

function figures(values) {
  return `median ${median(values).toFixed(1)} ms, p90 ${percentile(values, 0.9).toFixed(1)}, ` +
      `p99 ${percentile(values, 0.99).toFixed(1)}, slowest ${Math.max(...values).toFixed(1)}`;
}

// The floor of this machine's browser for a canvas of that size: a WebGL canvas filling the same viewport,
// of the game's kind (opaque, no depth or stencil buffer, no antialiasing), only cleared at each animation
// frame, nothing of the game. Its intervals are what the browser's compositing allows here (headless
// Chromium draws WebGL in software, SwiftShader), whatever the page draws.
async function floorIntervals(device, pictures = 0) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.emulate(device);
    await page.evaluate(`(() => {
      document.body.style.margin = '0';
      const canvas = document.createElement('canvas');
      canvas.style.cssText = 'display: block; width: 100vw; height: 100vh';
      canvas.width = innerWidth * devicePixelRatio;
      canvas.height = innerHeight * devicePixelRatio;
      document.body.appendChild(canvas);
      const gl = canvas.getContext('webgl', {alpha: false, depth: false, stencil: false, antialias: false});
      // A picture of 1024x512 made up here, blended over the whole canvas as the game draws its background.
      const shader = (type, source) => {
        const made = gl.createShader(type);
        gl.shaderSource(made, source);
        gl.compileShader(made);
        return made;
      };
      const program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER,
          'attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
          'precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv); }'));
      gl.linkProgram(program);
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      const pixels = new Uint8Array(1024 * 512 * 4).map((_, i) => (i * 37) & 255);
      gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1024, 512, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
      window.__frames = [];
      (function tick(t) {
        window.__frames.push(t);
        gl.clearColor((t / 1000) % 1, 0.5, 0.5, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        for (let i = 0; i < ${pictures}; ++i) gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
        requestAnimationFrame(tick);
      })(0);
    })()`);
    await sleep(1000);
    const start = await page.evaluate('window.__frames.length');
    await sleep(10000);
    const times = await page.evaluate(`window.__frames.slice(${start})`);
    const intervals = [];
    for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
    return intervals;
  } finally {
    await browser.close();
  }
}

async function frames(server, device) {
  const {frames: times, costs} = await busiestBoard(server, async () => null, device);
  const intervals = [];
  for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
  const slow = intervals.filter((v) => v > 25).length;
  console.log(`the busiest board (${BUSIEST.name}, ${BUSIEST.tiles} tiles, perfect player), ${device.width}x${device.height} at ${device.scale}x (${device.width * device.scale}x${device.height * device.scale} pixels):`);
  console.log(`  intervals between animation frames over ${intervals.length} frames: ${figures(intervals)}; ${slow} over 25 ms`);
  console.log(`  the game's frame on its thread (update, drawing commands) over ${costs.length} frames: ${figures(costs)}`);
  const floor = await floorIntervals(device);
  console.log(`  floor: a WebGL canvas of that size, only cleared, over ${floor.length} frames: ${figures(floor)}`);
  const picture = await floorIntervals(device, 1);
  console.log(`  the same canvas drawing one picture over all of it (as the game's background), over ${picture.length} frames: ${figures(picture)}`);
}

// Resident, proportional (shared pages split among their sharers) and private memory of a process, in kB.
function memoryKb(pid) {
  const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (name) => Number((new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup) || [0, 0])[1]);
  return {rss: field('Rss'), pss: field('Pss'), private: field('Private_Clean') + field('Private_Dirty')};
}

// The private kB of the process's anonymous writable mappings of exactly `bytes`: the WebAssembly memory is
// one such mapping of its current size, of which only the pages the game has written are resident.
function privateOfMappingKb(pid, bytes) {
  let total = 0;
  let inside = false;
  for (const line of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const mapping = /^([0-9a-f]+)-([0-9a-f]+) rw-p \S+ \S+ 0\s*$/.exec(line);
    if (mapping) {
      inside = parseInt(mapping[2], 16) - parseInt(mapping[1], 16) === bytes;
    } else if (/^[0-9a-f]+-[0-9a-f]+ /.test(line)) {
      inside = false;
    } else if (inside) {
      const field = /^Private_(Clean|Dirty):\s+(\d+)/.exec(line);
      if (field) total += Number(field[2]);
    }
  }
  return total;
}

// The browser's own account of its processes' memory (its memory-infra dumps): for each process id its
// private footprint and the sizes its allocators report, by name ("malloc", "partition_alloc/partitions/
// array_buffer", "webgl", ...), in bytes.
async function browserMemoryDump(browser) {
  const dumps = [];
  let complete;
  const done = new Promise((resolve) => { complete = resolve; });
  const listener = (message) => {
    if (message.method === 'Tracing.dataCollected') dumps.push(...message.params.value.filter((e) => e.ph === 'v'));
    if (message.method === 'Tracing.tracingComplete') complete();
  };
  browser.listeners.push(listener);
  try {
    await browser.call('Tracing.start', {
      traceConfig: {includedCategories: ['disabled-by-default-memory-infra'], excludedCategories: ['*'],
                    memoryDumpConfig: {triggers: []}},
    });
    await browser.call('Tracing.requestMemoryDump', {deterministic: true, levelOfDetail: 'detailed'});
    await browser.call('Tracing.end');
    await done;
  } finally {
    browser.listeners.splice(browser.listeners.indexOf(listener), 1);
  }
  // A process's totals and its allocators come in separate events.
  const byProcess = new Map();
  for (const dump of dumps) {
    const entry = byProcess.get(dump.pid) || {footprint: 0, allocators: {}};
    const totals = dump.args.dumps.process_totals;
    if (totals && totals.private_footprint_bytes) entry.footprint = parseInt(totals.private_footprint_bytes, 16);
    for (const [name, value] of Object.entries(dump.args.dumps.allocators || {})) {
      if (value.attrs && value.attrs.size) entry.allocators[name] = parseInt(value.attrs.size.value, 16);
    }
    byProcess.set(dump.pid, entry);
  }
  return byProcess;
}

async function memory(server) {
  const {during, setupRenderer} = await busiestBoard(server, async (page) => {
    await sleep(5000);
    const info = await page.browser.call('SystemInfo.getProcessInfo');
    const heap = await page.evaluate('Module.HEAP8.length');
    const metrics = await page.call('Performance.enable').then(() => page.call('Performance.getMetrics'));
    const js = metrics.metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const processes = [];
    for (const p of info.processInfo) {
      try {
        processes.push({type: p.type, id: p.id, cpu: p.cpuTime, ...memoryKb(p.id)});
      } catch (e) {
        // gone meanwhile
      }
    }
    // The page's renderer is the one that ran the game: by far the most processor time of the renderers.
    const renderer = processes.filter((p) => p.type === 'renderer').sort((a, b) => b.cpu - a.cpu)[0];
    renderer.heapResidentKb = privateOfMappingKb(renderer.id, heap);
    const dumps = await browserMemoryDump(page.browser);
    return {heap, js, processes, renderer, dumps};
  });
  const {renderer, dumps} = during;
  const show = (p) => `resident ${(p.rss / 1024).toFixed(1)} MB, proportional ${(p.pss / 1024).toFixed(1)} MB, ` +
      `private ${(p.private / 1024).toFixed(1)} MB`;
  const own = dumps.get(renderer.id) || {footprint: 0, allocators: {}};
  const size = (name) => own.allocators[name] || 0;
  const data = fs.statSync(path.join(pageFolder(), 'tarvo-memory.data')).size;
  console.log(`memory on the busiest board (${BUSIEST.name}, ${BUSIEST.tiles} tiles), 5 s into it, the game in a tab of its own:`);
  console.log(`  the page's renderer process: ${show(renderer)}; the browser's private footprint of it ${mb(own.footprint)}`);
  console.log(`    the game's WebAssembly memory ${mb(during.heap)}, of it written so far (resident) ${(renderer.heapResidentKb / 1024).toFixed(1)} MB; ` +
      `the packed assets ${mb(data)}; JavaScript heap in use ${mb(during.js)}`);
  console.log(`    the browser's allocators: malloc ${mb(size('malloc'))}, partition_alloc ${mb(size('partition_alloc'))} ` +
      `(array buffers ${mb(size('partition_alloc/partitions/array_buffer'))}, buffers ${mb(size('partition_alloc/partitions/buffer'))}), ` +
      `v8 ${mb(size('v8'))}, blink_gc ${mb(size('blink_gc'))}, GPU transfer and command buffers ${mb(size('gpu'))} (shared with the GPU process)`);
  const sum = (suffix) => Object.entries(own.allocators).filter(([name]) => /^webgl\/[^/]+\/drawing_buffer\//.test(name) &&
      name.endsWith(suffix)).reduce((total, [, bytes]) => total + bytes, 0);
  console.log(`    WebGL's drawing buffer, held by the GPU process: colour ${mb(sum('/back_color_buffer'))}, ` +
      `depth and stencil ${mb(sum('/depth_stencil_buffer'))}`);
  for (const p of during.processes.filter((p) => p.id !== renderer.id)) {
    const footprint = dumps.has(p.id) ? `; private footprint ${mb(dumps.get(p.id).footprint)}` : '';
    const kind = p.id === setupRenderer ? "the setup tab's renderer (closed)" : p.type === 'renderer' ? 'other renderer' : p.type;
    console.log(`  ${kind} process: ${show(p)}${footprint}`);
  }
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

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
