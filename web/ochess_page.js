// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: draws the 80 x 25 screen as text, queues the keys and pointer presses
// for the program, plays its tones, keeps its files in IndexedDB, and shows the move listing. The
// program (ochess.js, compiled from the C++ sources) calls the functions of `page` below; the page
// never calls the program, it only wakes it when an event arrives during one of its waits.
(function () {
  'use strict';

  const ROWS = 25;
  const COLUMNS = 80;
  const ROW_HEIGHT_EM = 1.17; // #screen .row in ochess.css
  const CURSOR_CLASSES = ['', 'cursor-underline', 'cursor-block'];
  const DATABASE_NAME = 'ochess';
  const STORE_NAME = 'files';
  const ANSWER_STORED = 0; // the program's file results: 0, then DOS error numbers
  const ANSWER_NOT_FOUND = 2;
  const ANSWER_WRITE_FAULT = 29;
  const ANSWER_EXISTS = 80;
  const LARGEST_SAVED_GAME = 64 * 1024; // a full game record takes about 25 KB
  const TONE_VOLUME = 0.06;
  // Keys that only change other keys: the game never hears them alone.
  const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock']);
  // Keys the browser keeps: full screen and the developer tools.
  const BROWSER_KEYS = new Set(['F11', 'F12']);

  const screen = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement('div');
    row.className = 'row';
    row.textContent = ' '.repeat(COLUMNS);
    screen.appendChild(row);
    rows.push(row);
  }

  // ---- Fitting the screen to the window, keeping its 80 x 25 shape ----

  function fitScreen() {
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(COLUMNS);
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px';
    screen.appendChild(probe);
    const emPerRow = probe.getBoundingClientRect().width / 100;
    screen.removeChild(probe);
    const others = statusLine.offsetHeight + document.getElementById('tools').offsetHeight + 24;
    const width = document.documentElement.clientWidth - 8;
    const height = window.innerHeight - others;
    const size = Math.max(6, Math.min(width / emPerRow, height / (ROWS * ROW_HEIGHT_EM)));
    screen.style.fontSize = (Math.floor(size * 100) / 100) + 'px';
  }
  window.addEventListener('resize', fitScreen);
  fitScreen();

  // ---- Sound ----

  let audio = null; // the AudioContext, made at the first key or click
  let tonesPlaying = 0;

  function unlockAudio() {
    if (audio === null) {
      try {
        audio = new AudioContext();
      } catch (error) {
        audio = false;
      }
    }
  }

  // ---- Dialogs ----

  function dialogOpen() {
    return document.querySelector('dialog[open]') !== null;
  }

  function openDialog(dialog) {
    if (!dialog.open) dialog.showModal();
  }

  function closeDialog(dialog) {
    if (dialog.open) dialog.close();
  }

  for (const dialog of document.querySelectorAll('dialog')) {
    dialog.addEventListener('close', function () { screen.focus(); });
  }

  // ---- The program's side ----

  // A read-write transaction on the player's files that answers ANSWER_WRITE_FAULT if the browser
  // refuses or aborts it (storage full, for one); null when it could not even be started.
  function writeTransaction(resolve) {
    let transaction;
    try {
      transaction = page.database.transaction(STORE_NAME, 'readwrite');
    } catch (error) {
      resolve(ANSWER_WRITE_FAULT);
      return null;
    }
    transaction.onabort = function () { resolve(ANSWER_WRITE_FAULT); };
    return transaction;
  }

  const page = {
    events: [],      // keys and pointer presses the program has not taken yet
    wake: null,      // ends the program's current wait; null when it is not waiting
    pointerVisible: false,
    files: new Map(),  // the player's files: name to bytes, as IndexedDB holds them
    database: null,    // the IndexedDB database; null when the browser keeps none
    started: false,

    takeEvent() {
      return this.events.length > 0 ? this.events.shift() : null;
    },

    push(event) {
      this.events.push(event);
      if (this.wake !== null) this.wake();
    },

    // Ends when an event is queued or after milliseconds. A wait of 0 is the program giving the
    // browser a moment in a long computation: it lasts until the screen has been painted.
    waitForEvent(milliseconds, resolve) {
      if (milliseconds <= 0) {
        if (document.hidden) setTimeout(resolve, 0);
        else requestAnimationFrame(function () { setTimeout(resolve, 0); });
        return;
      }
      if (this.events.length > 0) {
        resolve();
        return;
      }
      const self = this;
      const timer = setTimeout(finish, milliseconds);
      function finish() {
        clearTimeout(timer);
        self.wake = null;
        resolve();
      }
      this.wake = finish;
    },

    showRows(text, attributes, changed, cursorRow, cursorCol, cursorKind) {
      if (!this.started) {
        this.started = true;
        statusLine.textContent = this.database === null
          ? 'This browser does not let the page keep files: saved games last only until the page is closed.'
          : '';
        fitScreen();
        screen.focus();
      }
      for (let r = 0; r < ROWS; ++r) {
        if ((changed & (1 << r)) === 0) continue;
        const spans = [];
        const base = r * COLUMNS;
        let c = 0;
        while (c < COLUMNS) {
          const attribute = attributes[base + c];
          const isCursor = r === cursorRow && c === cursorCol;
          let end = c + 1;
          if (!isCursor) {
            while (end < COLUMNS && attributes[base + end] === attribute &&
                   !(r === cursorRow && end === cursorCol)) ++end;
          }
          const span = document.createElement('span');
          span.className = 'f' + (attribute & 15) + ' b' + ((attribute >> 4) & 15) +
            (isCursor ? ' ' + CURSOR_CLASSES[cursorKind] : '');
          span.textContent = String.fromCharCode.apply(null, text.subarray(base + c, base + end));
          spans.push(span);
          c = end;
        }
        rows[r].replaceChildren.apply(rows[r], spans);
      }
    },

    beep() {
      this.playTone(800, 120);
    },

    // A square wave; the audio context sleeps between tones, so that a quiet page costs nothing.
    playTone(frequency, milliseconds) {
      if (!audio) return;
      if (audio.state === 'suspended') audio.resume();
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = TONE_VOLUME;
      oscillator.connect(gain).connect(audio.destination);
      const start = audio.currentTime;
      ++tonesPlaying;
      oscillator.onended = function () {
        oscillator.disconnect();
        gain.disconnect();
        if (--tonesPlaying === 0 && audio.state === 'running') audio.suspend();
      };
      oscillator.start(start);
      oscillator.stop(start + milliseconds / 1000);
    },

    setPointerVisible(visible) {
      this.pointerVisible = visible;
      screen.classList.toggle('pointer', visible);
    },

    fileSize(name) {
      const bytes = this.files.get(name);
      return bytes === undefined ? -1 : bytes.length;
    },

    fileBytes(name) {
      return this.files.get(name) || new Uint8Array(0);
    },

    fileNames() {
      return Array.from(this.files.keys());
    },

    // Stores a file and answers once the browser has it: ANSWER_STORED, ANSWER_EXISTS when an
    // exclusive write finds the name taken (perhaps by another tab), ANSWER_WRITE_FAULT.
    writeFile(name, bytes, exclusive) {
      const self = this;
      return new Promise(function (resolve) {
        if (self.database === null) {
          if (exclusive && self.files.has(name)) return resolve(ANSWER_EXISTS);
          self.files.set(name, bytes);
          return resolve(ANSWER_STORED);
        }
        let answer = ANSWER_STORED;
        const transaction = writeTransaction(resolve);
        if (transaction === null) return;
        const store = transaction.objectStore(STORE_NAME);
        if (exclusive) {
          const count = store.count(name);
          count.onsuccess = function () {
            if (count.result > 0) {
              answer = ANSWER_EXISTS;
              const old = store.get(name);
              old.onsuccess = function () { self.files.set(name, new Uint8Array(old.result)); };
            } else {
              store.put(bytes, name);
            }
          };
        } else {
          store.put(bytes, name);
        }
        transaction.oncomplete = function () {
          if (answer === ANSWER_STORED) self.files.set(name, bytes);
          resolve(answer);
        };
      });
    },

    removeFile(name) {
      const self = this;
      return new Promise(function (resolve) {
        if (self.database === null) {
          resolve(self.files.delete(name) ? ANSWER_STORED : ANSWER_NOT_FOUND);
          return;
        }
        let answer = ANSWER_STORED;
        const transaction = writeTransaction(resolve);
        if (transaction === null) return;
        const store = transaction.objectStore(STORE_NAME);
        const count = store.count(name);
        count.onsuccess = function () {
          if (count.result === 0) answer = ANSWER_NOT_FOUND;
          else store.delete(name);
        };
        transaction.oncomplete = function () {
          self.files.delete(name);
          resolve(answer);
        };
      });
    },

    showListing(text) {
      listing = text;
      const view = document.getElementById('listing-text');
      view.replaceChildren();
      text.split('\f').forEach(function (pageText, index) {
        if (index > 0) {
          const rule = document.createElement('div');
          rule.className = 'page-break';
          view.appendChild(rule);
        }
        view.appendChild(document.createTextNode(pageText));
      });
      openDialog(document.getElementById('listing-dialog'));
    },

    ended(message, status) {
      const text = (message ? message + ' ' : '') +
        (status === 0 ? 'The game has ended.' : 'The game has stopped.') + ' ';
      statusLine.replaceChildren(document.createTextNode(text));
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Play again';
      again.addEventListener('click', function () { location.reload(); });
      statusLine.appendChild(again);
      this.setPointerVisible(false);
      again.focus();
    },
  };
  window.ochessPage = page;

  // ---- Keys and the pointer ----

  document.addEventListener('keydown', function (event) {
    unlockAudio();
    if (dialogOpen() || !page.started) return;
    if (event.isComposing || event.key === 'Dead' || event.key === 'Process' || event.key === 'Unidentified') return;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.metaKey || ((event.ctrlKey || event.altKey) && !altGraph)) return;
    if (BROWSER_KEYS.has(event.key) || MODIFIER_KEYS.has(event.key)) return;
    event.preventDefault();
    if (document.activeElement !== screen) screen.focus();
    page.push({kind: 1, key: event.key, shift: event.shiftKey});
  });

  function cellEvent(event, pressed) {
    const box = screen.getBoundingClientRect();
    const col = Math.floor((event.clientX - box.left) / box.width * COLUMNS);
    const row = Math.floor((event.clientY - box.top) / box.height * ROWS);
    return {
      kind: 2,
      row: Math.min(Math.max(row, 0), ROWS - 1),
      col: Math.min(Math.max(col, 0), COLUMNS - 1),
      button: event.button,
      pressed: pressed,
    };
  }

  screen.addEventListener('pointerdown', function (event) {
    unlockAudio();
    screen.focus();
    if (!page.pointerVisible) return;
    event.preventDefault();
    screen.setPointerCapture(event.pointerId);
    page.push(cellEvent(event, true));
  });
  screen.addEventListener('pointerup', function (event) {
    if (!page.pointerVisible) return;
    page.push(cellEvent(event, false));
  });
  screen.addEventListener('contextmenu', function (event) {
    if (page.pointerVisible) event.preventDefault();
  });
  document.addEventListener('pointerdown', unlockAudio);

  // ---- Saved games: IndexedDB, download and upload ----

  function openDatabase() {
    return new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(DATABASE_NAME, 1);
      } catch (error) {
        return resolve(null);
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(STORE_NAME); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
      request.onblocked = function () { resolve(null); };
    });
  }

  function readAllFiles(database) {
    return new Promise(function (resolve) {
      const files = new Map();
      let transaction;
      try {
        transaction = database.transaction(STORE_NAME, 'readonly');
      } catch (error) {
        return resolve(null);
      }
      const request = transaction.objectStore(STORE_NAME).openCursor();
      request.onsuccess = function () {
        const cursor = request.result;
        if (!cursor) return;
        files.set(String(cursor.key), new Uint8Array(cursor.value));
        cursor.continue();
      };
      transaction.oncomplete = function () { resolve(files); };
      transaction.onabort = function () { resolve(null); };
    });
  }

  // Another tab may have saved or erased a game meanwhile.
  async function refreshFiles() {
    if (page.database === null) return;
    const files = await readAllFiles(page.database);
    if (files !== null) page.files = files;
  }
  window.addEventListener('focus', refreshFiles);

  function savedGameNames() {
    return page.fileNames().filter(function (name) { return /^ocsavgm\.[0-9]{3}$/.test(name); }).sort();
  }

  // The description: the file's first line, as the restore menu shows it.
  function descriptionOf(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length && i < 45; ++i) {
      const byte = bytes[i];
      if (byte === 10 || byte === 13) break;
      text += byte >= 32 && byte < 127 ? String.fromCharCode(byte) : '?';
    }
    return text.trimEnd();
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type: type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function showSavedGames() {
    const list = document.getElementById('saves-list');
    list.replaceChildren();
    const names = savedGameNames();
    for (const name of names) {
      const row = document.createElement('tr');
      const file = document.createElement('td');
      file.textContent = name;
      const description = document.createElement('td');
      description.className = 'description';
      description.textContent = descriptionOf(page.files.get(name));
      const action = document.createElement('td');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Download';
      button.setAttribute('aria-label', 'Download ' + name);
      button.addEventListener('click', function () {
        download(page.files.get(name), name, 'application/octet-stream');
      });
      action.appendChild(button);
      row.append(file, description, action);
      list.appendChild(row);
    }
    document.getElementById('saves-table').hidden = names.length === 0;
    document.getElementById('saves-empty').hidden = names.length !== 0;
    document.getElementById('saves-storage').textContent = page.database !== null
      ? 'Saved games are kept in this browser for this page and stay after a reload. Download one to keep a copy or to take it to another computer.'
      : 'This browser does not let the page keep files: saved games last only until the page is closed. Download them to keep them.';
  }

  // A game file from the computer goes under the first free saved-game name, as the game's own
  // "Save To New File" would name it, and is then in the restore menu.
  async function loadFromComputer(file) {
    const result = document.getElementById('upload-result');
    if (file.size > LARGEST_SAVED_GAME) {
      result.textContent = '"' + file.name + '" is too large to be a saved game (at most 64 KB); nothing was loaded.';
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.includes(0)) {
      result.textContent = '"' + file.name + '" is not a saved game: it is not a text file. Nothing was loaded.';
      return;
    }
    for (let n = 0; n < 1000; ++n) {
      const name = 'ocsavgm.' + String(n).padStart(3, '0');
      if (page.files.has(name)) continue;
      const answer = await page.writeFile(name, bytes, true);
      if (answer === ANSWER_EXISTS) continue;
      if (answer !== ANSWER_STORED) {
        result.textContent = 'The browser could not store "' + file.name + '"; nothing was loaded.';
        return;
      }
      result.textContent = 'Loaded "' + file.name + '" as ' + name +
        ': choose "Restore A Saved Game" in the main menu to play it.';
      showSavedGames();
      return;
    }
    result.textContent = 'There are 1000 saved games already; erase one first. Nothing was loaded.';
  }

  document.getElementById('saves-button').addEventListener('click', function () {
    document.getElementById('upload-result').textContent = '';
    showSavedGames();
    openDialog(document.getElementById('saves-dialog'));
  });
  document.getElementById('saves-close').addEventListener('click', function () {
    closeDialog(document.getElementById('saves-dialog'));
  });
  document.getElementById('upload').addEventListener('change', function (event) {
    const input = event.target;
    if (input.files.length > 0) loadFromComputer(input.files[0]).finally(function () { input.value = ''; });
  });

  // ---- The move listing ----

  let listing = '';

  document.getElementById('listing-print').addEventListener('click', function () {
    const area = document.getElementById('print-area');
    area.replaceChildren();
    for (const pageText of listing.split('\f')) {
      if (pageText.trim() === '') continue;
      const pre = document.createElement('pre');
      pre.textContent = pageText;
      area.appendChild(pre);
    }
    window.print();
  });
  document.getElementById('listing-download').addEventListener('click', function () {
    download(new TextEncoder().encode(listing), 'ochess-moves.txt', 'text/plain;charset=utf-8');
  });
  document.getElementById('listing-close').addEventListener('click', function () {
    closeDialog(document.getElementById('listing-dialog'));
  });

  document.getElementById('keys-button').addEventListener('click', function () {
    openDialog(document.getElementById('keys-dialog'));
  });
  document.getElementById('keys-close').addEventListener('click', function () {
    closeDialog(document.getElementById('keys-dialog'));
  });

  // ---- Starting the program ----

  window.Module = {
    ochessPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      statusLine.textContent = 'The game stopped because of an internal error (' + what + '). Reload the page to start again.';
    },
  };

  async function start() {
    page.database = await openDatabase();
    if (page.database !== null) {
      const files = await readAllFiles(page.database);
      if (files !== null) page.files = files;
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    }
    const program = document.createElement('script');
    program.src = 'ochess.js';
    program.onerror = function () {
      statusLine.textContent = 'The game could not be loaded. Reload the page to try again.';
    };
    document.body.appendChild(program);
  }
  start();
})();
