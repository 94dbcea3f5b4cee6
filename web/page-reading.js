// What a screen reader says: the game's text goes into a polite live
// region as it comes, one piece a wait, so that the reader says what is
// new. The player's own answers are kept with it but not said again. The
// switch at the top turns the reading on and off, and the choice is
// remembered.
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

  // One label, its state in aria-pressed alone: a reader says "pressed".
  function showReading() {
    readingToggle.setAttribute('aria-pressed', readingOn ? 'true' : 'false');
    reading.setAttribute('aria-live', readingOn ? 'polite' : 'off');
    if (!readingOn) reading.textContent = '';
  }
  showReading();
  readingToggle.addEventListener('click', () => {
    readingOn = !readingOn;
    try { window.localStorage.setItem('vorka-reading', readingOn ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    showReading();
    window.vorkaPage.screen.backToGame();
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

  window.vorkaPage.reading = {
    sayText,
    spokenText: () => spoken.join(''),
  };
})();
