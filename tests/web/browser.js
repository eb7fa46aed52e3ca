// Drives a headless Chromium through its DevTools protocol, with nothing but node's own modules: a small
// WebSocket client, the protocol's calls, a static file server for the page, and the helpers the page's
// tests and the benchmark share.
'use strict';

const childProcess = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

// A WebSocket client for the protocol's one connection: text messages, no extensions.
class Socket {
  static open(url) {
    return new Promise((resolve, reject) => {
      const address = new URL(url);
      const key = crypto.randomBytes(16).toString('base64');
      const request = http.request({
        host: address.hostname,
        port: address.port,
        path: address.pathname,
        headers: {
          Connection: 'Upgrade',
          Upgrade: 'websocket',
          'Sec-WebSocket-Key': key,
          'Sec-WebSocket-Version': '13',
        },
      });
      request.on('upgrade', (response, socket, head) => {
        const expected = crypto.createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
        if (response.headers['sec-websocket-accept'] !== expected) {
          reject(new Error('the DevTools endpoint answered the WebSocket handshake wrongly'));
          socket.destroy();
          return;
        }
        resolve(new Socket(socket, head));
      });
      request.on('response', (response) => reject(new Error(`no WebSocket at ${url}: HTTP ${response.statusCode}`)));
      request.on('error', reject);
      request.end();
    });
  }

  constructor(socket, head) {
    this.socket = socket;
    this.buffer = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
    this.fragments = [];
    this.onMessage = () => {};
    this.onClose = () => {};
    socket.setNoDelay(true);
    socket.on('data', (data) => {
      this.buffer = Buffer.concat([this.buffer, data]);
      this.parse();
    });
    socket.on('close', () => this.onClose());
    socket.on('error', () => {});
  }

  parse() {
    for (;;) {
      const b = this.buffer;
      if (b.length < 2) return;
      const fin = (b[0] & 0x80) !== 0;
      const opcode = b[0] & 0x0f;
      let length = b[1] & 0x7f;
      let at = 2;
      if (length === 126) {
        if (b.length < 4) return;
        length = b.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (b.length < 10) return;
        length = Number(b.readBigUInt64BE(2));
        at = 10;
      }
      if (b.length < at + length) return;
      const payload = b.subarray(at, at + length);
      this.buffer = b.subarray(at + length);
      if (opcode === 0x8) {
        this.socket.end();
        return;
      }
      if (opcode === 0x9) {
        this.frame(0xa, payload);
        continue;
      }
      if (opcode === 0x1 || opcode === 0x0) {
        this.fragments.push(Buffer.from(payload));
        if (fin) {
          const text = Buffer.concat(this.fragments).toString('utf8');
          this.fragments = [];
          this.onMessage(text);
        }
      }
    }
  }

