// The browser's side of the engine: the page's storage, its safe area, new tabs, web requests, the
// back button, and the pause when the page is hidden. The page around the canvas (app/web) sets
// Module.onGameStarted, Module.onGameEnded and Module.onNotice to show what happens.

mergeInto(LibraryManager.library, {
  // SDL's audio resumes its context at the first gesture through autoResumeAudioContext.
  $TarvoBrowser__deps: ['$autoResumeAudioContext', '$dynCall', 'malloc', 'free'],
  $TarvoBrowser__postset: 'TarvoBrowser.install();',
  $TarvoBrowser: {
    databaseName: 'tarvo-memory',
    storeName: 'files',
    database: null,
    // Why the browser's storage cannot be used, once known (a private window, storage switched off).
    refusal: null,
    // What the storage holds, as last confirmed: path -> bytes.
    confirmed: {},
    committing: false,
    noticed: false,
    waiting: {},
    dataFolder: '',

    install: function() {
      addOnPreRun(function() {
        addRunDependency('tarvo-storage');
        TarvoBrowser.load().then(function() { removeRunDependency('tarvo-storage'); });
      });
      if (navigator.storage && navigator.storage.persist) {
        // Asks the browser not to clear the game's storage under pressure; it may say no.
        navigator.storage.persist().catch(function() {});
      }
      var hidden = function(isHidden) {
        TarvoBrowser.pauseAudio(isHidden);
        if (runtimeInitialized && Module['_tarvo_browser_hidden']) Module['_tarvo_browser_hidden'](isHidden ? 1 : 0);
      };
      document.addEventListener('visibilitychange', function() { TarvoBrowser.pauseAudio(document.hidden); });
      // The browsers start sound only in the events that count as a gesture: the end of a touch, a click,
      // a key (a touch's start does not, and SDL's own resumption listens to that one only).
      ['touchend', 'pointerup', 'click', 'keydown'].forEach(function(type) {
        document.addEventListener(type, function() { if (!document.hidden) TarvoBrowser.pauseAudio(false); }, true);
      });
      // Leaving the page (a reload, a closed tab, another address) is a pause too: progress is saved.
      window.addEventListener('pagehide', function() { hidden(true); });
      window.addEventListener('pageshow', function(event) { if (event.persisted) hidden(false); });
      // The back button stays on the page and is the game's back key: an entry of the page's own in the
      // history takes it. Browsers skip entries that a page added before the player touched it, so the
      // entry is added (again) at the player's gestures.
      var guarded = false;
      var guard = function() {
        if (guarded) return;
        guarded = true;
        history.pushState({tarvo: 'game'}, '');
      };
      ['touchend', 'pointerup', 'click', 'keydown'].forEach(function(type) {
        document.addEventListener(type, guard, true);
      });
      window.addEventListener('popstate', function() {
        guarded = false;
        if (runtimeInitialized && Module['_tarvo_browser_back']) Module['_tarvo_browser_back']();
      });
      // The tappable elements as drawn, in CSS pixels, and the screen with its safe area.
      Module['layout'] = function() {
        return runtimeInitialized ? JSON.parse(UTF8ToString(Module['_tarvo_developer_layout']())) : null;
      };
      // What the latest frames cost the game's thread, in milliseconds (at most 1024).
      Module['frameCosts'] = function() {
        var room = 1024;
        var buffer = _malloc(room * 4);
        try {
          var count = Module['_tarvo_developer_frame_costs'](buffer, room);
          return Array.from(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + count));
        } finally {
          _free(buffer);
        }
      };
      Module['analyticsLines'] = function() {
        var path = TarvoBrowser.join(TarvoBrowser.dataFolder, 'analytics.jsonl');
        try {
          return FS.readFile(path, {encoding: 'utf8'}).split('\n').filter(Boolean).map(JSON.parse);
        } catch (e) {
          return [];
        }
      };
    },

    pauseAudio: function(pause) {
      var context = Module['SDL2'] && Module['SDL2'].audioContext;
      if (!context) return;
      if (pause && context.state === 'running') context.suspend();
      if (!pause && context.state === 'suspended') context.resume();
    },

    notice: function(text) {
      if (Module['onNotice']) Module['onNotice'](text);
    },

    describe: function(error) {
      if (!error) return 'no reason given';
      return (error.name ? error.name + ': ' : '') + (error.message || String(error));
    },

    join: function(folder, name) {
      return folder.replace(/\/+$/, '') + '/' + name;
    },

    open: function() {
      return new Promise(function(resolve, reject) {
        if (typeof indexedDB === 'undefined') {
          reject(new Error('this browser has no IndexedDB'));
          return;
        }
        var request;
        try {
          request = indexedDB.open(TarvoBrowser.databaseName, 1);
        } catch (e) {
          reject(e);
          return;
        }
        request.onupgradeneeded = function() { request.result.createObjectStore(TarvoBrowser.storeName); };
        request.onsuccess = function() { resolve(request.result); };
        request.onerror = function() { reject(request.error); };
        request.onblocked = function() { reject(new Error('another tab holds an older version of the storage')); };
      });
    },

    // Puts every stored file back into the page's file system before the game starts.
    load: function() {
      return TarvoBrowser.open().then(function(database) {
        TarvoBrowser.database = database;
        return new Promise(function(resolve, reject) {
          var transaction = database.transaction(TarvoBrowser.storeName, 'readonly');
          var request = transaction.objectStore(TarvoBrowser.storeName).openCursor();
          request.onsuccess = function() {
            var cursor = request.result;
            if (!cursor) {
              resolve();
              return;
            }
            var path = String(cursor.key);
            var data = cursor.value instanceof Uint8Array ? cursor.value : new Uint8Array(cursor.value);
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
            FS.writeFile(path, data);
            TarvoBrowser.confirmed[path] = data;
            cursor.continue();
          };
          transaction.onerror = function() { reject(transaction.error); };
        });
      }).catch(function(error) {
        TarvoBrowser.refusal = TarvoBrowser.describe(error);
      });
    },

    same: function(a, b) {
      if (!a || !b || a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i]) return false;
      }
      return true;
    },

    // One transaction with the folder's changed and removed files, written to disk before it completes.
    commit: function(folder) {
      if (TarvoBrowser.committing) {
        TarvoBrowser.waiting[folder] = true;
        return;
      }
      var prefix = TarvoBrowser.join(folder, '');
      var present = {};
      var changed = [];
      var removed = [];
      try {
        FS.readdir(folder).forEach(function(name) {
          var path = prefix + name;
          if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) return;
          var data = FS.readFile(path);
          present[path] = true;
          if (!TarvoBrowser.same(TarvoBrowser.confirmed[path], data)) changed.push([path, data]);
        });
      } catch (e) {
        TarvoBrowser.report(false, folder, TarvoBrowser.describe(e));
        return;
      }
      Object.keys(TarvoBrowser.confirmed).forEach(function(path) {
        if (path.indexOf(prefix) === 0 && path.indexOf('/', prefix.length) < 0 && !present[path]) removed.push(path);
      });
      TarvoBrowser.committing = true;
      var written = TarvoBrowser.database ? Promise.resolve(TarvoBrowser.database) : TarvoBrowser.open();
      written.then(function(database) {
        TarvoBrowser.database = database;
        return new Promise(function(resolve, reject) {
          var transaction = database.transaction(TarvoBrowser.storeName, 'readwrite', {durability: 'strict'});
          var store = transaction.objectStore(TarvoBrowser.storeName);
          changed.forEach(function(entry) { store.put(entry[1], entry[0]); });
          removed.forEach(function(path) { store.delete(path); });
          transaction.oncomplete = function() { resolve(); };
          transaction.onabort = function() { reject(transaction.error || new Error('the transaction was aborted')); };
          // Sent at once: the page may be going away.
          if (transaction.commit) transaction.commit();
        });
      }).then(function() {
        changed.forEach(function(entry) { TarvoBrowser.confirmed[entry[0]] = entry[1]; });
        removed.forEach(function(path) { delete TarvoBrowser.confirmed[path]; });
        TarvoBrowser.report(true, folder, '');
      }, function(error) {
        TarvoBrowser.report(false, folder, TarvoBrowser.refusal || TarvoBrowser.describe(error));
      }).then(function() {
        TarvoBrowser.committing = false;
        var next = Object.keys(TarvoBrowser.waiting);
        TarvoBrowser.waiting = {};
        next.forEach(TarvoBrowser.commit);
      });
    },

    report: function(ok, folder, message) {
      if (!ok && !TarvoBrowser.noticed) {
        TarvoBrowser.noticed = true;
        TarvoBrowser.notice('This browser does not keep the game\'s progress (' + message + '). You can play on, but your progress may be gone next time.');
      }
      if (!runtimeInitialized) return;
      var top = stackSave();
      try {
        Module['_tarvo_storage_done'](ok ? 1 : 0, allocateUTF8OnStack(folder), allocateUTF8OnStack(message));
      } finally {
        stackRestore(top);
      }
    },

    fetches: {},
  },

  tarvo_storage_commit__deps: ['$TarvoBrowser'],
  tarvo_storage_commit: function(folder) {
    TarvoBrowser.commit(UTF8ToString(folder));
  },

  tarvo_page_safe_area__deps: ['$TarvoBrowser'],
  tarvo_page_safe_area: function(insets) {
    var probe = TarvoBrowser.safeAreaProbe;
    if (!probe) {
      probe = TarvoBrowser.safeAreaProbe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var values = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (var i = 0; i < 4; ++i) {
      {{{ makeSetValue('insets', 'i * 8', 'parseFloat(values[i]) || 0', 'double') }}};
    }
  },

  tarvo_page_started: function() {
    if (Module['onGameStarted']) Module['onGameStarted']();
  },

  tarvo_page_ended: function() {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  tarvo_page_open_url: function(address) {
    window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
    return 1;
  },

  tarvo_page_data_folder__deps: ['$TarvoBrowser'],
  tarvo_page_data_folder: function(folder) {
    TarvoBrowser.dataFolder = UTF8ToString(folder);
    // A storage refused from the start is told at once, not at the first save.
    if (TarvoBrowser.refusal) TarvoBrowser.report(false, TarvoBrowser.dataFolder, TarvoBrowser.refusal);
  },

  tarvo_fetch_start__deps: ['$TarvoBrowser', 'malloc', 'free'],
  tarvo_fetch_start: function(id, url, timeoutSeconds) {
    var address = UTF8ToString(url);
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutSeconds * 1000);
    TarvoBrowser.fetches[id] = controller;
    var finish = function(status, statusLine, body, error) {
      clearTimeout(timer);
      if (!TarvoBrowser.fetches[id]) return; // cancelled
      delete TarvoBrowser.fetches[id];
      var length = body ? body.length : 0;
      var data = _malloc(Math.max(1, length));
      if (length) HEAPU8.set(body, data);
      var top = stackSave();
      try {
        Module['_tarvo_fetch_done'](id, status, allocateUTF8OnStack(statusLine), data, length, allocateUTF8OnStack(error));
      } finally {
        stackRestore(top);
        _free(data);
      }
    };
    fetch(address, {signal: controller.signal, credentials: 'omit', redirect: 'follow'}).then(function(response) {
      var statusLine = 'HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : '');
      return response.arrayBuffer().then(function(buffer) {
        finish(response.status, statusLine, new Uint8Array(buffer), '');
      }, function(error) {
        finish(response.status, statusLine, null, 'The answer could not be read: ' + TarvoBrowser.describe(error));
      });
    }, function(error) {
      finish(0, '', null, controller.signal.aborted
          ? 'No answer within ' + timeoutSeconds + ' s'
          : 'The browser could not fetch the address (no connection, or its server does not let this page read it)');
    });
  },

  tarvo_fetch_cancel__deps: ['$TarvoBrowser'],
  tarvo_fetch_cancel: function(id) {
    var controller = TarvoBrowser.fetches[id];
    delete TarvoBrowser.fetches[id];
    if (controller) controller.abort();
  },
});
