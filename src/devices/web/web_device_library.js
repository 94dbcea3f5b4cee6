// The web device's calls into the page. Each one hands its work to the page's
// scripts (web/vorka-page.js and the parts it ties together), which set
// Module.page before the program starts; the ones that wait return promises,
// and the program sleeps (Asyncify) until they are settled.
mergeInto(LibraryManager.library, {
  // Puts `lines` lines of the 640-pixel-wide RGBA picture, from `firstLine`
  // on, on the canvas, which is `height` lines high (400 text, 480 graphics).
  vorka_page_show: function(rgba, firstLine, lines, height) {
    Module.page.show(HEAPU8, rgba, firstLine, lines, height);
  },

  // The screen's rows as UTF-8 text, one line each.
  vorka_page_text: function(utf8, length) {
    Module.page.text(UTF8ToString(utf8, length));
  },

  // What a screen reader says now (UTF-8 lines, the last one maybe open);
  // `how` is 1 for the player's own answer, 2 when the game now waits for
  // the player (what was said since the last wait is complete).
  vorka_page_say: function(utf8, length, how) {
    Module.page.say(UTF8ToString(utf8, length), how);
  },

  // Where the device keeps what it shows (for the tests' pixel comparisons):
  // cells of three bytes (character, foreground, background), 640x480 pixel
  // indexes, 16 palette values.
  vorka_page_model: function(graphics, rows, cursorRow, cursorCol, cells, pixels, palette) {
    Module.page.model({graphics: !!graphics, rows: rows, cursorRow: cursorRow, cursorCol: cursorCol,
                       cells: cells, pixels: pixels, palette: palette});
  },

  // Nothing: the build takes a call of it for a wait (MayWait in
  // screen/device.hpp), so that the callers of a call through a pointer
  // that may wait are built to wait.
  vorka_page_may_wait: function(self) {},

  // The next key typed (see WebDevice), or -1 when none is waiting.
  vorka_page_poll_key: function() {
    return Module.page.pollKey();
  },

  // Waits up to timeoutMs milliseconds (negative: without limit) for a key;
  // -1 when the time ran out.
  vorka_page_wait_key__sig: 'ii',
  vorka_page_wait_key: function(timeoutMs) {
    return Asyncify.handleAsync(function() { return Module.page.waitKey(timeoutMs); });
  },

  vorka_page_seconds_since_midnight: function() {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) + now.getMilliseconds() / 1000;
  },

  // A square wave of the given length; 0 Hz is a rest that cuts the tone.
  vorka_page_tone: function(hertz, milliseconds) {
    Module.page.tone(hertz, milliseconds);
  },

  // The game ended: says so beside the last screen and offers another.
  vorka_page_end: function(status, message) {
    Module.page.end(status, UTF8ToString(message));
  },

  // Waits up to timeoutMs milliseconds (negative: without limit) for the
  // player to ask for another game; 1 when asked, 0 when the time ran out.
  vorka_page_wait_again__sig: 'ii',
  vorka_page_wait_again: function(timeoutMs) {
    return Asyncify.handleAsync(function() { return Module.page.waitAgain(timeoutMs); });
  },

  // A new game begins: the keys typed before it are forgotten.
  vorka_page_restart: function() {
    Module.page.restart();
  },

  vorka_page_fail: function(message) {
    Module.page.fail(UTF8ToString(message));
  },

  // The recording the player asked to watch: its path (UTF-8, at most
  // size - 1 bytes) written to `path`, taken; its length, 0 when none.
  vorka_page_take_replay: function(path, size) {
    var asked = Module.page.takeReplay();
    if (!asked) return 0;
    if (lengthBytesUTF8(asked) >= size) return 0;
    return stringToUTF8(asked, path, size);
  },

  // A replay of `waits` waits begins (0: the replay is over).
  vorka_page_replay: function(waits) {
    Module.page.replay(waits);
  },

  // Where the replay stands: the wait (from 1) and the game clock in
  // microseconds since midnight of the recording's first day.
  vorka_page_replay_at: function(wait, clockMicros) {
    Module.page.replayAt(wait, clockMicros);
  },

  // The viewer's pace: 1 the recording's, 0 as fast as it goes, negative
  // while the replay stands still.
  vorka_page_replay_speed: function() {
    return Module.page.replaySpeed();
  },

  // While it stands still: 1 when the viewer asked for one wait more (taken).
  vorka_page_replay_step: function() {
    return Module.page.replayStep() ? 1 : 0;
  },

  // fsync of a file in the saves' folder: the folder is written to the
  // browser's storage before the call returns, and a refusal (storage full,
  // private browsing) is an I/O error, so a save that was not kept says so.
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      Module.page.persist().then(function(ok) { wakeUp(ok ? 0 : {{{ cDefine('EIO') }}}); });
    });
  },
});
