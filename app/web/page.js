// Starts the game on the page: checks that the browser can run it, downloads the code (compiled while it
// arrives) and the packed assets with a progress bar, passes the address's options to the game, and offers
// full screen.
'use strict';

(function() {
  var body = document.body;
  var version = body.dataset.version;
  // Sizes of the build's files, for a progress bar that is right also when the server compresses them.
  var sizes = JSON.parse(body.dataset.sizes || '{}');
  var name = 'tarvo-memory';

  function show(id) {
    ['loading', 'problem', 'ended'].forEach(function(screen) {
      document.getElementById(screen).hidden = screen !== id;
    });
  }

  function problem(text) {
    document.querySelector('#problem .message').textContent = text;
    show('problem');
  }

  var noticeTimer = 0;
  function notice(text) {
    var box = document.getElementById('notice');
    box.textContent = text;
    box.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function() { box.hidden = true; }, 10000);
  }

  function hasWebGL() {
    try {
      var canvas = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (canvas.getContext('webgl') || canvas.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    problem('This browser cannot run Tarvo Memory: it has no WebAssembly. Please open the game in a current version of Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (!hasWebGL()) {
    problem('This browser cannot draw Tarvo Memory: WebGL is missing or switched off. Please switch on hardware acceleration, or open the game in another browser.');
    return;
  }

  // Offline play and installation: the service worker keeps this build's files.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('Page|the game cannot be kept for offline play: ' + error);
    });
  }

  // The address's options are the game's command line: ?autoplay=3&bot=perfect&seed=7 and the like.
  var valued = ['autoplay', 'bot', 'bot-forget', 'bot-pace', 'input', 'rewarded', 'seed', 'language', 'ads-fill',
                'ads-delay', 'audio'];
  var flags = ['dev', 'quit-at-menu'];
  var query = new URLSearchParams(location.search);
  var ratio = window.devicePixelRatio || 1;
  var args = ['--assets', '/assets',
              '--screen', Math.max(1, Math.round(innerWidth * ratio)) + 'x' + Math.max(1, Math.round(innerHeight * ratio))];
  valued.forEach(function(option) {
    if (query.has(option)) args.push('--' + option, query.get(option));
  });
  flags.forEach(function(option) {
    if (query.has(option)) args.push('--' + option);
  });

  // The download's progress over the build's files; sizes[file] is a file's size unpacked.
  var received = {};
  function progress() {
    var total = 0;
    var done = 0;
    Object.keys(sizes).forEach(function(file) {
      total += sizes[file];
      done += Math.min(received[file] || 0, sizes[file]);
    });
    var share = total > 0 ? done / total : 0;
    var bar = document.querySelector('#loading .bar');
    bar.firstElementChild.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', Math.round(share * 100));
    document.querySelector('#loading .status').textContent = 'Loading… ' + Math.round(share * 100) + '%';
  }

  // The same answer, counting its bytes as they arrive.
  function counting(response, file) {
    if (!response.body || typeof TransformStream === 'undefined') return response;
    var seen = 0;
    var body = response.body.pipeThrough(new TransformStream({
      transform: function(chunk, controller) {
        seen += chunk.length;
        received[file] = seen;
        progress();
        controller.enqueue(chunk);
      },
    }));
    return new Response(body, {status: response.status, statusText: response.statusText, headers: response.headers});
  }

  // The code compiles while it downloads, beside the download of the packed assets.
  function instantiate(imports, receive) {
    var file = name + '.wasm';
    fetch(file).then(function(response) {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      var counted = counting(response, file);
      var type = response.headers.get('Content-Type') || '';
      if (WebAssembly.instantiateStreaming && type.indexOf('application/wasm') === 0) {
        return WebAssembly.instantiateStreaming(counted, imports);
      }
      return counted.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function(result) {
      receive(result.instance, result.module);
    }, function(error) {
      problem('The game could not be loaded (' + error.message + '). Please check the connection and reload the page.');
    });
    return {};
  }

  var canvas = document.getElementById('canvas');
  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    onGameStarted: function() {
      document.getElementById('loading').hidden = true;
      canvas.focus();
      offerFullscreen();
    },
    onGameEnded: function() {
      show('ended');
      document.getElementById('fullscreen').hidden = true;
    },
    onNotice: notice,
    instantiateWasm: instantiate,
    // The packed assets' download reports "Downloading data... (loaded/total)".
    setStatus: function(text) {
      var counts = /\((\d+)\/(\d+)\)/.exec(text);
      if (counts) {
        received[name + '.data'] = Number(counts[1]);
        progress();
      }
    },
    onAbort: function(what) {
      problem('Tarvo Memory stopped with an error (' + what + '). Reloading the page starts it again; your saved progress is kept.');
    },
  };

  var script = document.createElement('script');
  script.src = name + '.js';
  script.onerror = function() { problem('The game could not be loaded. Please check the connection and reload the page.'); };
  document.body.appendChild(script);

  document.getElementById('again').addEventListener('click', function() { location.reload(); });

  // Full screen where the browser allows it; in full screen a phone turns to landscape where it can. The
  // button floats over the game's title for a few seconds after the start, after leaving full screen and
  // after a turn of the device, then goes, so that it never stays over anything of the game.
  function offerFullscreen() {
    var button = document.getElementById('fullscreen');
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
    var timer = 0;
    function offer() {
      clearTimeout(timer);
      button.hidden = !!(document.fullscreenElement || document.webkitFullscreenElement);
      if (!button.hidden) timer = setTimeout(function() { button.hidden = true; }, 6000);
    }
    button.addEventListener('click', function() {
      button.hidden = true;
      Promise.resolve(request.call(root, {navigationUI: 'hide'})).then(function() {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function() {}).then(function() { canvas.focus(); });
    });
    document.addEventListener('fullscreenchange', offer);
    document.addEventListener('webkitfullscreenchange', offer);
    if (screen.orientation) screen.orientation.addEventListener('change', offer);
    offer();
  }

  // Text selection, the context menu and double-tap zoom stay off over the game.
  document.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  document.addEventListener('selectstart', function(event) { event.preventDefault(); });
  document.addEventListener('dblclick', function(event) { event.preventDefault(); }, {passive: false});
  document.addEventListener('touchmove', function(event) { event.preventDefault(); }, {passive: false});
  document.addEventListener('gesturestart', function(event) { event.preventDefault(); });

  console.log('Page|build ' + version);
})();
