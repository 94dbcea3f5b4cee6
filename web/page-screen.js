// What the page shows of the game: the program's picture on the canvas, at
// whole device pixels where they fill the space; full screen; the status
// line under the screen and the message over it; and, for the tests, what
// the device shows, read from the program's memory.
'use strict';

(function () {
  const WIDTH = 640;
  const FILL = 0.95;  // a whole scale must fill this much of the space

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const screenArea = $('screen-area');
  const message = $('message');
  const messageText = $('message-text');
  const again = $('again');
  const status = $('status');
  const T = window.vorkaPage.words.T;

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
    // index.html hides the canvas until it has its size: it first shows
    // where it stays, and nothing moves.
    canvas.hidden = false;
  }
  if (window.ResizeObserver) new ResizeObserver(layout).observe(screenArea);  // the window, the panels, full screen
  else window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  // Puts `lines` lines of the program's 640-pixel-wide RGBA picture, from
  // `firstLine` on, on the canvas, which is `height` lines high (400 text,
  // 480 graphics).
  function draw(heap, rgba, firstLine, lines, height) {
    if (canvas.height !== height) {
      canvas.height = height;
      document.body.style.setProperty('--screen-lines', String(height));
      layout();
    }
    if (lines > 0) {
      const image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba + firstLine * WIDTH * 4, lines * WIDTH * 4), WIDTH, lines);
      context.putImageData(image, 0, firstLine);
    }
  }

  // The screen alone, or with the touch keys the whole page, keys and all.
  function toggleFullScreen() {
    const whole = document.documentElement.classList.contains('touch') ? document.documentElement : screenArea;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (whole.requestFullscreen) whole.requestFullscreen().catch(() => say(T.fullScreenFails));
  }
  $('fullscreen').addEventListener('click', () => {
    toggleFullScreen();
    backToGame();
  });

  // --- what the device shows ---

  let model = null;  // where the program keeps it: { graphics, rows, cursorRow, cursorCol, cells, pixels, palette }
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

  // --- the panels ---

  // The panels over the screen's foot (the saves, the games to watch): one
  // open at a time, its button says whether it is open, Esc closes it, and
  // a screen reader hears it open and close.
  const panels = [];
  function panel(button, section, opened, closed) {
    const it = {
      section,
      isOpen: () => !section.hidden,
      open(quietly) {
        for (const other of panels) if (other !== it && other.isOpen()) other.close(true);
        section.hidden = false;
        button.setAttribute('aria-expanded', 'true');
        if (!quietly) say(opened());
      },
      close(quietly) {
        if (section.hidden) return;
        section.hidden = true;
        button.setAttribute('aria-expanded', 'false');
        if (!quietly) say(closed);
      },
      toggle() {
        if (it.isOpen()) it.close();
        else it.open();
      },
    };
    panels.push(it);
    return it;
  }
  // Before the game hears it: an Esc with a panel open is the panel's.
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    const open = panels.find((p) => p.isOpen());
    if (!open) return;
    open.close();
    e.preventDefault();
    e.stopImmediatePropagation();
    backToGame();
  }, true);

  // After a button of the page: the keys are the game's again.
  function backToGame() {
    canvas.focus({ preventScroll: true });
  }

  window.vorkaPage.screen = {
    say,
    backToGame,
    panel,
    showMessage,
    fail,
    failed: () => failed,
    layout,
    draw,
    toggleFullScreen,
    keepModel: (m) => { model = m; },
    readModel,
  };
})();
