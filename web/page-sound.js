// The speaker's sound: each tone of the program a square wave in the
// browser's audio, and the sound button under the screen that turns it off
// and on (the choice is remembered).
'use strict';

(function () {
  const QUIET_MILLIS = 2000;  // silence after which the sound card is let go
  const VOLUME = 0.15;

  const $ = (id) => document.getElementById(id);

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

  // One label, its state in aria-pressed alone.
  function showMute() {
    $('mute').setAttribute('aria-pressed', muted ? 'true' : 'false');
  }
  showMute();
  $('mute').addEventListener('click', () => {
    muted = !muted;
    try { window.localStorage.setItem('vorka-mute', muted ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    if (muted && tone) playTone(0, 0);
    showMute();
    if (!muted) startAudio();
    window.vorkaPage.screen.backToGame();
  });

  window.vorkaPage.sound = {
    start: startAudio,
    // A square wave of `millis` milliseconds; 0 Hz is a rest that cuts the tone.
    play: playTone,
    // Cuts the tone that sounds, if any.
    stop() {
      if (tone) playTone(0, 0);
    },
  };
})();
