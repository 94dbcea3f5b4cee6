// The page's words in each of the program's languages, in the one the page
// speaks (chosen by page-start.js before the page was shown), and the
// switch at the top, which opens the page again in the next one.
//
// This is the first of the page's deferred scripts, which index.html runs in
// order after page-start.js, then the program. Each
// one adds its part to window.vorkaPage, where the later ones find it; the
// last, vorka-page.js, starts the program.
'use strict';

(function () {
  // The language was chosen before the page was shown (page-start.js).
  const { LANGUAGES, LANGUAGE_KEY, language, dataFolder } = window.vorkaPage.start;

  const hint = document.getElementById('hint');
  const languageSwitch = document.getElementById('language');

  // The page's own words. The Finnish page says what it always said (some of
  // it in both languages, for those who found it without reading Finnish);
  // the English page says it in English alone.
  const TEXTS = {
    fi: {
      fullScreenFails: 'Koko näyttö ei onnistu tässä selaimessa. Full screen does not work in this browser.',
      saveFailed: 'Tallennus selaimeen ei onnistunut (tila täynnä tai estetty). Saving in the browser failed.',
      noSaves: 'Ei tallennettuja pelejä. No saved games.',
      download: (name) => 'Lataa ' + name + ' / Download ' + name,
      gone: (name) => 'Tiedostoa ' + name + ' ei ole enää. The file ' + name + ' is gone.',
      onlySaves: 'Vain .VSF-tiedostoja voi tuoda. Only .VSF files can be imported.',
      tooLarge: (name) => name + ' ei ole tallennettu peli (liian suuri). Not a saved game.',
      notBroughtIn: (name) => 'Tiedoston ' + name + ' tuonti ei onnistunut. ' + name + ' could not be imported.',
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
      languageName: 'FI | EN: kieli suomi, vaihda englanniksi',
      switchInGame: 'Kieli vaihtuu, kun sivu avataan uudelleen: peli alkaa alusta, ja tallentamaton eteneminen katoaa. Vaihdetaanko englanniksi?',
      otherLanguageOffline: 'Englanninkielisen pelin tiedostoja ei ole vielä tässä selaimessa: avaa sivu kerran verkossa, niin englanti toimii sen jälkeen ilman verkkoakin. The English game needs one visit online first.',
      // A recording watched on the page.
      savesOpened: (count) => 'Tallennukset auki: ' + (count === 1 ? 'yksi tallennettu peli' : count + ' tallennettua peliä') + '. Esc sulkee.',
      savesClosed: 'Tallennukset suljettu.',
      galleryOpened: 'Katso peli: sivun omat tallenteet ja tallenne levyltä. Esc sulkee.',
      galleryClosed: 'Katso peli suljettu.',
      replayInGame: 'Tallenteen katsominen lopettaa tämän pelin: tallentamaton eteneminen katoaa. Katsotaanko tallenne?',
      replayStarts: (name, waits) => 'Toistetaan tallenne ' + name + ', ' + waits + ' odotusta. Välilyönti: tauko tai jatka, nuoli oikealle: yksi odotus eteenpäin, plus ja miinus: nopeus, Home: alkuun.',
      replayPaused: 'Tauko.',
      replayGoesOn: 'Jatkuu.',
      replayStep: (wait, waits) => 'Odotus ' + wait + '/' + waits + '.',
      replaySpeed: (speed) => 'Nopeus ' + speed + '.',
      replayFastest: 'niin nopeasti kuin pääsee',
      replayFromStart: 'Alusta.',
      replayPlace: (wait, waits, clock) => 'Odotus ' + wait + '/' + waits + ' \u00b7 pelin kello ' + clock,
      replayOver: 'Tallenne on katsottu loppuun.',
      newGame: 'Uusi peli',
      playAgain: 'Pelaa uudelleen',
      onlyRecordings: 'Vain .vrec-tallenteita voi katsoa. Only .vrec recordings can be watched.',
      recordingTooLarge: (name) => name + ' on liian suuri tallenteeksi. Too large for a recording.',
      badReplayName: (name) => 'Osoitteen tallennetta ' + name + ' ei avata: vain tämän sivun kansion .vrec-tiedostot käyvät. Not a recording of this page.',
      recordingNotFetched: (name) => 'Tallennetta ' + name + ' ei saatu ladattua. The recording could not be fetched.',
      gallery: [
        ['playthrough.vrec', 'Räjähdys: koko peli'],
        ['death_last_life.vrec', 'Viimeinen elämä'],
        ['death_heroin.vrec', 'Heroiini'],
        ['death_infection.vrec', 'Tartunta'],
        ['lottery_empty_answer.vrec', 'Arpa 0'],
      ],
    },
    en: {
      fullScreenFails: 'Full screen does not work in this browser.',
      saveFailed: 'Saving in the browser failed (storage full or blocked).',
      noSaves: 'No saved games.',
      download: (name) => 'Download ' + name,
      gone: (name) => 'The file ' + name + ' is gone.',
      onlySaves: 'Only .VSF files can be imported.',
      tooLarge: (name) => name + ' is not a saved game (too large).',
      notBroughtIn: (name) => name + ' could not be imported.',
      broughtIn: (name) => 'Imported ' + name + '. To play it, type that name when the game asks for yours.',
      broughtInForNow: (name) => 'Imported for this visit only: ' + name + ' (the browser does not keep it).',
      stopped: 'The program stopped.',
      over: 'The game is over.',
      cannotGoOn: 'VORKA cannot go on.',
      newVersion: 'A new version is loaded: it starts with the next visit.',
      noWebAssembly: 'This browser has no WebAssembly, which VORKA needs.',
      keepsNoSaves: 'This browser keeps no saves (private browsing?).',
      programFailed: 'The program failed; reload the page.',
      notLoaded: 'The program vorka.js could not be loaded.',
      languageName: 'FI | EN: language English, switch to Finnish',
      switchInGame: 'The language changes when the page opens again: the game starts over, and progress not saved is lost. Switch to Finnish?',
      otherLanguageOffline: 'The Finnish game is not kept in this browser yet: open the page once online, and it plays offline from then on.',
      savesOpened: (count) => 'Saved games open: ' + (count === 1 ? 'one saved game' : count + ' saved games') + '. Esc closes them.',
      savesClosed: 'Saved games closed.',
      galleryOpened: 'Watch a game: the page\'s own recordings, and one from your computer. Esc closes it.',
      galleryClosed: 'Watch a game closed.',
      replayInGame: 'Watching a recording ends this game: progress not saved is lost. Watch the recording?',
      replayStarts: (name, waits) => 'Playing the recording ' + name + ', ' + waits + ' waits. Space: pause or go on, right arrow: one wait forward, plus and minus: speed, Home: back to the start.',
      replayPaused: 'Paused.',
      replayGoesOn: 'Going on.',
      replayStep: (wait, waits) => 'Wait ' + wait + ' of ' + waits + '.',
      replaySpeed: (speed) => 'Speed ' + speed + '.',
      replayFastest: 'as fast as it goes',
      replayFromStart: 'From the start.',
      replayPlace: (wait, waits, clock) => 'Wait ' + wait + ' of ' + waits + ' \u00b7 game clock ' + clock,
      replayOver: 'The recording is over.',
      newGame: 'New game',
      playAgain: 'Play again',
      onlyRecordings: 'Only .vrec recordings can be watched.',
      recordingTooLarge: (name) => name + ' is too large for a recording.',
      badReplayName: (name) => 'The recording ' + name + ' in the address is not opened: only .vrec files of this page\'s folder are.',
      recordingNotFetched: (name) => 'The recording ' + name + ' could not be fetched.',
      gallery: [
        ['en_playthrough.vrec', 'The explosion: the whole game'],
        ['en_death_last_life.vrec', 'The last life'],
        ['en_death_heroin.vrec', 'Heroin'],
        ['en_death_infection.vrec', 'The infection'],
        ['en_lottery_empty_answer.vrec', 'Lottery ticket 0'],
      ],
    },
  };
  const T = TEXTS[language];

  // index.html is written in Finnish; every other page puts its own words
  // in: [element, attribute (or null for the text), words], and its hint.
  const ENGLISH_PAGE = [
    ['h1', null, 'VORKA, a text adventure'],
    ['#reading-toggle', null, 'Screen reader'],
    ['#reading-toggle', 'title', "Screen reader text on or off: the game's text is read as it comes"],
    ['#language', 'title', 'Language: Finnish or English'],
    ['#fullscreen', 'title', 'The game full screen (Alt+Enter)'],
    ['#mute', null, 'Mute'],
    ['#mute', 'title', "The game's sound off or back on"],
    ['#saves-button', 'title', 'Saved games: download one, or load one from your computer'],
    ['#upload', 'title', 'Load a saved game (.VSF) from your computer'],
    ['#keyboard', 'aria-label', 'Typing for the game'],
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
    ['#keys-move [data-key=" "]', 'aria-label', 'Space'],
    ['#keys-move [data-key=" "]', null, 'Space'],
    ['#show-keyboard', 'aria-label', 'Type with the keyboard'],
    ['#show-keyboard', null, '\u2328 Type'],
    ['#keys-type', 'aria-label', 'Digits and Enter'],
    ['#controls', 'aria-label', 'Page controls'],
    ['#fullscreen', null, 'Full screen'],
    ['#saves-button', null, 'Saved games'],
    ['#saves', 'aria-label', 'Saved games'],
    ['#saves p', null, "Saved games stay in this browser. They are the same 64-byte .VSF files as the terminal game's."],
    ['#upload', null, 'Load a saved game from your computer\u2026'],
    ['#replay-open', null, 'Watch a game'],
    ['#replay-open', 'title', 'Watch a recorded game: one of the page\'s own, or a recording from your computer'],
    ['#replay-from-disk', null, 'Open a recording from your computer\u2026'],
    ['#replay-from-disk', 'title', 'Open a recording of a game (.vrec) from your computer and watch it'],
    ['#replay-controls', 'aria-label', 'Replay'],
    ['#replay-pause', null, 'Pause'],
    ['#replay-slower', null, 'Slower'],
    ['#replay-faster', null, 'Faster'],
    ['#replay-step', null, 'One wait forward'],
    ['#replay-start', null, 'Back to the start'],
    ['#gallery-heading', null, 'Watch a game'],
  ];

  function bold(text) {
    const b = document.createElement('b');
    b.textContent = text;
    return b;
  }

  const OWN_PAGE = {
    en: {
      elements: ENGLISH_PAGE,
      hint: () => ['Tap ', bold('\u2328 Type'), ' (or the screen), type your name and press ', bold('Enter'), '.'],
    },
  };

  // The switch names every language, the current one marked: FI | EN.
  function switchParts() {
    const parts = [];
    for (const code of LANGUAGES) {
      if (parts.length) parts.push(' | ');
      const part = document.createElement('span');
      part.lang = code;
      part.textContent = code.toUpperCase();
      parts.push(part);
    }
    languageSwitch.replaceChildren(...parts);
  }

  function showLanguage() {
    document.documentElement.lang = language;
    switchParts();
    const own = OWN_PAGE[language];
    if (own) {
      for (const [selector, attribute, words] of own.elements) {
        const element = document.querySelector(selector);
        if (attribute) element.setAttribute(attribute, words);
        else element.textContent = words;
      }
      hint.replaceChildren(...own.hint());
    }
    languageSwitch.setAttribute('aria-label', T.languageName);
    for (const part of languageSwitch.querySelectorAll('[lang]')) {
      part.classList.toggle('current', part.lang === language);
    }
  }
  showLanguage();

  // The program takes its language when it starts, so the switch keeps the
  // choice and opens the page again. A game under way would be lost (what
  // it saved stays: both languages play the same saves), so the player is
  // asked first; at the name prompt and between games it switches at once.
  // A browser that keeps nothing has the choice in the address instead.
  // Offline the other language plays only once the worker keeps its data
  // (page-offline.js): until then the page says so and stays as it is.
  let switching = false;
  languageSwitch.addEventListener('click', () => {
    if (switching) return;
    switching = true;
    const other = LANGUAGES[(LANGUAGES.indexOf(language) + 1) % LANGUAGES.length];
    window.vorkaPage.offline.switchable(other).then((ok) => {
      switching = false;
      if (ok) {
        switchTo(other);
        return;
      }
      window.vorkaPage.screen.say(T.otherLanguageOffline);
      document.getElementById('screen').focus({ preventScroll: true });  // back on the game
    });
  });

  function switchTo(other) {
    const inGame = window.vorkaPage.keys.playing() && !window.vorkaPage.screen.failed();
    if (inGame && !window.confirm(T.switchInGame)) {
      document.getElementById('screen').focus({ preventScroll: true });  // back on the game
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
  }

  window.vorkaPage.words = { LANGUAGES, language, dataFolder, T };
})();
