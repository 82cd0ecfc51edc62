// The page around the game: loading progress, the tap that starts it (and so
// may start its sound), fullscreen and orientation for a phone, the safe area,
// lasting storage of its files in IndexedDB, and the sound held while hidden.
'use strict';

(function () {
  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const start = document.getElementById('start');
  const canvas = document.getElementById('canvas');
  const query = new URLSearchParams(location.search);

  // The phone's look and controls on a touch screen of a phone's size (?device= chooses another).
  function chooseDevice() {
    const asked = query.get('device');
    if (asked) return asked;
    const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    return touch && Math.min(screen.width, screen.height) < 600 ? 'phone' : 'desktop';
  }

  // The game's own options that a link may set; nothing else reaches its command line.
  function launchArguments(device) {
    const args = query.has('replay') ? [] : ['--device', device];  // a replay plays on the device it was recorded on
    for (const name of ['seed', 'scene', 'replay', 'record', 'seconds', 'frames']) {
      if (query.has(name)) args.push('--' + name, query.get(name));
    }
    for (const press of query.getAll('press')) args.push('--press', press);
    for (const flag of ['headless', 'bot', 'print-hash', 'verbose']) {
      if (query.has(flag)) args.push('--' + flag);
    }
    return args;
  }

  // CSS env(safe-area-inset-*), in device pixels as the game counts them.
  function measureSafeArea() {
    const style = getComputedStyle(document.getElementById('safe-area'));
    const px = (v) => Math.round(parseFloat(v) * (window.devicePixelRatio || 1)) || 0;
    Module.safeArea = {
      top: px(style.paddingTop), bottom: px(style.paddingBottom),
      left: px(style.paddingLeft), right: px(style.paddingRight),
    };
  }

  // One copy to IndexedDB at a time; a request during a copy makes one more after it.
  let keeping = false, again = false;
  function keepFiles() {
    if (keeping) { again = true; return; }
    keeping = true;
    Module.FS.syncfs(false, (error) => {
      keeping = false;
      if (error) console.warn('lanehop: the files could not be kept:', error);
      if (again) { again = false; keepFiles(); }
    });
  }

  function audioContext() {
    return (Module.SDL2 && Module.SDL2.audioContext) || null;
  }

  window.Module = {
    canvas,
    noInitialRun: true,
    safeArea: { top: 0, bottom: 0, left: 0, right: 0 },
    lanehopKeepFiles: keepFiles,
    frames: 0,  // frames the game has run (the page test waits for the first)
    postMainLoop: () => { ++Module.frames; },
    print: (text) => console.log(text),
    // The game's log goes to stderr: its warnings are not the page's errors.
    printErr: (text) => console.warn(text),
    preRun: [() => {
      // Saves, preferences, bindings, the services database and the log, kept across visits.
      const FS = Module.FS;
      FS.mkdir('/lanehop');
      FS.mount(Module.IDBFS, {}, '/lanehop');
      ENV.LANEHOP_DATA_DIR = '/lanehop/data';
      ENV.XDG_STATE_HOME = '/lanehop/state';
      Module.addRunDependency('lanehop-files');
      FS.syncfs(true, (error) => {
        if (error) console.warn('lanehop: the kept files could not be read:', error);
        Module.removeRunDependency('lanehop-files');
      });
    }],
    setStatus: (text) => {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    onRuntimeInitialized: () => {
      fill.style.width = '100%';
      status.textContent = '';
      start.style.display = 'block';
      document.body.dataset.state = 'ready';
    },
    onAbort: (what) => {
      status.textContent = 'lanehop stopped: ' + what;
      cover.style.display = 'flex';
    },
  };

  start.addEventListener('click', () => {
    const device = chooseDevice();
    if (device !== 'desktop') {
      // Only inside a gesture may a page go fullscreen; the lock needs fullscreen first.
      const root = document.documentElement;
      const full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : Promise.reject();
      full.then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
        .catch(() => {});
    }
    measureSafeArea();
    cover.style.display = 'none';
    canvas.focus();
    document.body.dataset.state = 'running';
    // Started by the tap, the game's sound may play: browsers let a gesture start an audio context.
    const began = performance.now();
    Module.callMain(launchArguments(device));
    // A headless run (a measurement) is over when main returns; a played game has only begun.
    Module.mainMs = performance.now() - began;
    if (query.has('headless')) document.body.dataset.state = 'finished';
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  });

  addEventListener('resize', measureSafeArea);
  document.addEventListener('visibilitychange', () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend(); else ctx.resume();
  });
  // Whatever a last frame wrote goes to storage as the tab closes.
  addEventListener('pagehide', () => { if (Module.FS) keepFiles(); });
  // Links the game opens go to a new tab (its own window.open); links of the page itself too.
  document.addEventListener('click', (e) => {
    const a = e.target.closest && e.target.closest('a[href]');
    if (a) { a.target = '_blank'; a.rel = 'noopener noreferrer'; }
  });
})();
