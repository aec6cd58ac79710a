// The page's half of the browser build, run inside the game's module before
// main: the command line from the address, the saves in IndexedDB, sound that
// starts with the first tap, and the game's log on the browser's console.
// (In the build with threads this file also runs in each worker, which has
// no page: there it does nothing.)
if (typeof window === 'object') {
  // ?autoplay=5&seed=7 runs as `washday --autoplay 5 --seed 7`. Only the options
  // a player or a test needs in a page are taken; the game checks their values.
  Module['arguments'] = (function () {
    var allowed = { 'autoplay': true, 'seed': true, 'scene': true, 'log-level': true, 'frame-stats': false,
                    'lang': true };
    var args = [];
    new URLSearchParams(window.location.search).forEach(function (value, key) {
      if (!(key in allowed)) return;
      args.push('--' + key);
      if (allowed[key]) args.push(value);
    });
    return args;
  })();

  // ?play-trace=N: the built-in player prints a line per frame of visit N
  // (all: of every visit), as WASHDAY_PLAY_TRACE does on the desktop;
  // &play-trace-objects adds each object's place (WASHDAY_PLAY_TRACE_OBJECTS).
  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    var trace = new URLSearchParams(window.location.search).get('play-trace');
    if (trace) ENV['WASHDAY_PLAY_TRACE'] = trace;
    if (new URLSearchParams(window.location.search).has('play-trace-objects'))
      ENV['WASHDAY_PLAY_TRACE_OBJECTS'] = '1';
  }]);

  // Standard error carries the game's log: errors as errors, the rest as warnings.
  Module['printErr'] = function (text) {
    if (/^\[(error|exception|assert)\]/.test(text)) console.error(text);
    else console.warn(text);
  };

  // The saves: IndexedDB mounted at /saves and read before main starts, so the
  // store opens on the player's records. A storage that is blocked, missing or
  // too slow to answer is passed to the store, which plays on without saving
  // and tells the player (washdayStorageProblem).
  Module['washdayStorageProblem'] = '';
  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    // ?frame-log: every frame's times and parts on the console, as
    // WASHDAY_FRAME_LOG=1 does on the desktop.
    if (new URLSearchParams(window.location.search).has('frame-log')) ENV['WASHDAY_FRAME_LOG'] = '1';
    FS.mkdir('/saves');
    // Checked here: the file system's own check would stop the whole program.
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      Module['washdayStorageProblem'] = "the browser offers no storage for the game (IndexedDB)";
      return;
    }
    try {
      FS.mount(IDBFS, {}, '/saves');
    } catch (e) {
      Module['washdayStorageProblem'] = "the browser's storage is not available (" + e + ')';
      return;
    }
    addRunDependency('washday-saves');
    var done = false;
    function loaded(problem) {
      if (done) return;
      done = true;
      if (problem) Module['washdayStorageProblem'] = problem;
      removeRunDependency('washday-saves');
    }
    var timer = setTimeout(function () {
      loaded("the browser's storage did not answer");
    }, 10000);
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      loaded(err ? "the browser's storage could not be read (" + err + ')' : '');
    });
  }]);

  // Copies /saves to IndexedDB (the store asks after every write). The copy
  // waits for the browser's next idle moment (at most a second), so a frame
  // that saves is not also the frame that walks the files; the save itself is
  // already in memory, and a page being hidden or closed copies at once. One
  // copy at a time; a request during a copy runs once it ends. A failed copy
  // (storage full or gone) turns saving off like a failed write.
  (function () {
    var busy = false;
    var again = false;
    var scheduled = false;
    // True while a copy runs or waits (the test waits for it before a reload).
    Module['washdaySavesPending'] = function () {
      return busy || again || scheduled;
    };
    function copy() {
      scheduled = false;
      if (Module['washdayStorageProblem']) return;
      if (busy) {
        again = true;
        return;
      }
      busy = true;
      FS.syncfs(false, function (err) {
        busy = false;
        if (err) {
          var reason = String((err && err.message) || err);
          Module['washdayStorageProblem'] = "the browser's storage refused the save (" + reason + ')';
          ccall('washday_saves_not_flushed', null, ['string'], [reason]);
          return;
        }
        if (again) {
          again = false;
          copy();
        }
      });
    }
    Module['washdayFlushSaves'] = function () {
      if (Module['washdayStorageProblem'] || scheduled) return;
      scheduled = true;
      if (typeof requestIdleCallback === 'function') {
        requestIdleCallback(function () {
          if (scheduled) copy();
        }, { timeout: 1000 });
      } else {
        setTimeout(function () {
          if (scheduled) copy();
        }, 0);
      }
    };
    function copyNow() {
      if (scheduled) copy();
    }
    window.addEventListener('pagehide', copyNow);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') copyNow();
    });
  })();

  // Browsers keep sound off until the player touches the page, and iOS
  // interrupts it (a call, another app's sound). The audio device starts with
  // the game; it is resumed at every gesture until it runs (a touch counts as a
  // gesture only when it ends). Until then the game queues no sound.
  (function () {
    function resumeAudio() {
      var sdl = Module['SDL2'];
      var context = sdl && sdl.audioContext;
      if (context && (context.state === 'suspended' || context.state === 'interrupted')) {
        context.resume();
      }
    }
    ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
      window.addEventListener(type, resumeAudio, true);
    });
  })();

  // Gaps in the sound, for the page's figures: the audio node's buffers that
  // were filled after they were due to play (the page's main thread was busy)
  // and the game's own count of buffers it found short (washday_audio_underruns).
  // The game's audio device calls washdayWatchAudio once it is open.
  (function () {
    var buffers = 0;
    var late = 0;
    Module['washdayWatchAudio'] = function () {
      var sdl = Module['SDL2'];
      var node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
      if (!node || node.washdayWatched) return;
      node.washdayWatched = true;
      var fill = node.onaudioprocess;
      node.onaudioprocess = function (e) {
        var context = sdl.audioContext;
        if (context && context.state === 'running') {
          ++buffers;
          if (context.currentTime > e.playbackTime) ++late;
        }
        return fill.call(this, e);
      };
    };
    Module['washdayAudioGaps'] = function () {
      return { buffers: buffers, late: late,
               short: ccall('washday_audio_underruns', 'number', [], []) };
    };
  })();
}
