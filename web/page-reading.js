// What a screen reader says: the game's text goes into a polite live
// region, one piece a wait: what the game said since the player last
// answered is handed over whole when it waits for the player again (a key,
// a line, the end), so that the reader says it once and is not cut off by
// the next piece. While the game runs by itself (a pause, the door game) what
// it says is handed over once it has been quiet for a while; with reduced
// motion asked for, only when the game waits. The player's own answers are
// kept with it but never put into the region: the screen reader has said
// the keys as they were typed. The switch at the top turns the reading on
// and off, and the choice is remembered.
'use strict';

(function () {
  const READING_KEPT = 200;  // pieces kept in the region for reading back

  const reading = document.getElementById('reading');
  const readingToggle = document.getElementById('reading-toggle');

  // Everything handed to the reader since the page opened, the player's
  // answers included: what the plain frontend writes.
  const spoken = [];

  let readingOn = true;
  try {
    readingOn = window.localStorage.getItem('vorka-reading') !== '0';
  } catch (e) { /* no storage: reading on */ }

  const QUIET_MILLIS = 1500;  // the game running by itself has said its piece
  const reducedMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  let pending = '';  // what the game said since the last piece handed over
  let quietTimer = null;

  // One label, its state in aria-pressed alone: a reader says "pressed".
  function showReading() {
    readingToggle.setAttribute('aria-pressed', readingOn ? 'true' : 'false');
    reading.setAttribute('aria-live', readingOn ? 'polite' : 'off');
    if (!readingOn) {
      reading.textContent = '';
      pending = '';
    }
  }
  showReading();
  readingToggle.addEventListener('click', () => {
    readingOn = !readingOn;
    try { window.localStorage.setItem('vorka-reading', readingOn ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    showReading();
    window.vorkaPage.screen.backToGame();
  });

  function handOver() {
    if (quietTimer !== null) clearTimeout(quietTimer);
    quietTimer = null;
    const text = pending;
    pending = '';
    if (!text.trim() || !readingOn) return;
    const piece = document.createElement('span');
    piece.textContent = text;
    reading.appendChild(piece);
    while (reading.childNodes.length > READING_KEPT) reading.removeChild(reading.firstChild);
  }

  // `how`: 1 (or true) for the player's own answer, 2 when the game now
  // waits for the player (the piece is complete).
  function sayText(text, how) {
    const answer = how === true || (how & 1) !== 0;
    spoken.push(text);
    if (!answer) pending += text;
    if ((how & 2) !== 0) {
      handOver();
    } else if (!answer && !(reducedMotion && reducedMotion.matches)) {
      if (quietTimer !== null) clearTimeout(quietTimer);
      quietTimer = setTimeout(handOver, QUIET_MILLIS);
    }
  }

  window.vorkaPage.reading = {
    sayText,
    spokenText: () => spoken.join(''),
  };
})();
