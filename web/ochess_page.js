// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: draws the 80 x 25 screen as text, queues the keys, taps and pointer
// presses for the program, plays its tones, keeps its files in IndexedDB, and shows the move listing.
// The program (ochess.js, compiled from the C++ sources) calls the functions of `page` below; the page
// never calls the program, it only wakes it when an event arrives during one of its waits. A file the
// player loads is such an event too: the program takes it with the keys, makes a saved game of it or
// refuses it, and answers.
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
  // How much of a loaded file the game reads: a saved game takes at most about 25 KB and one game
  // of PGN less; a PGN collection beyond this is read only as far as its first games.
  const LOADED_FILE_LIMIT = 1024 * 1024;
  // What the program answers for a loaded file (platform/web/web_devices.h).
  const UPLOAD_STORED = 0;
  const UPLOAD_DAMAGED = 1;
  const UPLOAD_NOT_A_GAME = 2;
  const TONE_VOLUME = 0.06;
  // Keys that only change other keys: the game never hears them alone.
  const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock']);
  // Keys the browser keeps: full screen and the developer tools.
  const BROWSER_KEYS = new Set(['F11', 'F12']);

  const screen = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const typing = document.getElementById('typing');
  const keyStrip = document.getElementById('key-strip');
  const turnHint = document.getElementById('turn-hint');
  // A touch screen gets the key strip under the screen; ?keys=1 asks for it anywhere.
  const touchLayout = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0 ||
    new URLSearchParams(location.search).get('keys') === '1';
  keyStrip.hidden = !touchLayout;
  document.body.classList.toggle('touch', touchLayout);
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement('div');
    row.className = 'row';
    row.textContent = ' '.repeat(COLUMNS);
    screen.appendChild(row);
    rows.push(row);
  }

  // ---- Fitting the screen to the window, keeping its 80 x 25 shape ----

  let turnHintShown = false; // the hint that turning the phone gives larger text, said once a visit

  function outerHeight(element) {
    if (element.hidden || element.offsetHeight === 0) return 0;
    const style = getComputedStyle(element);
    return element.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
  }

  function fitScreen() {
    const upright = touchLayout && window.innerHeight > window.innerWidth;
    if (upright && !turnHintShown) {
      turnHint.hidden = false;
      turnHintShown = true;
    } else if (!upright) {
      turnHint.hidden = true;
    }
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(COLUMNS);
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px';
    screen.appendChild(probe);
    const emPerRow = probe.getBoundingClientRect().width / 100;
    screen.removeChild(probe);
    let others = 0;
    for (const element of [keyStrip, turnHint, statusLine, document.getElementById('tools')]) {
      others += outerHeight(element);
    }
    // A touch screen gives the grid every pixel it has; a desktop window keeps a small margin.
    const margin = touchLayout ? 2 : 24;
    const width = document.documentElement.clientWidth - (touchLayout ? 0 : 8);
    const height = window.innerHeight - others - margin;
    const size = Math.floor(Math.max(4, Math.min(width / emPerRow, height / (ROWS * ROW_HEIGHT_EM))) * 100) / 100;
    screen.style.fontSize = size + 'px';
    // Each row a whole number of the display's pixels high, so that rows meet on a pixel's edge and
    // no row of the background shows between them at any zoom.
    const ratio = window.devicePixelRatio || 1;
    const rowPixels = Math.max(1, Math.floor(size * ROW_HEIGHT_EM * ratio));
    screen.style.setProperty('--row-height', (rowPixels / ratio) + 'px');
  }
  // A phone turned, a window resized or zoomed: the root element takes the window's size.
  window.addEventListener('resize', fitScreen);
  if (window.ResizeObserver) new ResizeObserver(function () { fitScreen(); }).observe(document.documentElement);
  fitScreen();

  // ---- Line, block and shade characters ----

  // The PC palette, as in ochess.css.
  const PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

  // The arms of each line character: up, right, down, left; 1 a single line, 2 a double one.
  const BOX_ARMS = new Map([
    [0x2500, [0, 1, 0, 1]], [0x2502, [1, 0, 1, 0]], [0x250c, [0, 1, 1, 0]], [0x2510, [0, 0, 1, 1]],
    [0x2514, [1, 1, 0, 0]], [0x2518, [1, 0, 0, 1]], [0x251c, [1, 1, 1, 0]], [0x2524, [1, 0, 1, 1]],
    [0x252c, [0, 1, 1, 1]], [0x2534, [1, 1, 0, 1]], [0x253c, [1, 1, 1, 1]],
    [0x2550, [0, 2, 0, 2]], [0x2551, [2, 0, 2, 0]], [0x2552, [0, 2, 1, 0]], [0x2553, [0, 1, 2, 0]],
    [0x2554, [0, 2, 2, 0]], [0x2555, [0, 0, 1, 2]], [0x2556, [0, 0, 2, 1]], [0x2557, [0, 0, 2, 2]],
    [0x2558, [1, 2, 0, 0]], [0x2559, [2, 1, 0, 0]], [0x255a, [2, 2, 0, 0]], [0x255b, [1, 0, 0, 2]],
    [0x255c, [2, 0, 0, 1]], [0x255d, [2, 0, 0, 2]], [0x255e, [1, 2, 1, 0]], [0x255f, [2, 1, 2, 0]],
    [0x2560, [2, 2, 2, 0]], [0x2561, [1, 0, 1, 2]], [0x2562, [2, 0, 2, 1]], [0x2563, [2, 0, 2, 2]],
    [0x2564, [0, 2, 1, 2]], [0x2565, [0, 1, 2, 1]], [0x2566, [0, 2, 2, 2]], [0x2567, [1, 2, 0, 2]],
    [0x2568, [2, 1, 0, 1]], [0x2569, [2, 2, 0, 2]], [0x256a, [1, 2, 1, 2]], [0x256b, [2, 1, 2, 1]],
    [0x256c, [2, 2, 2, 2]],
  ]);
  const SHADES = new Map([[0x2591, 0.25], [0x2592, 0.5], [0x2593, 0.75], [0x2588, 1]]);
  // Characters that look the same stretched over several cells: drawn as one piece per run.
  const STRETCHED = new Set([0x2500, 0x2550, 0x2580, 0x2584, 0x2588, 0x2591, 0x2592, 0x2593]);
  const HALF_BLOCKS = new Map([[0x2580, 'to bottom'], [0x2584, 'to top'], [0x258c, 'to right'], [0x2590, 'to left']]);

  // A cell 100 units wide and 200 high, stretched over the character's box: lines T thick, the two
  // lines of a double one G either side of the middle.
  const CELL_W = 100, CELL_H = 200, MID_X = 50, MID_Y = 100, LINE = 14, GAP = 22;

  // One arm of a line character as rectangles from where it starts near the middle to the cell's
  // edge. A single arm that goes on through the middle, or meets single lines, starts half a line
  // before the middle; one that ends on a double line stops at its near line when that line goes on
  // through, else at its far one (a corner). Each line of a double arm stops at the crossing line
  // on its own side, or runs to the far line of a corner.
  function armRects(style, opposite, negative, positive, forward, horizontal, rects) {
    if (style === 0) return;
    const across = Math.max(negative, positive);
    for (const offset of style === 2 ? [-GAP, GAP] : [0]) {
      let start = -LINE / 2;
      if (across === 2 && style === 1 && !opposite) start = negative && positive ? GAP - LINE / 2 : -(GAP + LINE / 2);
      if (across === 2 && style === 2) start = (offset < 0 ? negative : positive) ? GAP - LINE / 2 : -(GAP + LINE / 2);
      const middle = horizontal ? MID_X : MID_Y;
      const end = horizontal ? CELL_W : CELL_H;
      const from = forward ? middle + start : 0;
      const to = forward ? end : middle - start;
      const side = (horizontal ? MID_Y : MID_X) + offset - LINE / 2;
      rects.push(horizontal ? [from, side, to - from, LINE] : [side, from, LINE, to - from]);
    }
  }

  function boxImage(arms, colour) {
    const [up, right, down, left] = arms;
    const rects = [];
    armRects(right, left, up, down, true, true, rects);
    armRects(left, right, up, down, false, true, rects);
    armRects(down, up, left, right, true, false, rects);
    armRects(up, down, left, right, false, false, rects);
    const path = rects.map(function (r) { return 'M' + r[0] + ' ' + r[1] + 'h' + r[2] + 'v' + r[3] + 'h' + (-r[2]) + 'z'; }).join('');
    const svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + CELL_W + ' ' + CELL_H +
      "' preserveAspectRatio='none' shape-rendering='crispEdges'><path fill='" + colour + "' d='" + path + "'/></svg>";
    return 'url("data:image/svg+xml,' + encodeURIComponent(svg) + '")';
  }

  function mixColour(foreground, background, share) {
    const f = parseInt(foreground.slice(1), 16);
    const b = parseInt(background.slice(1), 16);
    let out = '#';
    for (const shift of [16, 8, 0]) {
      const value = Math.round(((f >> shift) & 255) * share + ((b >> shift) & 255) * (1 - share));
      out += value.toString(16).padStart(2, '0');
    }
    return out;
  }

  // The font's line and shade characters stop short of their cell at some sizes and zooms, which
  // leaves seams between rows; they are drawn as the cell's own background instead, the character
  // itself kept (transparent) for copying and reading aloud. null for every other character.
  const glyphCache = new Map();
  function glyphBackground(code, attribute) {
    if (!BOX_ARMS.has(code) && !SHADES.has(code) && !HALF_BLOCKS.has(code)) return null;
    const key = code * 256 + attribute;
    let background = glyphCache.get(key);
    if (background !== undefined) return background;
    const foreground = PALETTE[attribute & 15];
    const back = PALETTE[(attribute >> 4) & 15];
    if (SHADES.has(code)) background = mixColour(foreground, back, SHADES.get(code));
    else if (HALF_BLOCKS.has(code)) background = 'linear-gradient(' + HALF_BLOCKS.get(code) + ', ' + foreground + ' 50%, ' + back + ' 50%)';
    else background = boxImage(BOX_ARMS.get(code), foreground) + ' 0 0 / 100% 100% no-repeat ' + back;
    glyphCache.set(key, background);
    return background;
  }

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
    over: false,       // the program has ended
    uploads: [],       // files loaded from the computer, {name, bytes, answer}, not yet answered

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
          const code = text[base + c];
          const drawn = glyphBackground(code, attribute);
          const isCursor = r === cursorRow && c === cursorCol;
          let end = c + 1;
          // A run is one colour and either plain text or one drawn character that stretches.
          if (!isCursor && (drawn === null || STRETCHED.has(code))) {
            while (end < COLUMNS && attributes[base + end] === attribute &&
                   !(r === cursorRow && end === cursorCol) &&
                   (drawn === null ? glyphBackground(text[base + end], attribute) === null : text[base + end] === code)) ++end;
          }
          const span = document.createElement('span');
          span.className = 'f' + (attribute & 15) + ' b' + ((attribute >> 4) & 15) +
            (drawn !== null ? ' drawn' : '') + (isCursor ? ' ' + CURSOR_CLASSES[cursorKind] : '');
          if (drawn !== null) {
            span.style.background = drawn;
            span.style.width = (end - c) + 'ch';
          }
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

    // Where the game takes typed text now (width 0: nowhere): a tap on that row brings up the
    // device's keyboard, and the typing field sits over it so that the browser keeps it in view.
    textField: {row: 0, col: 0, width: 0},
    setTextField(row, col, width) {
      this.textField = {row: row, col: col, width: width};
      if (width > 0) {
        typing.style.top = (row / ROWS * 100) + '%';
      } else if (document.activeElement === typing) {
        screen.focus();
      }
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

    // A file loaded from the computer, for the program; answer(outcome, text) gets what it did.
    queueUpload(name, bytes, answer) {
      this.uploads.push({name: name, bytes: bytes, answer: answer});
      if (this.wake !== null) this.wake();
    },

    uploadSize() {
      return this.uploads.length > 0 ? this.uploads[0].bytes.length : -1;
    },

    uploadBytes() {
      return this.uploads[0].bytes;
    },

    uploadName() {
      return this.uploads[0].name;
    },

    answerUpload(outcome, text) {
      this.uploads.shift().answer(outcome, text);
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
      this.over = true;
      for (const upload of this.uploads.splice(0)) upload.answer(-1, '');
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
    if (document.activeElement !== screen && document.activeElement !== typing) screen.focus();
    page.push({kind: 1, key: event.key, shift: event.shiftKey});
  });

  // A touch screen's keyboard types into the typing field, often without telling which key it was
  // (composed text, "Unidentified" keys): what arrives there goes to the game as keys.
  function takeTyped() {
    const typed = typing.value;
    typing.value = '';
    if (!page.started || dialogOpen()) return;
    for (const character of typed) page.push({kind: 1, key: character === '\n' ? 'Enter' : character, shift: false});
  }
  typing.addEventListener('input', function (event) {
    if (event.isComposing) return;
    if (event.inputType === 'deleteContentBackward' && typing.value === '') {
      if (page.started && !dialogOpen()) page.push({kind: 1, key: 'Backspace', shift: false});
      return;
    }
    takeTyped();
  });
  typing.addEventListener('compositionend', takeTyped);

  function openTyping() {
    typing.focus({preventScroll: true});
  }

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

  // Outside mouse entry a press and its release on one cell are a tap, which the game reads as a key
  // (a menu item, a Y/N answer, the end of a wait); a drag selects text as on any page.
  let tapStart = null;

  function onTextField(cell) {
    return page.textField.width > 0 && cell.row === page.textField.row;
  }

  screen.addEventListener('pointerdown', function (event) {
    unlockAudio();
    if (!page.pointerVisible) {
      const cell = cellEvent(event, true);
      tapStart = {id: event.pointerId, row: cell.row, col: cell.col};
      // A tap on the field keeps the device's keyboard up instead of moving the focus to the grid.
      if (onTextField(cell)) event.preventDefault();
      else if (document.activeElement !== typing) screen.focus();
      return;
    }
    screen.focus();
    event.preventDefault();
    screen.setPointerCapture(event.pointerId);
    page.push(cellEvent(event, true));
  });
  screen.addEventListener('pointerup', function (event) {
    if (page.pointerVisible) {
      page.push(cellEvent(event, false));
      return;
    }
    const start = tapStart;
    tapStart = null;
    if (start === null || start.id !== event.pointerId || !page.started || dialogOpen()) return;
    const cell = cellEvent(event, false);
    if (cell.row !== start.row || cell.col !== start.col) return;
    const selection = window.getSelection();
    if (selection !== null && !selection.isCollapsed && screen.contains(selection.anchorNode)) return;
    if (onTextField(cell)) openTyping();
    page.push({kind: 3, row: cell.row, col: cell.col});
  });
  screen.addEventListener('pointercancel', function () { tapStart = null; });
  screen.addEventListener('contextmenu', function (event) {
    if (page.pointerVisible) event.preventDefault();
  });
  document.addEventListener('pointerdown', unlockAudio);

  // ---- The key strip ----

  for (const button of keyStrip.querySelectorAll('button[data-key]')) {
    // The focus (and with it the device's keyboard) stays where it is.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      unlockAudio();
      if (!page.started || dialogOpen()) return;
      page.push({kind: 1, key: button.dataset.key, shift: false});
    });
  }
  const keyboardButton = document.getElementById('keyboard-button');
  keyboardButton.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  keyboardButton.addEventListener('click', function () {
    unlockAudio();
    if (document.activeElement === typing) screen.focus();
    else openTyping();
  });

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

  // A game file from the computer (a saved game, a PGN file, a FEN) goes to the program, which
  // checks it, makes a saved game of a PGN game or a FEN as the headless tool's import does, and
  // stores it under the first free saved-game name, as "Save To New File" would name it, for the
  // restore menu; or refuses it, storing nothing.
  async function loadFromComputer(file) {
    const result = document.getElementById('upload-result');
    const quoted = '"' + file.name + '"';
    if (page.over) {
      result.textContent = 'The game has ended: start it again ("Play again") to load ' + quoted + '.';
      return;
    }
    const bytes = new Uint8Array(await file.slice(0, LOADED_FILE_LIMIT).arrayBuffer());
    if (bytes.includes(0)) {
      result.textContent = quoted + ' is not a saved game or a PGN file: it is not a text file. Nothing was loaded.';
      return;
    }
    // The game takes it when it next waits or looks for a key: at once, or within a second of its
    // thinking, or once past the title page.
    result.textContent = 'Reading ' + quoted + '…';
    const [outcome, text] = await new Promise(function (resolve) {
      page.queueUpload(file.name, bytes, function (outcome, text) { resolve([outcome, text]); });
    });
    if (outcome === UPLOAD_STORED) {
      result.textContent = 'Loaded ' + quoted + ' as ' + text + ': choose "Restore A Saved Game" in the main menu to play it.';
      showSavedGames();
    } else if (outcome === UPLOAD_DAMAGED) {
      result.textContent = quoted + ' is a saved game that cannot be restored (' + text + '). Nothing was loaded.';
    } else if (outcome === UPLOAD_NOT_A_GAME) {
      result.textContent = quoted + ' is neither a saved game nor a game in PGN or FEN that can be played (' + text +
        '). Nothing was loaded.';
    } else if (outcome < 0) {
      result.textContent = 'The game has ended: start it again ("Play again") to load ' + quoted + '.';
    } else {
      result.textContent = 'The browser could not store ' + quoted + ' (' + text + '). Nothing was loaded.';
    }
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

  // The page and the program are kept by a service worker, so that the game loads and plays offline
  // and can be installed; a new build comes with a service worker and a cache of its own.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  }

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
