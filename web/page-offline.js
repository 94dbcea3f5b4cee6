// Offline: the page's worker (vorka-worker.js) keeps every file of the page,
// so that the next visit starts without the network. A new version is
// taken in whole beside the one that runs and takes over at once; this
// visit goes on with what it has loaded, and the next one starts the new
// version.
//
// Of the languages' data files the worker keeps the visit's language with
// the page; the other languages' only on a later visit that the worker
// serves, once the page is idle, so that the first visit brings no more than
// it plays. A switch to a language not kept yet asks for it at once
// (switchable()); offline it cannot be had, and the switch says so.
'use strict';

(function () {
  const WORKER = 'vorka-worker.js';
  const IDLE_AFTER_MS = 2000;  // after the first screen, before the idle keeping
  const ANSWER_MS = 15000;  // the longest the worker's keeping is waited for

  const { T, LANGUAGES, language } = window.vorkaPage.words;
  const say = window.vorkaPage.screen.say;
  const workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  // A visit the worker serves from its cache: it has kept the page before.
  const servedByWorker = !!(workers && workers.controller);

  // The worker asked to keep the languages; answers with the codes it holds
  // whole, or null when it has not answered in ANSWER_MS.
  function keep(worker, codes) {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve((event.data && event.data.kept) || []);
      worker.postMessage({ keep: codes }, [channel.port2]);
      setTimeout(() => resolve(null), ANSWER_MS);
    }).then((kept) => {
      if (!kept) return null;
      const all = new Set([...window.vorka.offlineLanguages, ...kept]);
      window.vorka.offlineLanguages = LANGUAGES.filter((code) => all.has(code));
      return kept;
    });
  }

  // Called once the first screen is drawn: the page's own downloads are over.
  function keepOffline() {
    if (!workers) return;
    workers.register(WORKER).then((registration) => {
      const follow = (worker) => {
        if (!worker) return;
        const installed = () => {
          if (worker.state !== 'installed' || !workers.controller) return;
          worker.postMessage('take-over');
          window.vorka.updateReady = true;
          say(T.newVersion);
        };
        worker.addEventListener('statechange', installed);
        installed();
      };
      follow(registration.waiting);
      follow(registration.installing);
      registration.addEventListener('updatefound', () => follow(registration.installing));
    }, () => { /* no worker (a private window, say): the page needs the network, as before */ });
    workers.ready.then((registration) => keep(registration.active, [language])).then(() => {
      if (!servedByWorker) return;
      const idle = window.requestIdleCallback || ((f) => setTimeout(f, 0));
      setTimeout(() => idle(() => {
        if (workers.controller) keep(workers.controller, LANGUAGES);
      }), IDLE_AFTER_MS);
    });
  }

  // Whether the page can open in the language: yes when the worker keeps it
  // or fetches it now, or when no worker serves the page or answers (the
  // files come from the network, as everything else); no when the worker
  // could not get them.
  function switchable(code) {
    if (!workers || !workers.controller) return Promise.resolve(true);
    return keep(workers.controller, [code]).then((kept) => !kept || kept.includes(code));
  }

  window.vorkaPage.offline = { keep: keepOffline, switchable };
})();
