// The keys: the keyboard's, the phone's own keyboard's (typed into a hidden
// field) and the touch keys', each one the game's key code, kept in order
// until the program asks for them. A page control reached with Tab keeps
// its Enter and Space; every other key is the game's. On a touch screen the
// game's keys are shown from the start.
'use strict';

(function () {
  const EXTENDED_KEY = 0x110000;  // plus the scan letter: an arrow
  const MAX_TYPED_AHEAD = 4096;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const keyboard = $('keyboard');
  const hint = $('hint');
  const { screen, sound } = window.vorkaPage;

  const keys = [];
  let waiting = null;   // the program's wait: { resolve, timer }
  let ended = false;    // between games no key counts
  let begun = false;    // the first Enter reached the game
  let playing = false;  // this game's first Enter reached it, and it has not ended
  let ending = false;   // the page ends the game under way (a recording is to play)
  let steer = null;     // a replay's controls: they take the keys they know

  function pushKey(code) {
    if (ended || steer || screen.failed()) return;  // a replay takes no keys of the game's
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

  // The next key typed, at once or within timeoutMs milliseconds (negative:
  // without limit); -1 when the time ran out.
  const ENDS_GAME = -2;
  const WAKES = -3;
  function waitKey(timeoutMs) {
    if (ending) return Promise.resolve(ENDS_GAME);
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
  }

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
    sound.start();
    if (e.altKey && e.key === 'Enter') {
      screen.toggleFullScreen();
      e.preventDefault();
      return;
    }
    const control = controlOf(e.target);
    if (control && control === chosen && (e.key === 'Enter' || e.key === ' ')) return;  // the control's own key
    if (steer && !e.ctrlKey && !e.metaKey && !e.altKey && steer(e.key)) {
      e.preventDefault();
      return;
    }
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

  // On a touch screen the keys are there from the start (page-start.js marked
  // the page before its first paint), and the hint says how to begin; a
  // desktop shows them once it is touched.
  let touchKeys = false;
  function showTouchKeys() {
    if (touchKeys) return;
    touchKeys = true;
    document.documentElement.classList.add('touch');
    if (!begun) hint.hidden = false;
    screen.layout();
  }
  if (window.vorkaPage.start.touchScreen) showTouchKeys();

  let lastPointer = '';
  document.addEventListener('pointerdown', (e) => {
    sound.start();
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

  // Settles the program's wait, if it waits, with `code`.
  function settle(code) {
    if (!waiting) return;
    const w = waiting;
    waiting = null;
    if (w.timer !== null) clearTimeout(w.timer);
    w.resolve(code);
  }

  window.vorkaPage.keys = {
    poll: () => (ending ? ENDS_GAME : keys.length ? keys.shift() : -1),
    wait: waitKey,
    // A game is under way: its first Enter is in, and it has not ended.
    playing: () => playing,
    // Between games: the game ended and the next has not begun.
    ended: () => ended,
    // The game ended: no key counts until the next one.
    end() {
      ended = true;
      playing = false;
      keys.length = 0;
    },
    // A new game begins: the keys typed before it are forgotten.
    restart() {
      playing = false;
      keys.length = 0;
      ended = false;
      ending = false;
    },
    // The game under way ends at its next wait, without a word: the page
    // plays a recording instead.
    endGame() {
      ending = true;
      keys.length = 0;
      settle(ENDS_GAME);
    },
    // A replay's control changed: its wait ends early.
    wake() {
      settle(WAKES);
    },
    // While a replay is shown, steer(key) takes the keys it knows (true);
    // null: every key is the game's again.
    steer(handler) {
      steer = handler;
    },
    // The control the page offers (the next game's button): Enter or Space takes it.
    offer(control) {
      chosen = control;
    },
  };
})();
