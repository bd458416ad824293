// SPDX-License-Identifier: MIT
// The page around the game. It starts the program once this tab holds the saves' lock, mounts the
// saves' folder on IndexedDB before the game reads it and writes it back after every save, turns
// the address's ?args= and ?input= into the game's command line, caps the pixel ratio, resumes
// sound on the first touch, offers full screen, and exposes window.tovelin to scripts and tests:
//   tovelin.ready     true once the game has shown its first complete frame
//   tovelin.report()  the game's run report (the JSON --report writes) at this moment
//   tovelin.logs      the game's log lines;  tovelin.errors  page errors, if any
//   tovelin.ended     the exit code once a run that ends by itself has ended (undefined before)
//   tovelin.whenReady a promise resolved with the first frame; tovelin.readyAt its time (ms from
//                     the start of the page's navigation)
(() => {
  "use strict";

  // Where the game keeps its saves in the page's file system: its default data folder.
  const SAVES_DIR = "/home/web_user/.local/share/tovelin";
  const INPUT_FILE = "/tmp/tovelin-input.txt";
  const LOCK_NAME = "tovelin-saves";
  // The software renderer's cost grows with the pixels drawn: a 3x phone would draw 2.25 times the
  // pixels of 2x for a difference few can see. `make web-bench` with --ratio N measures the cost
  // (with --cap N it sets window.tovelinPixelRatioCap before this script runs, to measure past
  // the cap).
  const MAX_PIXEL_RATIO = Number(window.tovelinPixelRatioCap) > 0 ? Number(window.tovelinPixelRatioCap) : 2;
  const LOG_LINES_KEPT = 2000;

  const canvas = document.getElementById("canvas");
  const cover = document.getElementById("cover");
  const coverText = document.getElementById("cover-text");
  const coverFill = document.getElementById("cover-fill");
  const fullscreenButton = document.getElementById("fullscreen");

  let resolveReady;
  const tovelin = {
    ready: false,
    logs: [],
    errors: [],
    whenReady: new Promise((resolve) => { resolveReady = resolve; }),
    report() {
      if (!Module._tovelin_report_json) throw new Error("the game is not running yet");
      return JSON.parse(Module.UTF8ToString(Module._tovelin_report_json()));
    },
  };
  window.tovelin = tovelin;

  const keepLog = (line) => {
    tovelin.logs.push(String(line));
    if (tovelin.logs.length > LOG_LINES_KEPT) tovelin.logs.splice(0, tovelin.logs.length - LOG_LINES_KEPT);
  };
  const pageError = (what) => {
    tovelin.errors.push(String(what));
    console.error(what);
  };
  window.addEventListener("error", (e) => pageError(e.message || e));
  window.addEventListener("unhandledrejection", (e) => pageError((e.reason && e.reason.stack) || e.reason));

  // ---- the command line: ?args= is split as a shell would (quotes and backslashes), ?input= is
  // an input script's text
  function splitArgs(text) {
    const out = [];
    let word = null;
    let quote = null;
    for (let i = 0; i < text.length; i++) {
      const c = text[i];
      if (quote === "'") {
        if (c === "'") quote = null; else word += c;
      } else if (quote === '"') {
        if (c === '"') quote = null;
        else if (c === "\\" && i + 1 < text.length && '"\\$`'.includes(text[i + 1])) word += text[++i];
        else word += c;
      } else if (/\s/.test(c)) {
        if (word !== null) { out.push(word); word = null; }
      } else {
        if (word === null) word = "";
        if (c === "'" || c === '"') quote = c;
        else if (c === "\\" && i + 1 < text.length) word += text[++i];
        else word += c;
      }
    }
    if (word !== null) out.push(word);
    return out;
  }
  const params = new URLSearchParams(location.search);
  const args = splitArgs(params.get("args") || "");
  const inputScript = params.get("input");
  if (inputScript !== null) args.push("--input", INPUT_FILE);

  // ---- the pixel ratio SDL reads, capped
  const ratioProperty = Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio") ||
    Object.getOwnPropertyDescriptor(window, "devicePixelRatio");
  if (ratioProperty && ratioProperty.get && ratioProperty.configurable !== false) {
    Object.defineProperty(window, "devicePixelRatio", {
      configurable: true,
      get: () => Math.min(ratioProperty.get.call(window) || 1, MAX_PIXEL_RATIO),
    });
  }

  // ---- saves: read before main, written back after each save and when the page goes away
  let savesMounted = false;
  let syncing = false;
  let syncAgain = false;
  // How many writes to IndexedDB were asked for and have finished (for tests and scripts).
  tovelin.saves = { asked: 0, written: 0 };
  function syncSaves() {
    if (!savesMounted) return;
    tovelin.saves.asked++;
    // One write in flight and at most one more queued: saves in a burst become two writes.
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) pageError("saving to IndexedDB failed: " + err);
      else tovelin.saves.written = tovelin.saves.asked;
      if (syncAgain) { syncAgain = false; syncSaves(); }
    });
  }
  function mountSaves() {
    const FS = Module.FS;
    FS.mkdirTree(SAVES_DIR);
    FS.mount(FS.filesystems.IDBFS, {}, SAVES_DIR);
    Module.addRunDependency("tovelin-saves");
    FS.syncfs(true, (err) => {
      // A browser without IndexedDB (a private window of some browsers) still plays, unsaved.
      if (err) pageError("reading the saves from IndexedDB failed: " + err);
      savesMounted = !err;
      Module.removeRunDependency("tovelin-saves");
    });
  }
  function writeInput() {
    if (inputScript !== null) Module.FS.writeFile(INPUT_FILE, inputScript);
  }
  window.addEventListener("pagehide", syncSaves);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") syncSaves();
  });

  // ---- the cover: loading, waiting for another tab, or a failure
  function showCover(text, state) {
    coverText.textContent = text;
    cover.classList.remove("gone", "waiting", "failed");
    if (state) cover.classList.add(state);
  }
  function setProgress(fraction) {
    coverFill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
  }
  function firstFrame() {
    if (tovelin.ready) return;
    tovelin.readyAt = performance.now();
    tovelin.ready = true;
    cover.classList.add("gone");
    canvas.focus();
    resolveReady();
  }

  // ---- the program
  const Module = {
    canvas,
    arguments: args,
    preRun: [mountSaves, writeInput],
    print: keepLog,
    printErr: keepLog,
    tovelinSaved: syncSaves,
    tovelinFirstFrame: firstFrame,
    // A run with an end (--frames, a headless run at rest, the auto-player done) has ended, its
    // --report and --screenshot files written in the page's file system.
    tovelinEnded(code) {
      tovelin.ended = code;
    },
    // The game's own full-screen setting.
    tovelinFullscreen(on) {
      if (on !== !!document.fullscreenElement) toggleFullscreen();
    },
    setStatus(text) {
      // "Downloading data... (received/total)" while the program and its data arrive.
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m && Number(m[2]) > 0) setProgress(0.1 + 0.8 * (Number(m[1]) / Number(m[2])));
    },
    monitorRunDependencies(left) {
      if (left === 0) setProgress(0.95);
    },
    onAbort(what) {
      pageError("the game stopped: " + what);
      showCover("Something went wrong. Reload the page to play again.", "failed");
    },
  };
  window.Module = Module;

  // The program's code is the biggest file and its compile the longest wait: both start at once,
  // beside the scripts' download, rather than once tovelin.js has run. The browser compiles it
  // while it arrives (and on a later start takes its own compiled copy from its code cache).
  function compileProgram() {
    const load = () => fetch("tovelin.wasm", { credentials: "same-origin" }).then((response) => {
      if (!response.ok) throw new Error("tovelin.wasm: HTTP " + response.status);
      return response;
    });
    const compiled = WebAssembly.compileStreaming
      // A server that sends .wasm with another type refuses the streaming compile: the bytes
      // are then compiled whole.
      ? WebAssembly.compileStreaming(load()).catch(() => load().then((r) => r.arrayBuffer()).then(WebAssembly.compile))
      : load().then((r) => r.arrayBuffer()).then(WebAssembly.compile);
    Module.instantiateWasm = (imports, receiveInstance) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then(receiveInstance, (err) => {
        pageError("the game's code could not start: " + err);
        showCover("The game could not be loaded. Check the connection and reload the page.", "failed");
      });
      return {};  // the exports come later, through receiveInstance
    };
  }

  // The browser's first audio context of a session can take a second and more to make (it starts
  // the browser's audio service; with no sound card here, longer), and making it holds the page's
  // thread all that time. So the service is woken first without holding anything (listing the
  // devices starts it), the context is made once it is up, and the game's sound device opens after
  // that (Module.tovelinAudioReady), the game meanwhile drawing its first screen silently. Sound
  // could not start before the first touch anyway; a touch before then makes the context at once.
  let audioOpened = false;
  function openAudio() {
    if (audioOpened) return;
    audioOpened = true;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      Module.SDL2 = Module.SDL2 || {};
      if (!Module.SDL2.audioContext) Module.SDL2.audioContext = new Context();
    } catch (e) {
      keepLog("no audio context yet: " + e);  // SDL tries again itself
    }
  }
  Module.tovelinAudioReady = () => audioOpened;
  function wakeAudio() {
    const devices = navigator.mediaDevices;
    if (devices && devices.enumerateDevices) {
      devices.enumerateDevices().catch(() => {}).then(() => setTimeout(openAudio, 0));
    } else {
      // No way to wake it quietly: after the first complete frame.
      tovelin.whenReady.then(() => setTimeout(openAudio, 0));
    }
  }

  function startGame() {
    showCover("Loading…");
    setProgress(0.05);
    compileProgram();
    wakeAudio();
    // In this order: the data package registers itself with the Module the program then uses.
    for (const src of ["tovelin-data.js", "tovelin.js"]) {
      const script = document.createElement("script");
      script.src = src;
      script.async = false;
      script.onerror = () => {
        pageError("could not load " + src);
        showCover("The game could not be loaded. Check the connection and reload the page.", "failed");
      };
      document.body.appendChild(script);
    }
  }

  // ---- one tab at a time: a second tab waits for the first to close, then starts
  const forever = new Promise(() => {});
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (lock) { startGame(); return forever; }
      showCover("Tovelin is already open in another tab", "waiting");
      navigator.locks.request(LOCK_NAME, () => { startGame(); return forever; });
      return null;
    });
  } else {
    startGame();
  }

  // ---- sound starts with the first touch, as browsers require
  const resumeEvents = ["pointerdown", "touchstart", "keydown"];
  function resumeSound() {
    openAudio();
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (ctx.state !== "running") ctx.resume().catch(() => {});
    else for (const type of resumeEvents) window.removeEventListener(type, resumeSound, true);
  }
  for (const type of resumeEvents) window.addEventListener(type, resumeSound, { capture: true, passive: true });

  // ---- full screen, from the button or F11
  const root = document.documentElement;
  const canFullscreen = !!(root.requestFullscreen && document.fullscreenEnabled);
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    root.requestFullscreen({ navigationUI: "hide" }).then(() => {
      // Phones that allow it keep the game upright.
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(() => {});
    }).catch(() => {});
  }
  // The button sits in a letterbox bar when the game leaves one wide enough, else in the corner,
  // and only while it can do something.
  function placeFullscreenButton() {
    const standalone = matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
    const w = window.innerWidth;
    const h = window.innerHeight;
    const gameW = Math.min(w, (h * 9) / 16);
    const gameH = Math.min(h, (w * 16) / 9);
    const side = (w - gameW) / 2;
    const top = (h - gameH) / 2;
    const size = 40;
    const margin = 10;
    const s = fullscreenButton.style;
    s.left = s.right = s.top = s.bottom = "";
    let room = true;
    if (side >= size + 2 * margin) {
      s.right = margin + "px";
      s.top = margin + "px";
    } else if (top >= size + 2 * margin) {
      s.right = margin + "px";
      s.top = margin + "px";
    } else {
      // Over the game: its top left corner, where the home screen shows sky.
      s.left = margin + "px";
      s.top = margin + "px";
      room = false;
    }
    fullscreenButton.classList.toggle("small", !room);
    const on = !!document.fullscreenElement;
    fullscreenButton.classList.toggle("on", on);
    fullscreenButton.setAttribute("aria-label", on ? "Leave full screen" : "Full screen");
    fullscreenButton.hidden = !canFullscreen || standalone || (on && !room);
  }
  fullscreenButton.addEventListener("click", (e) => {
    e.preventDefault();
    toggleFullscreen();
    canvas.focus();
  });
  // The button's own touches are not the game's.
  fullscreenButton.addEventListener("pointerdown", (e) => e.stopPropagation());
  window.addEventListener("keydown", (e) => {
    if (e.key === "F11" && canFullscreen) {
      e.preventDefault();
      toggleFullscreen();
    }
  }, true);
  document.addEventListener("fullscreenchange", placeFullscreenButton);
  window.addEventListener("resize", placeFullscreenButton);
  placeFullscreenButton();

  // No context menu over the game (a long press on a phone opens one).
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // ---- offline: the service worker keeps this version's files
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((err) => keepLog("offline copy unavailable: " + err));
    });
  }
})();
