// Offline: the page's worker (vorka-worker.js) keeps every file of the page,
// so that the next visit starts without the network. A new version is
// taken in whole beside the one that runs and takes over at once; this
// visit goes on with what it has loaded, and the next one starts the new
// version.
'use strict';

(function () {
  const WORKER = 'vorka-worker.js';

  const T = window.vorkaPage.words.T;
  const say = window.vorkaPage.screen.say;

  // Called once the first screen is drawn: the page's own downloads are over.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register(WORKER).then((registration) => {
      const follow = (worker) => {
        if (!worker) return;
        const installed = () => {
          if (worker.state !== 'installed' || !navigator.serviceWorker.controller) return;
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
  }

  window.vorkaPage.offline = { keep: keepOffline };
})();
