// The page's start: it hands the program (vorka.js and vorka.wasm, which
// index.html runs right after this script) the page's parts as the calls
// of its device (src/devices/web/web_device_library.js), puts the chosen
// language's data files and the glyphs (asked for by page-start.js) in the
// program's files, and mounts the game's folder on the browser's storage
// before the program starts. It also offers the next game
// when one ends, and window.vorka for automation and screen readers.
//
// The parts come before it, each in a file of its own, in window.vorkaPage:
//   page-start.js    the language and its files' requests, before the page shows
//   page-words.js    the language and the page's words in it, the switch
//   page-reading.js  what a screen reader says, and its switch
//   page-screen.js   the picture on the canvas, full screen, the messages
//   page-sound.js    the speaker's tones, the sound button
//   page-keys.js     the keys: keyboard, phone keyboard, touch keys
//   page-saves.js    the saves in the browser: the panel, download, bring in
//   page-offline.js  the worker that keeps the page for offline visits
//   page-replay.js   a recording watched on the page, and its controls
'use strict';

(function () {
  const PAGE_FOLDER = '/page';  // what only the device reads

  const $ = (id) => document.getElementById(id);
  const message = $('message');
  const again = $('again');
  const { start, words, reading, screen, sound, keys, saves, offline, replay } = window.vorkaPage;
  const { DATA_FILES, GLYPH_FILE, fetchFile } = start;
  // Every part has put its words in the page: the bars' buttons may show.
  document.documentElement.classList.remove('words-coming');
  const { LANGUAGES, language, dataFolder, T } = words;
  const SAVE_FOLDER = saves.FOLDER;

  // --- for automation and screen readers ---

  let screenText = '';
  const vorka = {
    ready: false,
    // The rows as they are shown, 80 characters each, one line a row.
    screenText: () => screenText,
    // Everything the screen reader was handed since the page opened, the
    // player's answers included: what the plain frontend writes.
    spokenText: reading.spokenText,
    // What the device shows, for comparing the canvas with it: the cells as
    // hex (character, foreground, background), the graphics screen's pixels
    // as one hex digit each, the palette's 16 EGA values, the cursor.
    model: screen.readModel,
    // A recording watched: { shown, wait, waits, clock (µs), speed, paused }.
    replayState: () => replay.state(),
    firstScreenMillis: null,  // performance.now() when the first screen was drawn
    updateReady: false,       // a new version is kept for the next visit
    offlineLanguages: [],     // the languages whose data the worker said it keeps
  };
  window.vorka = vorka;

  // --- between games ---

  let againAsked = false;
  let againWaiting = null;
  again.addEventListener('click', () => {
    if (!keys.ended()) return;
    screen.backToGame();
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
      screen.draw(heap, rgba, firstLine, lines, height);
      if (!vorka.ready) {
        vorka.ready = true;
        vorka.firstScreenMillis = performance.now();
        $('loading').hidden = true;
        setTimeout(offline.keep, 0);  // the page's own downloads are over
      }
    },
    text(utf8) {
      screenText = utf8;
    },
    say(utf8, answer) {
      reading.sayText(utf8, answer);
    },
    model(m) {
      screen.keepModel(m);
    },
    pollKey() {
      return keys.poll();
    },
    waitKey(timeoutMs) {
      saves.catchUp();
      replay.showGallery();
      return keys.wait(timeoutMs);
    },
    tone(hertz, millis) {
      sound.play(hertz, millis);
    },
    persist() {
      if (replay.shown()) return Promise.resolve(true);  // a replay keeps nothing of its own
      return saves.persist();
    },
    end(code, text) {
      keys.end();
      sound.stop();
      let said = text;
      if (!said) said = replay.wasReplay() ? T.replayOver : code === 1 ? T.stopped : T.over;
      screen.showMessage(said, code > 1);
      again.textContent = replay.wasReplay() ? T.newGame : T.playAgain;
      again.hidden = false;
      replay.showGallery();
      again.focus({ preventScroll: true });
      keys.offer(again);  // offered: Enter or Space takes it
      againAsked = false;
    },
    waitAgain(timeoutMs) {
      if (againAsked || replay.asked()) return Promise.resolve(1);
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
      message.hidden = true;
      again.hidden = true;
      keys.restart();
      replay.restart();
    },
    fail(text) {
      screen.fail(T.cannotGoOn + '\n' + text);
    },
    // A recording watched: see page-replay.js.
    takeReplay: () => replay.take(),
    replay: (waits) => replay.begin(waits),
    replayAt: (wait, clockMicros) => replay.at(wait, clockMicros),
    replaySpeed: () => replay.speed(),
    replayStep: () => replay.step(),
  };

  // A recording may be of either language: its replay finds every
  // language's data where the game looks for it, fetched once when the
  // first recording is asked for (the page's worker keeps them all).
  let allDataWritten = null;
  function allData() {
    if (!allDataWritten) {
      const names = [];
      for (const code of LANGUAGES) {
        if (code !== language) for (const name of DATA_FILES) names.push(dataFolder(code) + name);
      }
      allDataWritten = Promise.all(names.map(fetchFile)).then((contents) => {
        const FS = Module.FS;
        names.forEach((name, i) => {
          if (!contents[i]) return;
          const path = SAVE_FOLDER + '/' + name;
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, contents[i]);
        });
      });
    }
    return allDataWritten;
  }
  replay.connect({
    allData,
    asked() {
      if (againWaiting) {
        const resolve = againWaiting;
        againWaiting = null;
        resolve(1);
      }
    },
  });

  // --- starting ---

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' || !start.files) {
    screen.fail(T.noWebAssembly);
    return;
  }

  // The chosen language's data files and the glyphs, asked for before the
  // page was shown (page-start.js).
  const files = start.files;

  window.Module = {
    page: page,
    // The page's language, whatever the environment emscripten makes of the browser's.
    arguments: ['--lang', language],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => screen.fail(T.programFailed + '\n(' + what + ')'),
    preRun: [() => {
      const FS = Module.FS;
      const IDBFS = FS.filesystems.IDBFS;
      // The data files live in the game's folder for this visit only, the
      // other languages' folders with them.
      const notKept = (path) => LANGUAGES.some((code) => {
        const folder = SAVE_FOLDER + '/' + dataFolder(code);
        if (!dataFolder(code)) return DATA_FILES.some((name) => path === folder + name);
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
        const linked = replay.prepare().catch(() => {});  // after the saves' folder is read: it writes the data in it
        if (!stored) {
          screen.say(T.keepsNoSaves, true);
        }
        if (dataFolder(language)) FS.mkdirTree(SAVE_FOLDER + '/' + dataFolder(language));
        for (const [name, bytes] of contents.data) {
          if (bytes) FS.writeFile(SAVE_FOLDER + '/' + name, bytes);
        }
        if (contents.glyphs) FS.writeFile(PAGE_FOLDER + '/' + GLYPH_FILE, contents.glyphs);
        FS.chdir(SAVE_FOLDER);
        linked.then(() => Module.removeRunDependency('vorka-files'));
      });
    }],
  };

  // index.html runs the program right after this script.
  document.querySelector('script[src="vorka.js"]').addEventListener('error',
    () => screen.fail(T.notLoaded));
})();
