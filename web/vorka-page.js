// The page around the game: it picks the language, fetches that language's
// data files and the glyphs, keeps the saves in the browser's storage, puts
// the game's picture on the canvas, collects the keys (the keyboard's and the
// touch keys'), plays the speaker's tones, says how a game ended and has its
// worker keep the page for offline visits. The program (vorka.js, vorka.wasm, loaded by index.html beside this
// script) calls the functions of `page` below through its device
// (src/devices/web/web_device_library.js).
'use strict';

(function () {
  const DATA_FILES = ['MAIN.DAT', 'VSTRA-1.DAT', 'VSTRA-1.TAB'];
  const LANGUAGES = ['fi', 'en'];  // Finnish first: the game's own, the default
  const LANGUAGE_KEY = 'vorka-lang';
  const GLYPH_FILE = 'VGA8X16.FNT';
  const SAVE_FOLDER = '/vorka';   // the game's current folder, kept in IndexedDB
  const PAGE_FOLDER = '/page';    // what only the device reads
  const WIDTH = 640;
  const EXTENDED_KEY = 0x110000;  // plus the scan letter: an arrow
  const MAX_TYPED_AHEAD = 4096;
  const QUIET_MILLIS = 2000;      // silence after which the sound card is let go
  const VOLUME = 0.15;
  const MAX_SAVE_BYTES = 65536;
  const FILL = 0.95;              // a whole scale must fill this much of the space
  const WORKER = 'vorka-worker.js';

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const screenArea = $('screen-area');
  const message = $('message');
  const messageText = $('message-text');
  const again = $('again');
  const status = $('status');
  const keyboard = $('keyboard');
  const reading = $('reading');
  const readingToggle = $('reading-toggle');
  const hint = $('hint');
  const languageSwitch = $('language');

  // --- the language ---

  // A language given in the address (?lang=en) first, then the one the
  // player chose on an earlier visit, then the browser's: English when its
  // first language is English, Finnish for anything else, as the program
  // itself picks from its environment.
  function browserLanguage() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('en') ? 'en' : 'fi';
  }

  function chosenLanguage() {
    const asked = new URLSearchParams(window.location.search).get('lang');
    if (LANGUAGES.includes(asked)) return asked;
    try {
      const kept = window.localStorage.getItem(LANGUAGE_KEY);
      if (LANGUAGES.includes(kept)) return kept;
    } catch (e) { /* no storage: the browser's language */ }
    return browserLanguage();
  }

  const language = chosenLanguage();
  // Where the language's data files are, on the server and in the game's
  // folder: the Finnish at the top, every other one in a folder of its name.
  const dataFolder = (code) => (code === 'fi' ? '' : code + '/');

  // The page's own words. The Finnish page says what it always said (some of
  // it in both languages, for those who found it without reading Finnish);
  // the English page says it in English alone.
  const TEXTS = {
    fi: {
      readingOn: 'Ruudunlukija päällä',
      readingOff: 'Ruudunlukija pois',
      soundOn: 'Ääni päällä',
      soundOff: 'Ääni pois',
      fullScreenFails: 'Koko näyttö ei onnistu tässä selaimessa. Full screen does not work in this browser.',
      saveFailed: 'Tallennus selaimeen ei onnistunut (tila täynnä tai estetty). Saving in the browser failed.',
      noSaves: 'Ei tallennettuja pelejä. No saved games.',
      download: (name) => 'Lataa ' + name + ' / Download ' + name,
      gone: (name) => 'Tiedostoa ' + name + ' ei ole enää. The file ' + name + ' is gone.',
      onlySaves: 'Vain .VSF-tiedostoja voi tuoda. Only .VSF files can be brought in.',
      tooLarge: (name) => name + ' ei ole tallennettu peli (liian suuri). Not a saved game.',
      notBroughtIn: (name) => 'Tiedoston ' + name + ' tuonti ei onnistunut. ' + name + ' could not be brought in.',
      broughtIn: (name) => 'Tuotu: ' + name + '. Peli avautuu, kun annat sen nimen pelin alussa.',
      broughtInForNow: (name) => 'Tuotu vain tälle käynnille: ' + name + ' (selain ei säilytä sitä).',
      stopped: 'Ohjelma pysähtyi. The program stopped.',
      over: 'Peli päättyi. The game is over.',
      cannotGoOn: 'VORKA ei voi jatkaa. VORKA cannot go on.',
      newVersion: 'Uusi versio on ladattu: se alkaa, kun sivu avataan uudelleen. A new version starts with the next visit.',
      noWebAssembly: 'Tämä selain ei osaa WebAssemblya, jolla VORKA toimii. This browser has no WebAssembly, which VORKA needs.',
      keepsNoSaves: 'Tämä selain ei säilytä tallennuksia (yksityinen selaus?). This browser keeps no saves.',
      programFailed: 'Pelin ohjelma ei toimi. Lataa sivu uudelleen. The program failed; reload the page.',
      notLoaded: 'Pelin ohjelmaa vorka.js ei saatu ladattua. The program vorka.js could not be loaded.',
      languageName: 'Kieli: suomi (FI). Vaihda englanniksi (EN)',
      switchInGame: 'Kieli vaihtuu, kun sivu avataan uudelleen: peli alkaa alusta, ja tallentamaton eteneminen katoaa. Vaihdetaanko englanniksi?',
    },
    en: {
      readingOn: 'Screen reader on',
      readingOff: 'Screen reader off',
      soundOn: 'Sound on',
      soundOff: 'Sound off',
      fullScreenFails: 'Full screen does not work in this browser.',
      saveFailed: 'Saving in the browser failed (storage full or blocked).',
      noSaves: 'No saved games.',
      download: (name) => 'Download ' + name,
      gone: (name) => 'The file ' + name + ' is gone.',
      onlySaves: 'Only .VSF files can be brought in.',
      tooLarge: (name) => name + ' is not a saved game (too large).',
      notBroughtIn: (name) => name + ' could not be brought in.',
      broughtIn: (name) => 'Brought in: ' + name + '. The game opens it when you give its name at the start.',
      broughtInForNow: (name) => 'Brought in for this visit only: ' + name + ' (the browser does not keep it).',
      stopped: 'The program stopped.',
      over: 'The game is over.',
      cannotGoOn: 'VORKA cannot go on.',
      newVersion: 'A new version is loaded: it starts with the next visit.',
      noWebAssembly: 'This browser has no WebAssembly, which VORKA needs.',
      keepsNoSaves: 'This browser keeps no saves (private browsing?).',
      programFailed: 'The program failed; reload the page.',
      notLoaded: 'The program vorka.js could not be loaded.',
      languageName: 'Language: English (EN). Switch to Finnish (FI)',
      switchInGame: 'The language changes when the page opens again: the game starts over, and progress not saved is lost. Switch to Finnish?',
    },
  };
  const T = TEXTS[language];

  // index.html is written in Finnish; the English page puts its own words
  // in: [element, attribute (or null for the text), words].
  const ENGLISH_PAGE = [
    ['#screen', 'aria-label', "The VORKA game: type your answer and press Enter; the game's text is read aloud"],
    ['#reading', 'aria-label', "The game's text"],
    ['#again', null, 'Play again'],
    ['#loading', null, 'Loading VORKA\u2026'],
    ['#keys-move', 'aria-label', 'Arrows and special keys'],
    ['#keys-move [data-key="ArrowUp"]', 'aria-label', 'up'],
    ['#keys-move [data-key="+"]', 'aria-label', 'plus'],
    ['#keys-move [data-key="ArrowLeft"]', 'aria-label', 'left'],
    ['#keys-move [data-key="ArrowDown"]', 'aria-label', 'down'],
    ['#keys-move [data-key="ArrowRight"]', 'aria-label', 'right'],
    ['#keys-move [data-key="-"]', 'aria-label', 'minus'],
    ['#keys-move [data-key=" "]', 'aria-label', 'space'],
    ['#keys-move [data-key=" "]', null, 'Space'],
    ['#show-keyboard', 'aria-label', 'type with the keyboard'],
    ['#show-keyboard', null, '\u2328 Type'],
    ['#keys-type', 'aria-label', 'Digits and Enter'],
    ['#controls', 'aria-label', 'Page controls'],
    ['#fullscreen', null, 'Full screen'],
    ['#saves-button', null, 'Saved games'],
    ['#saves', 'aria-label', 'Saved games'],
    ['#saves p', null, "Saved games stay in this browser. They are the same 64-byte .VSF files as the terminal game's."],
    ['#upload', null, 'Bring a save from your disk\u2026'],
  ];

  function bold(text) {
    const b = document.createElement('b');
    b.textContent = text;
    return b;
  }

  function showLanguage() {
    document.documentElement.lang = language;
    if (language === 'en') {
      for (const [selector, attribute, words] of ENGLISH_PAGE) {
        const element = document.querySelector(selector);
        if (attribute) element.setAttribute(attribute, words);
        else element.textContent = words;
      }
      hint.replaceChildren('Tap ', bold('\u2328 Type'), ' (or the screen), type your name and press ', bold('Enter'), '.');
    }
    languageSwitch.setAttribute('aria-label', T.languageName);
    for (const part of languageSwitch.querySelectorAll('[lang]')) {
      part.classList.toggle('current', part.lang === language);
    }
  }
  showLanguage();

  // --- for automation and screen readers ---

  let screenText = '';
  const spoken = [];
  let model = null;
  const vorka = {
    ready: false,
    // The rows as they are shown, 80 characters each, one line a row.
    screenText: () => screenText,
    // Everything the screen reader was handed since the page opened, the
    // player's answers included: what the plain frontend writes.
    spokenText: () => spoken.join(''),
    // What the device shows, for comparing the canvas with it: the cells as
    // hex (character, foreground, background), the graphics screen's pixels
    // as one hex digit each, the palette's 16 EGA values, the cursor.
    model: () => readModel(),
    firstScreenMillis: null,  // performance.now() when the first screen was drawn
    updateReady: false,       // a new version is kept for the next visit
  };
  window.vorka = vorka;

  const DIGITS = '0123456789abcdef';

  // Two hex digits a byte, or one a pixel (colour indexes 0-15).
  function hex(bytes, digits) {
    const parts = [];
    for (let i = 0; i < bytes.length; i += 8192) {
      let out = '';
      const end = Math.min(bytes.length, i + 8192);
      for (let j = i; j < end; ++j) {
        const b = bytes[j];
        out += digits === 1 ? DIGITS[b & 15] : DIGITS[b >> 4] + DIGITS[b & 15];
      }
      parts.push(out);
    }
    return parts.join('');
  }

  function readModel() {
    if (!model) return null;
    const heap = Module.HEAPU8;
    const cells = heap.subarray(model.cells, model.cells + model.rows * 80 * 3);
    const pixels = model.graphics ? heap.subarray(model.pixels, model.pixels + WIDTH * 480) : null;
    return {
      graphics: model.graphics,
      rows: model.rows,
      cursorRow: model.cursorRow,
      cursorCol: model.cursorCol,
      cells: hex(cells, 2),
      pixels: pixels ? hex(pixels, 1) : '',
      palette: Array.from(heap.subarray(model.palette, model.palette + 16)),
    };
  }

  // --- messages ---

  let sayTimer = null;
  function say(text, lasting) {
    status.textContent = text;
    if (sayTimer !== null) clearTimeout(sayTimer);
    sayTimer = lasting ? null : setTimeout(() => {
      sayTimer = null;
      status.textContent = '';
    }, 10000);
  }

  function showMessage(text, isError) {
    messageText.textContent = text;
    message.classList.toggle('error', !!isError);
    message.hidden = false;
    $('loading').hidden = true;
  }

  let failed = false;
  function fail(text) {
    if (failed) return;
    failed = true;
    again.hidden = true;
    showMessage(text, true);
  }

  // --- what a screen reader says ---

  // The game's text goes into a polite live region as it comes, one piece
  // a wait, so that the reader says what is new. The player's own answers
  // are kept with it but not said again. The choice to have it read is
  // remembered.
  const READING_KEPT = 200;  // pieces kept in the region for reading back
  let readingOn = true;
  try {
    readingOn = window.localStorage.getItem('vorka-reading') !== '0';
  } catch (e) { /* no storage: reading on */ }

  function showReading() {
    readingToggle.textContent = readingOn ? T.readingOn : T.readingOff;
    readingToggle.setAttribute('aria-pressed', readingOn ? 'true' : 'false');
    reading.setAttribute('aria-live', readingOn ? 'polite' : 'off');
    if (!readingOn) reading.textContent = '';
  }
  showReading();
  readingToggle.addEventListener('click', () => {
    readingOn = !readingOn;
    try { window.localStorage.setItem('vorka-reading', readingOn ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    showReading();
  });

  function sayText(text, answer) {
    spoken.push(text);
    if (!readingOn) return;
    const piece = document.createElement('span');
    piece.textContent = text;
    if (answer) piece.setAttribute('aria-hidden', 'true');
    reading.appendChild(piece);
    while (reading.childNodes.length > READING_KEPT) reading.removeChild(reading.firstChild);
  }

  // --- the picture ---

  // The picture's size in whole device pixels. A whole scale when it fills
  // the space, or when a screen of big pixels (ratio under 2) shows it at
  // least doubled; otherwise as large as the space allows: uneven pixels
  // are too small to see on such glass, and nothing is smoothed.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.floor(screenArea.clientWidth * ratio);
    const height = Math.floor(screenArea.clientHeight * ratio);
    const h = canvas.height;
    const fit = Math.min(width / WIDTH, height / h);
    let scale = Math.floor(fit);
    if (scale < 1 || (scale < FILL * fit && !(ratio < 2 && scale >= 2))) scale = fit;
    canvas.style.width = (Math.floor(WIDTH * scale) / ratio) + 'px';
    canvas.style.height = (Math.floor(h * scale) / ratio) + 'px';
  }
  if (window.ResizeObserver) new ResizeObserver(layout).observe(screenArea);  // the window, the panels, full screen
  else window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  // The screen alone, or with the touch keys the whole page, keys and all.
  function toggleFullScreen() {
    const whole = touchKeys ? document.documentElement : screenArea;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (whole.requestFullscreen) whole.requestFullscreen().catch(() => say(T.fullScreenFails));
  }

  // --- keys ---

  const keys = [];
  let waiting = null;   // the program's wait: { resolve, timer }
  let ended = false;    // between games no key counts
  let begun = false;    // the first Enter reached the game
  let playing = false;  // this game's first Enter reached it, and it has not ended

  function pushKey(code) {
    if (ended || failed) return;
    if (code === 13) playing = true;
    if (code === 13 && !begun) {  // the name is given: the player has begun
      begun = true;
      hint.hidden = true;
    }
    if (waiting) {
      const w = waiting;
      waiting = null;
      if (w.timer !== null) clearTimeout(w.timer);
      w.resolve(code);
      return;
    }
    if (keys.length < MAX_TYPED_AHEAD) keys.push(code);
  }

  // A timer's callback resumes the program in a task of its own, so that
  // the browser does not count the game's next timer as nested in this one
  // (nested timers are held back to 4 ms, which would slow the door game).
  const hop = new MessageChannel();
  let hopped = null;
  hop.port1.onmessage = () => {
    const f = hopped;
    hopped = null;
    if (f) f();
  };

  const NAMED_KEYS = {
    Enter: 13, Backspace: 8, Escape: 27,
    ArrowUp: EXTENDED_KEY + 0x48, ArrowDown: EXTENDED_KEY + 0x50,
    ArrowLeft: EXTENDED_KEY + 0x4B, ArrowRight: EXTENDED_KEY + 0x4D,
    Up: EXTENDED_KEY + 0x48, Down: EXTENDED_KEY + 0x50, Left: EXTENDED_KEY + 0x4B, Right: EXTENDED_KEY + 0x4D,
  };

  // The game's key for a key the browser reports, from the character the key
  // makes on the player's layout; null for what is not the game's.
  function codeOfKey(key) {
    if (key in NAMED_KEYS) return NAMED_KEYS[key];
    const chars = Array.from(key);
    if (chars.length === 1) return chars[0].codePointAt(0);
    return null;
  }

  // The control the player went to with the keyboard (Tab): Enter and Space
  // there are the control's. A control that has the focus otherwise (clicked,
  // tapped) takes no key: the key is the game's, and the focus leaves it.
  let lastInputWasKey = false;
  let chosen = null;
  document.addEventListener('keydown', () => { lastInputWasKey = true; }, true);
  document.addEventListener('pointerdown', () => { lastInputWasKey = false; }, true);
  document.addEventListener('focusin', (e) => { chosen = lastInputWasKey ? e.target : null; });

  function controlOf(target) {
    if (!target || target === keyboard || !target.closest) return null;
    return target.closest('button, a[href], input, select, textarea, summary');
  }

  function onKeyDown(e) {
    startAudio();
    if (e.altKey && e.key === 'Enter') {
      toggleFullScreen();
      e.preventDefault();
      return;
    }
    const control = controlOf(e.target);
    if (control && control === chosen && (e.key === 'Enter' || e.key === ' ')) return;  // the control's own key
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return;  // the browser's shortcuts
    if (e.isComposing) return;
    const code = codeOfKey(e.key);
    if (code === null) return;  // dead keys, Tab, function keys; a touch keyboard's typing comes as input
    e.preventDefault();
    if (control) control.blur();
    pushKey(code);
  }
  document.addEventListener('keydown', onKeyDown);

  // A touch screen's keyboard types into the hidden field.
  keyboard.addEventListener('beforeinput', (e) => {
    if (e.inputType.startsWith('delete')) {
      pushKey(8);
      e.preventDefault();
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      pushKey(13);
      e.preventDefault();
    }
  });
  keyboard.addEventListener('input', () => {
    for (const ch of keyboard.value) pushKey(ch === '\n' ? 13 : ch.codePointAt(0));
    keyboard.value = '';
  });

  function openTouchKeyboard() {
    keyboard.focus({ preventScroll: true });
  }

  // On a touch screen the keys are there from the start, and the hint says
  // how to begin; a desktop shows them once it is touched.
  let touchKeys = false;
  function showTouchKeys() {
    if (touchKeys) return;
    touchKeys = true;
    document.body.classList.add('touch');
    if (!begun) hint.hidden = false;
    layout();
  }
  const touchScreen = (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  if (touchScreen) showTouchKeys();

  let lastPointer = '';
  document.addEventListener('pointerdown', (e) => {
    startAudio();
    lastPointer = e.pointerType;
    if (e.pointerType === 'touch') showTouchKeys();
  });
  // On the click, after the tap's own focus changes are over.
  canvas.addEventListener('click', () => {
    if (lastPointer === 'touch' || lastPointer === 'pen') openTouchKeyboard();
  });
  $('show-keyboard').addEventListener('click', openTouchKeyboard);
  for (const button of document.querySelectorAll('.touch-keys button')) {
    // A press leaves the focus where it was, so that the phone's keyboard
    // stays open while the touch keys are used beside it.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    if (!button.dataset.key) continue;
    button.addEventListener('click', () => {
      const code = codeOfKey(button.dataset.key);
      if (code !== null) pushKey(code);
    });
  }

  // --- sound: the speaker as square waves ---

  let audio = null;
  let volume = null;
  let tone = null;
  let quiet = null;
  let muted = false;
  try {
    muted = window.localStorage.getItem('vorka-mute') === '1';
  } catch (e) { /* no storage: sound on */ }

  // Browsers let a page sound only after the player did something: the
  // first key or touch opens the sound.
  function startAudio() {
    if (audio || muted) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      volume = audio.createGain();
      volume.gain.value = VOLUME;
      volume.connect(audio.destination);
      letAudioGoLater(0);
    } catch (e) {
      audio = null;
    }
  }

  // A running audio context costs the machine even when silent.
  function letAudioGoLater(millis) {
    if (quiet !== null) clearTimeout(quiet);
    quiet = setTimeout(() => {
      quiet = null;
      if (audio && audio.state === 'running') audio.suspend();
    }, millis + QUIET_MILLIS);
  }

  function playTone(hertz, millis) {
    if (tone) {
      try { tone.stop(); } catch (e) { /* already over */ }
      tone = null;
    }
    if (muted || !audio || !(hertz > 0) || !(millis > 0)) return;
    if (audio.state !== 'running') audio.resume();
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = Math.min(hertz, audio.sampleRate / 2);
    oscillator.connect(volume);
    const start = audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + millis / 1000);
    tone = oscillator;
    letAudioGoLater(millis);
  }

  function showMute() {
    const button = $('mute');
    button.textContent = muted ? T.soundOff : T.soundOn;
    button.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }
  showMute();
  $('mute').addEventListener('click', () => {
    muted = !muted;
    try { window.localStorage.setItem('vorka-mute', muted ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    if (muted && tone) playTone(0, 0);
    showMute();
    if (!muted) startAudio();
    $('mute').blur();
  });
  $('fullscreen').addEventListener('click', () => {
    toggleFullScreen();
    $('fullscreen').blur();
  });

  // The program takes its language when it starts, so the switch keeps the
  // choice and opens the page again. A game under way would be lost (what
  // it saved stays: both languages play the same saves), so the player is
  // asked first; at the name prompt and between games it switches at once.
  // A browser that keeps nothing has the choice in the address instead.
  languageSwitch.addEventListener('click', () => {
    const other = language === 'fi' ? 'en' : 'fi';
    if (playing && !failed && !window.confirm(T.switchInGame)) {
      languageSwitch.blur();
      return;
    }
    let kept = false;
    try {
      window.localStorage.setItem(LANGUAGE_KEY, other);
      kept = window.localStorage.getItem(LANGUAGE_KEY) === other;
    } catch (e) { /* kept in the address */ }
    const address = new URL(window.location.href);
    if (kept) address.searchParams.delete('lang');
    else address.searchParams.set('lang', other);
    if (address.href === window.location.href) window.location.reload();
    else window.location.replace(address.href);
  });

  // --- the saves, kept in the browser ---

  let persisting = Promise.resolve(true);
  let persistAgain = false;

  // Writes the saves' folder to IndexedDB; true when it was kept. One write
  // at a time, each in one transaction: the stored folder is always whole.
  function persist() {
    persisting = persisting.then(() => new Promise((resolve) => {
      Module.FS.syncfs(false, (err) => {
        if (err) {
          say(T.saveFailed, true);
        }
        resolve(!err);
      });
    }));
    return persisting;
  }

  function isSave(name) {
    return /\.vsf$/i.test(name);
  }

  function saveNames() {
    try {
      return Module.FS.readdir(SAVE_FOLDER).filter((n) => isSave(n) && !n.startsWith('.')
        && Module.FS.isFile(Module.FS.stat(SAVE_FOLDER + '/' + n).mode)).sort();
    } catch (e) {
      return [];
    }
  }

  function listSaves() {
    const list = $('save-list');
    list.textContent = '';
    const names = saveNames();
    if (names.length === 0) {
      const item = document.createElement('li');
      item.textContent = T.noSaves;
      list.appendChild(item);
    }
    for (const name of names) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.title = T.download(name);
      link.addEventListener('click', (e) => {
        e.preventDefault();
        download(name);
        link.blur();
      });
      item.appendChild(link);
      list.appendChild(item);
    }
  }

  function download(name) {
    let bytes;
    try {
      bytes = Module.FS.readFile(SAVE_FOLDER + '/' + name);
    } catch (e) {
      say(T.gone(name));
      listSaves();
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // A file from the player's disk becomes a save of this browser under its
  // own name; the game checks its contents when it is loaded, as always.
  // Every control and format character of the name (C0 and C1 controls,
  // bidirectional overrides and isolates, zero-width characters, line and
  // paragraph separators, lone surrogates) becomes '_', so that a name
  // shown on the page is the name it is.
  async function upload(file) {
    const name = file.name.replace(/[\/\\:*?\p{Cc}\p{Cf}\p{Cs}\p{Zl}\p{Zp}]/gu, '_');
    if (!isSave(name) || name.startsWith('.')) {
      say(T.onlySaves);
      return;
    }
    if (file.size > MAX_SAVE_BYTES) {
      say(T.tooLarge(name));
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const target = SAVE_FOLDER + '/' + name;
    const temp = SAVE_FOLDER + '/.' + name + '.upload';
    const FS = Module.FS;
    try {
      FS.writeFile(temp, bytes);
      FS.rename(temp, target);
    } catch (e) {
      say(T.notBroughtIn(name));
      return;
    }
    const kept = await persist();
    listSaves();
    say(kept ? T.broughtIn(name) : T.broughtInForNow(name));
  }

  $('saves-button').addEventListener('click', () => {
    const panel = $('saves');
    panel.hidden = !panel.hidden;
    $('saves-button').setAttribute('aria-expanded', panel.hidden ? 'false' : 'true');
    if (!panel.hidden) listSaves();
    $('saves-button').blur();
  });
  $('upload').addEventListener('click', () => $('upload-file').click());
  $('upload-file').addEventListener('change', () => {
    const input = $('upload-file');
    const file = input.files && input.files[0];
    input.value = '';
    if (file) upload(file);
  });
  window.addEventListener('pagehide', () => {
    if (persistAgain) persist();
  });

  // --- between games ---

  let againAsked = false;
  let againWaiting = null;
  again.addEventListener('click', () => {
    if (!ended) return;
    again.blur();
    againAsked = true;
    if (againWaiting) {
      const resolve = againWaiting;
      againWaiting = null;
      resolve(1);
    }
  });

  // --- what the program calls ---

  const page = {
    show(heap, rgba, firstLine, lines, height) {
      if (canvas.height !== height) {
        canvas.height = height;
        document.body.style.setProperty('--screen-lines', String(height));
        layout();
      }
      if (lines > 0) {
        const image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba + firstLine * WIDTH * 4, lines * WIDTH * 4), WIDTH, lines);
        context.putImageData(image, 0, firstLine);
      }
      if (!vorka.ready) {
        vorka.ready = true;
        vorka.firstScreenMillis = performance.now();
        $('loading').hidden = true;
        setTimeout(keepOffline, 0);  // the page's own downloads are over
      }
    },
    text(utf8) {
      screenText = utf8;
    },
    say(utf8, answer) {
      sayText(utf8, answer);
    },
    model(m) {
      model = m;
    },
    pollKey() {
      return keys.length ? keys.shift() : -1;
    },
    waitKey(timeoutMs) {
      if (persistAgain) {  // the rename after a save's fsync
        persistAgain = false;
        persist();
      }
      if (keys.length) return Promise.resolve(keys.shift());
      return new Promise((resolve) => {
        const w = { resolve, timer: null };
        if (timeoutMs >= 0) {
          w.timer = setTimeout(() => {
            hopped = () => {
              if (waiting === w) {
                waiting = null;
                resolve(-1);
              }
            };
            hop.port2.postMessage(0);
          }, timeoutMs);
        }
        waiting = w;
      });
    },
    tone(hertz, millis) {
      playTone(hertz, millis);
    },
    persist() {
      persistAgain = true;
      return persist();
    },
    end(code, text) {
      ended = true;
      playing = false;
      keys.length = 0;
      if (tone) playTone(0, 0);
      let words = text;
      if (!words) words = code === 1 ? T.stopped : T.over;
      showMessage(words, code > 1);
      again.hidden = false;
      again.focus({ preventScroll: true });
      chosen = again;  // offered: Enter or Space takes it
      againAsked = false;
    },
    waitAgain(timeoutMs) {
      if (againAsked) return Promise.resolve(1);
      return new Promise((resolve) => {
        againWaiting = resolve;
        if (timeoutMs >= 0) {
          setTimeout(() => {
            if (againWaiting === resolve) {
              againWaiting = null;
              resolve(0);
            }
          }, timeoutMs);
        }
      });
    },
    restart() {
      againAsked = false;
      playing = false;
      message.hidden = true;
      again.hidden = true;
      keys.length = 0;
      ended = false;
    },
    fail(text) {
      fail(T.cannotGoOn + '\n' + text);
    },
  };

  // --- offline ---

  // The worker keeps every file of the page, so that the next visit starts
  // without the network. A new version is taken in whole beside the one
  // that runs and takes over at once; this visit goes on with what it has
  // loaded, and the next one starts the new version.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register(WORKER).then((registration) => {
      const follow = (worker) => {
        if (!worker) return;
        const installed = () => {
          if (worker.state !== 'installed' || !navigator.serviceWorker.controller) return;
          worker.postMessage('take-over');
          vorka.updateReady = true;
          say(T.newVersion);
        };
        worker.addEventListener('statechange', installed);
        installed();
      };
      follow(registration.waiting);
      follow(registration.installing);
      registration.addEventListener('updatefound', () => follow(registration.installing));
    }, () => { /* no worker (a private window, say): the page needs the network, as before */ });
  }

  // --- starting ---

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(T.noWebAssembly);
    return;
  }

  // Each file, or null when the server has none: a missing data file is
  // the game's to report, as on any machine. The glyphs' request is the
  // one index.html preloads, so the file comes once and at once; the data
  // files are the chosen language's, asked for as soon as it is known.
  function fetchFile(name) {
    return fetch(name)
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((b) => (b ? new Uint8Array(b) : null), () => null);
  }
  const languageData = DATA_FILES.map((name) => dataFolder(language) + name);
  const files = Promise.all([...languageData, GLYPH_FILE].map(fetchFile));

  window.Module = {
    page: page,
    // The page's language, whatever the environment emscripten makes of the browser's.
    arguments: ['--lang', language],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(T.programFailed + '\n(' + what + ')'),
    preRun: [() => {
      const FS = Module.FS;
      const IDBFS = FS.filesystems.IDBFS;
      // The data files live in the game's folder for this visit only, the
      // other languages' folders with them.
      const notKept = (path) => LANGUAGES.some((code) => {
        const folder = SAVE_FOLDER + '/' + dataFolder(code);
        if (code === 'fi') return DATA_FILES.some((name) => path === folder + name);
        return path + '/' === folder || path.startsWith(folder);
      });
      const getLocalSet = IDBFS.getLocalSet;
      IDBFS.getLocalSet = (mount, callback) => getLocalSet(mount, (err, set) => {
        if (set) for (const path of Object.keys(set.entries)) if (notKept(path)) delete set.entries[path];
        callback(err, set);
      });
      FS.mkdir(SAVE_FOLDER);
      FS.mkdir(PAGE_FOLDER);
      FS.mount(IDBFS, {}, SAVE_FOLDER);
      Module.addRunDependency('vorka-files');
      let stored = false;
      const loaded = new Promise((resolve) => FS.syncfs(true, (err) => {
        stored = !err;
        resolve();
      }));
      Promise.all([files, loaded]).then(([contents]) => {
        if (!stored) {
          say(T.keepsNoSaves, true);
        }
        if (dataFolder(language)) FS.mkdirTree(SAVE_FOLDER + '/' + dataFolder(language));
        languageData.forEach((name, i) => {
          if (contents[i]) FS.writeFile(SAVE_FOLDER + '/' + name, contents[i]);
        });
        const glyphs = contents[languageData.length];
        if (glyphs) FS.writeFile(PAGE_FOLDER + '/' + GLYPH_FILE, glyphs);
        FS.chdir(SAVE_FOLDER);
        Module.removeRunDependency('vorka-files');
      });
    }],
  };

  // index.html runs the program right after this script.
  document.querySelector('script[src="vorka.js"]').addEventListener('error',
    () => fail(T.notLoaded));
})();
