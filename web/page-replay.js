// A recording watched on the page: a .vrec opened with the button beside
// the saves, dropped on the screen, named in the address
// (index.html?replay=NAME.vrec, a file of the page's own folder) or picked
// from the games the page carries. The program reads it with the reader of
// --replay, in a folder of its own, and plays it at the recorded pace; the
// controls here steer it, by mouse, touch and keyboard, and say what they
// did to a screen reader. Nothing of a replay is kept: its file lives in
// the program's memory for this visit, and the saves it makes go with its
// folder.
'use strict';

(function () {
  const FOLDER = '/replays';  // in memory, never in the saves' storage
  const MAX_RECORDING_BYTES = 64 * 1024 * 1024;  // what the program's reader takes
  const GALLERY_FOLDER = 'recordings/';
  // The paces offered, slowest first; 0 is as fast as it goes.
  const SPEEDS = [0.25, 0.5, 1, 2, 4, 8, 16, 0];
  const RECORDED_PACE = 2;
  const MICROS_PER_DAY = 86400e6;

  const $ = (id) => document.getElementById(id);
  const { words, screen, keys } = window.vorkaPage;
  const T = words.T;
  const controls = $('replay-controls');
  const pauseButton = $('replay-pause');
  const speedShown = $('replay-speed');
  const place = $('replay-place');
  const gallery = $('gallery');

  let asked = null;     // the path the program is to play next
  let current = null;   // { path, name } of the recording shown or last asked for
  let shown = false;    // a replay is on the screen
  let wasReplay = false;  // the game that ended was a replay
  let waits = 0;
  let at = 0;
  let clock = 0;
  let speedIndex = RECORDED_PACE;
  let paused = false;
  let stepAsked = false;
  let onAsked = () => {};
  let allData = () => Promise.resolve();

  // The recording's name as the page shows it and keeps it: the last part
  // of its path, with every control and format character made '_' (as the
  // saves' names are), so that a name shown is the name it is.
  function safeName(name) {
    const last = String(name).split(/[\/\\]/).pop() || 'recording.vrec';
    return last.replace(/[:*?\p{Cc}\p{Cf}\p{Cs}\p{Zl}\p{Zp}]/gu, '_').replace(/^\./, '_');
  }

  function isRecording(name) {
    return /\.vrec$/i.test(name);
  }

  // A recording's bytes, to be played at once: the game under way ends
  // (asked first, as the language's switch asks), a replay shown ends, and
  // between games the next one is this.
  async function play(name, bytes) {
    const shownName = safeName(name);
    if (bytes.length > MAX_RECORDING_BYTES) {
      screen.say(T.recordingTooLarge(shownName));
      return;
    }
    if (keys.playing() && !shown && !screen.failed() && !window.confirm(T.replayInGame)) return;
    await allData();  // the recording may be of the other language
    const FS = Module.FS;
    FS.mkdirTree(FOLDER);
    const path = FOLDER + '/' + shownName;
    if (current && current.path !== path) {
      try { FS.unlink(current.path); } catch (e) { /* gone already */ }
    }
    FS.writeFile(path, bytes);
    current = { path, name: shownName };
    asked = path;
    galleryPanel.close(true);
    keys.endGame();
    onAsked();
  }

  async function openFile(file) {
    if (!file) return;
    if (!isRecording(file.name)) {
      screen.say(T.onlyRecordings);
      return;
    }
    if (file.size > MAX_RECORDING_BYTES) {
      screen.say(T.recordingTooLarge(safeName(file.name)));
      return;
    }
    play(file.name, new Uint8Array(await file.arrayBuffer()));
  }

  // A name of the page's own folder (or a folder in it) that ends in .vrec,
  // resolved there; null for anything else: another site, a way up, a
  // scheme, an escape.
  function addressOf(name) {
    const part = '[A-Za-z0-9_][A-Za-z0-9_.-]*';
    if (!new RegExp('^(' + part + '/)*' + part + '\\.vrec$').test(name) || name.includes('..')) return null;
    const folder = new URL('./', window.location.href);
    const url = new URL(name, folder);
    if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return null;
    return url;
  }

  // The bytes of a recording the page serves, or null (said why).
  async function fetchRecording(name) {
    const url = addressOf(name);
    if (!url) {
      screen.say(T.badReplayName(safeName(name)), true);
      return null;
    }
    try {
      const response = await fetch(url, { credentials: 'same-origin', redirect: 'error' });
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (bytes.length > MAX_RECORDING_BYTES) {
        screen.say(T.recordingTooLarge(safeName(name)), true);
        return null;
      }
      return bytes;
    } catch (e) {
      screen.say(T.recordingNotFetched(safeName(name)), true);
      return null;
    }
  }

  // The address's recording, fetched while the program loads.
  const linked = new URLSearchParams(window.location.search).get('replay');
  const linkedBytes = linked === null ? Promise.resolve(null) : fetchRecording(linked);

  // --- the controls ---

  function speedText(index) {
    const speed = SPEEDS[index];
    if (speed === 0) return T.replayFastest;
    if (speed === 0.25) return '\u00bc\u00d7';
    if (speed === 0.5) return '\u00bd\u00d7';
    return speed + '\u00d7';
  }

  function showControls() {
    controls.hidden = !shown;
    document.body.classList.toggle('replaying', shown);
    pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
    speedShown.textContent = speedText(speedIndex);
    $('replay-slower').disabled = speedIndex === 0;
    $('replay-faster').disabled = speedIndex === SPEEDS.length - 1;
  }

  function clockText(micros) {
    const seconds = Math.floor((micros % MICROS_PER_DAY) / 1e6);
    const two = (n) => String(n).padStart(2, '0');
    return two(Math.floor(seconds / 3600)) + ':' + two(Math.floor(seconds / 60) % 60) + ':' + two(seconds % 60);
  }

  function pause() {
    if (!shown) return;
    paused = !paused;
    showControls();
    screen.say(paused ? T.replayPaused : T.replayGoesOn);
    keys.wake();
  }

  function step() {
    if (!shown) return;
    if (!paused) {
      paused = true;
      showControls();
      screen.say(T.replayPaused);
    } else {
      stepAsked = true;
      screen.say(T.replayStep(Math.min(at + 1, waits), waits));
    }
    keys.wake();
  }

  function changeSpeed(by) {
    if (!shown) return;
    const next = Math.max(0, Math.min(SPEEDS.length - 1, speedIndex + by));
    if (next === speedIndex) return;
    speedIndex = next;
    showControls();
    screen.say(T.replaySpeed(speedText(speedIndex)));
    keys.wake();
  }

  function fromStart() {
    if (!shown || !current) return;
    asked = current.path;
    screen.say(T.replayFromStart);
    keys.endGame();
    onAsked();
  }

  // Each button leaves the focus on the game, where the keys steer too.
  const BUTTONS = [
    ['replay-pause', pause], ['replay-slower', () => changeSpeed(-1)], ['replay-faster', () => changeSpeed(1)],
    ['replay-step', step], ['replay-start', fromStart],
  ];
  for (const [id, act] of BUTTONS) {
    $(id).addEventListener('click', () => {
      act();
      screen.backToGame();
    });
  }

  // The keys of a shown replay; the game's own keys do nothing then.
  function steer(key) {
    switch (key) {
      case ' ': case 'p': case 'P': pause(); return true;
      case 'ArrowRight': case '.': step(); return true;
      case '+': case 'ArrowUp': changeSpeed(1); return true;
      case '-': case 'ArrowDown': changeSpeed(-1); return true;
      case 'Home': case '0': fromStart(); return true;
      default: return false;
    }
  }

  // --- opening ---

  const galleryPanel = screen.panel($('replay-open'), gallery, () => T.galleryOpened, T.galleryClosed);
  let galleryByItself = false;  // opened by the page at the start, not by the player
  $('replay-open').addEventListener('click', () => {
    galleryByItself = false;
    galleryPanel.toggle();
    if (galleryPanel.isOpen()) keepGallery();
    screen.backToGame();
  });
  $('replay-from-disk').addEventListener('click', () => $('replay-file').click());
  $('replay-file').addEventListener('cancel', () => screen.backToGame());  // no file chosen
  $('replay-file').addEventListener('change', () => {
    const input = $('replay-file');
    const file = input.files && input.files[0];
    input.value = '';
    screen.backToGame();
    openFile(file);
  });
  const screenArea = $('screen-area');
  screenArea.addEventListener('dragover', (e) => {
    if (e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files')) e.preventDefault();
  });
  screenArea.addEventListener('drop', (e) => {
    const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    openFile(file);
  });

  // The games the page carries, in its language. None is fetched with the
  // page: when the player first opens them or picks one, they are fetched
  // one after another, and the page's worker keeps them for offline visits.
  let galleryKept = false;
  async function keepGallery() {
    if (galleryKept || !('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return;
    galleryKept = true;
    for (const [file] of T.gallery) {
      try {
        await (await fetch(GALLERY_FOLDER + file, { credentials: 'same-origin', redirect: 'error' })).arrayBuffer();
      } catch (e) { /* offline, or gone: the next visit tries again */ }
    }
  }
  const galleryList = $('gallery-list');
  for (const [file, title] of T.gallery) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = title;
    button.dataset.recording = file;
    button.addEventListener('click', async () => {
      screen.backToGame();
      keepGallery();
      const bytes = await fetchRecording(GALLERY_FOLDER + file);
      if (bytes) play(file, bytes);
    });
    item.appendChild(button);
    galleryList.appendChild(item);
  }

  // A desktop's start shows them open (a touch screen has no room to
  // spare); the game's first Enter puts them away again.
  function showGallery() {
    if (galleryByItself && (shown || keys.playing() || screen.failed())) {
      galleryByItself = false;
      galleryPanel.close(true);
    }
  }
  const touchScreen = (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  if (!touchScreen && linked === null) {
    galleryByItself = true;
    galleryPanel.open(true);
  }

  window.vorkaPage.replay = {
    // What vorka-page.js gives: how to have every language's data in the
    // program's folder, and what to do when a recording is asked for.
    connect(hooks) {
      allData = hooks.allData;
      onAsked = hooks.asked;
    },
    // Before the program starts: the address's recording in its place.
    async prepare() {
      const bytes = await linkedBytes;
      if (!bytes) return;
      await allData();
      const FS = Module.FS;
      const name = safeName(linked);
      FS.mkdirTree(FOLDER);
      FS.writeFile(FOLDER + '/' + name, bytes);
      current = { path: FOLDER + '/' + name, name };
      asked = current.path;
    },
    // The program takes the recording asked for.
    take() {
      const path = asked;
      asked = null;
      return path;
    },
    asked: () => asked !== null,
    // A replay of `count` waits begins; 0: it is over.
    begin(count) {
      if (count > 0) {
        shown = true;
        wasReplay = true;
        waits = count;
        at = 0;
        paused = false;
        stepAsked = false;
        speedIndex = RECORDED_PACE;
        keys.steer(steer);
        screen.say(T.replayStarts(current ? current.name : '', count));
        place.textContent = T.replayPlace(0, waits, '');
      } else {
        shown = false;
        keys.steer(null);
      }
      showControls();
      showGallery();
    },
    at(wait, clockMicros) {
      at = wait;
      clock = clockMicros;
      place.textContent = T.replayPlace(wait, waits, clockText(clockMicros));
    },
    speed: () => (paused ? -1 : SPEEDS[speedIndex]),
    step() {
      const taken = stepAsked;
      stepAsked = false;
      return taken;
    },
    shown: () => shown,
    // For automation: where the replay stands and how it is steered.
    state: () => ({ shown, wait: at, waits, clock, speed: SPEEDS[speedIndex], paused }),
    // The game that ended was a replay (until the next one begins).
    wasReplay: () => wasReplay,
    // A new game or replay begins.
    restart() {
      wasReplay = false;
      showGallery();
    },
    showGallery,
  };
  showControls();
})();
