// The saves, kept in the browser: the game's folder is mounted on IndexedDB
// (by vorka-page.js), and each fsync of a save writes it there. The saves
// panel under the screen lists them; a click downloads one, and a .VSF file
// from the player's disk can be brought in as a save of this browser.
'use strict';

(function () {
  const SAVE_FOLDER = '/vorka';  // the game's current folder, kept in IndexedDB
  const MAX_SAVE_BYTES = 65536;

  const $ = (id) => document.getElementById(id);
  const T = window.vorkaPage.words.T;
  const say = window.vorkaPage.screen.say;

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
        window.vorkaPage.screen.backToGame();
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

  const panel = window.vorkaPage.screen.panel($('saves-button'), $('saves'),
    () => T.savesOpened(saveNames().length), T.savesClosed);
  $('saves-button').addEventListener('click', () => {
    listSaves();
    panel.toggle();
    window.vorkaPage.screen.backToGame();
  });
  $('upload').addEventListener('click', () => $('upload-file').click());
  $('upload-file').addEventListener('cancel', () => window.vorkaPage.screen.backToGame());  // no file chosen
  $('upload-file').addEventListener('change', () => {
    const input = $('upload-file');
    const file = input.files && input.files[0];
    input.value = '';
    window.vorkaPage.screen.backToGame();
    if (file) upload(file);
  });
  window.addEventListener('pagehide', () => {
    if (persistAgain) persist();
  });

  window.vorkaPage.saves = {
    FOLDER: SAVE_FOLDER,
    // The program's fsync of a save: written now, and again when the
    // program next waits for a key, after the rename that follows it.
    persist() {
      persistAgain = true;
      return persist();
    },
    // The program waits for a key: the write after a save's fsync, if one is due.
    catchUp() {
      if (persistAgain) {
        persistAgain = false;
        persist();
      }
    },
  };
})();