  frame(opcode, payload) {
    const mask = crypto.randomBytes(4);
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header[0] = 0x80 | opcode;
      header[1] = 0x80 | 126;
      header.writeUInt16BE(payload.length, 2);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x80 | opcode;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    const masked = Buffer.alloc(payload.length);
    for (let i = 0; i < payload.length; ++i) masked[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  send(text) {
    this.frame(0x1, Buffer.from(text, 'utf8'));
  }

  close() {
    this.socket.destroy();
  }
}

function findChromium() {
  if (process.env.TARVO_CHROMIUM) return process.env.TARVO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  throw new Error('Chromium was not found on PATH (scripts/install-deps --web installs it; TARVO_CHROMIUM names another)');
}

// One headless Chromium with a profile of its own (kept across restarts when profileDir is given).
class Browser {
  // autoplay: sound may start without a gesture (the players' browsers wait for one).
  static async launch({profileDir, autoplay = true} = {}) {
    const profile = profileDir || fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--disable-quic', '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      `--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'document-user-activation-required'}`,
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium refuses to start as root with its sandbox on; the players' browsers keep it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // A process group of its own, so that killing it ends its helper processes too.
    const child = childProcess.spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
    const endpoint = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('Chromium did not open its DevTools port:\n' + text)), 30000);
      child.stderr.on('data', (data) => {
        text += data;
        const match = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (match) {
          clearTimeout(timer);
          resolve(match[1]);
        }
      });
      child.on('exit', (code) => reject(new Error(`Chromium ended (${code}):\n${text}`)));
    });
    child.stderr.resume();
    const browser = new Browser(child, await Socket.open(endpoint), profile, !profileDir);
    return browser;
  }

  constructor(child, socket, profile, ownsProfile) {
    this.child = child;
    this.socket = socket;
    this.profile = profile;
    this.ownsProfile = ownsProfile;
    this.nextId = 1;
    this.calls = new Map();
    this.listeners = [];
    socket.onMessage = (text) => {
      const message = JSON.parse(text);
      if (message.id !== undefined) {
        const call = this.calls.get(message.id);
        this.calls.delete(message.id);
        if (!call) return;
        if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
        else call.resolve(message.result);
      } else {
        for (const listener of this.listeners) listener(message);
      }
    };
    socket.onClose = () => {
      for (const call of this.calls.values()) call.reject(new Error(`${call.method}: the browser went away`));
      this.calls.clear();
    };
  }

  call(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.calls.set(id, {resolve, reject, method});
      this.socket.send(JSON.stringify(message));
    });
  }

  async newPage() {
    const {targetId} = await this.call('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.call('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    await page.enable();
    return page;
  }

  // Ends the browser as a crash or a power cut would: no chance to write anything more.
  async kill() {
    this.socket.close();
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve();
      else this.child.once('exit', () => resolve());
    });
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch (e) {
      // the group is gone already
    }
    await exited;
    // The helpers of the group end a moment after the browser itself.
    for (let i = 0; i < 50; ++i) {
      try {
        process.kill(-this.child.pid, 0);
      } catch (e) {
        return;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async close() {
    try {
      await Promise.race([this.call('Browser.close'), new Promise((resolve) => setTimeout(resolve, 3000))]);
    } catch (e) {
      // already gone
    }
    await this.kill();
    // The browser's helper processes may still be writing into the profile for a moment.
    if (this.ownsProfile) fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
  }
}

// One tab: navigation, the console, input, device shapes, screenshots.
class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.lines = [];
    this.waiters = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((arg) => arg.value !== undefined ? String(arg.value) : (arg.description || '')).join(' ');
        this.line(`${message.params.type}: ${text}`, text);
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        const text = (details.exception && details.exception.description) || details.text;
        this.line(`exception: ${text}`, text);
      }
    });
  }

  line(full, text) {
    this.lines.push(full);
    if (process.env.TARVO_WEB_VERBOSE) console.log(`  [page] ${full}`);
    for (const waiter of [...this.waiters]) {
      if (waiter.test(text)) {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        waiter.resolve(text);
      }
    }
  }

  call(method, params = {}) {
    return this.browser.call(method, params, this.sessionId);
  }

  async enable() {
    await this.call('Runtime.enable');
    await this.call('Page.enable');
    await this.call('Network.enable');
  }

  // The next console line (from now, or already seen when since is given) that matches.
  waitForLine(pattern, {timeout = 60000, since = null} = {}) {
    const test = (text) => (pattern instanceof RegExp ? pattern.test(text) : text.includes(pattern));
    if (since !== null) {
      const seen = this.lines.slice(since).find((full) => test(full));
      if (seen) return Promise.resolve(seen);
    }
    return new Promise((resolve, reject) => {
      // A timer left behind would keep node running until it fires, long after the line came.
      const timer = setTimeout(() => {
        const index = this.waiters.indexOf(waiter);
        if (index < 0) return;
        this.waiters.splice(index, 1);
        reject(new Error(`no console line ${pattern} within ${timeout} ms; the page said:\n` + this.lines.slice(-40).join('\n')));
      }, timeout);
      const waiter = {test, resolve: (text) => {
        clearTimeout(timer);
        resolve(text);
      }};
      this.waiters.push(waiter);
    });
  }

  // Resolves at the page's next load event; made before the call that loads it, so that the event is not missed.
  nextLoad() {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.sessionId === this.sessionId && message.method === 'Page.loadEventFired') {
          this.browser.listeners.splice(this.browser.listeners.indexOf(listener), 1);
          resolve();
        }
      };
      this.browser.listeners.push(listener);
    });
  }

  async navigate(url) {
    const loaded = this.nextLoad();
    await this.call('Page.navigate', {url});
    await loaded;
  }

  async reload() {
    const loaded = this.nextLoad();
    await this.call('Page.reload', {ignoreCache: false});
    await loaded;
  }

  async evaluate(expression) {
    const result = await this.call('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) {
      throw new Error(`page script failed: ${(result.exceptionDetails.exception || {}).description || result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  // A phone or tablet: CSS size, pixel ratio, touch, landscape or portrait.
  async emulate({width, height, scale = 1, touch = false}) {
    await this.call('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: scale, mobile: touch,
      screenOrientation: {type: width >= height ? 'landscapePrimary' : 'portraitPrimary', angle: width >= height ? 90 : 0},
    });
    await this.call('Emulation.setTouchEmulationEnabled', {enabled: touch, maxTouchPoints: touch ? 5 : 1});
  }

  // A tap at CSS pixels: one finger down and up.
  async tap(x, y) {
    const point = {x, y, id: 1, radiusX: 4, radiusY: 4, force: 1};
    await this.call('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
    await new Promise((resolve) => setTimeout(resolve, 80));
    await this.call('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  async click(x, y) {
    await this.call('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
    await this.call('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
    await new Promise((resolve) => setTimeout(resolve, 50));
    await this.call('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
  }

  async key(key, code, keyCode) {
    await this.call('Input.dispatchKeyEvent', {type: 'rawKeyDown', key, code, windowsVirtualKeyCode: keyCode});
    await this.call('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode});
  }

  // The page as drawn, in device pixels (PNG bytes).
  async screenshot() {
    const {data} = await this.call('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.browser.call('Target.closeTarget', {targetId: this.targetId});
  }
}

const MIME = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};

// Serves the page's folder on 127.0.0.1; stop() takes the network away, as a phone going offline.
class Server {
  static async start(folder, port = 0) {
    const server = new Server(folder);
    await new Promise((resolve) => server.http.listen(port, '127.0.0.1', resolve));
    return server;
  }

  constructor(folder) {
    this.folder = path.resolve(folder);
    this.requests = [];
    this.sockets = new Set();
    this.http = http.createServer((request, response) => {
      const url = new URL(request.url, 'http://127.0.0.1');
      let file = path.normalize(path.join(this.folder, decodeURIComponent(url.pathname)));
      if (!file.startsWith(this.folder)) {
        response.writeHead(403).end();
        return;
      }
      if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
      this.requests.push(url.pathname);
      fs.readFile(file, (error, data) => {
        if (error) {
          response.writeHead(404).end();
          return;
        }
        response.writeHead(200, {'Content-Type': MIME[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
        response.end(data);
      });
    });
    this.http.on('connection', (socket) => {
      this.sockets.add(socket);
      socket.on('close', () => this.sockets.delete(socket));
    });
  }

  get url() {
    return `http://127.0.0.1:${this.http.address().port}/`;
  }

  stop() {
    for (const socket of this.sockets) socket.destroy();
    return new Promise((resolve) => this.http.close(() => resolve()));
  }
}

// The folder of the built page: TARVO_WEB_PAGE, else build/web of this tree.
function pageFolder() {
  const folder = process.env.TARVO_WEB_PAGE || path.join(__dirname, '..', '..', 'build', 'web');
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error(`no built page in ${folder}: run scripts/web-build`);
  }
  return folder;
}

module.exports = {Browser, Page, Server, pageFolder};
