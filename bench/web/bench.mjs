// SPDX-License-Identifier: MIT
// The browser game's benchmark (not a test: it measures and reports, and fails on nothing):
// transfer size gzipped, cold and warm start to the first complete frame, frame time on the
// home screen, the level map and the game screen, and memory, in headless Chromium over loopback.
//   node bench/web/bench.mjs --site build-web/site [--work build-web/bench] [--runs 5] [--seconds 6]
//                            [--ratio 1] [--cap N]
// A frame's time is one requestAnimationFrame callback of the game: the due 60 Hz steps and the
// present. --ratio sets the device pixel ratio (the page caps what the game sees; --cap sets
// that cap for the run, to measure the ratios past it).
import { readdirSync, readFileSync, statSync, writeFileSync, mkdirSync } from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { gameUrl, launch, serve, VIEWPORT, waitReady, waitReport, watchErrors } from "../../tests/web/harness.mjs";

const { values: opt } = parseArgs({
  options: {
    site: { type: "string" }, work: { type: "string" }, runs: { type: "string" }, seconds: { type: "string" },
    ratio: { type: "string" }, cap: { type: "string" },
  },
  strict: false,
});
const site = path.resolve(opt.site || "build-web/site");
const work = path.resolve(opt.work || "build-web/bench");
const runs = Number(opt.runs || 5);
const seconds = Number(opt.seconds || 6);
const ratio = Number(opt.ratio || 1);
const cap = opt.cap ? Number(opt.cap) : null;
const viewport = { ...VIEWPORT, deviceScaleFactor: ratio };

const GOALS = {
  gzipMB: 3, coldMs: 800, warmMs: 300,
  medianMs: { game: 1, home: 2, map: 2 }, p95Ms: 4, heapMB: 64,
};

function files(dir) {
  return readdirSync(dir, { recursive: true })
    .map((f) => path.join(dir, f))
    .filter((f) => statSync(f).isFile());
}

function quantile(sorted, q) {
  if (!sorted.length) return NaN;
  const i = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[i];
}

// Installed before the page's scripts: times every animation frame callback.
function timeFrames() {
  window.__frameTimes = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    cb(t);
    if (window.__timing) window.__frameTimes.push(performance.now() - t0);
  });
}

async function newPage(browser, errors) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(timeFrames);
  if (cap) await page.evaluateOnNewDocument((c) => { window.tovelinPixelRatioCap = c; }, cap);
  watchErrors(page, errors);
  return page;
}

async function startTime(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await waitReady(page, 30000);
  return page.evaluate(() => window.tovelin.readyAt);
}

async function frameTimes(page, ms) {
  await page.evaluate(() => { window.__frameTimes = []; window.__timing = true; });
  await page.evaluate((ms) => new Promise((resolve) => setTimeout(resolve, ms)), ms);
  const times = await page.evaluate(() => { window.__timing = false; return window.__frameTimes; });
  return times.sort((a, b) => a - b);
}

async function memory(page) {
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const { metrics } = await cdp.send("Performance.getMetrics");
  await cdp.detach();
  const js = metrics.find((m) => m.name === "JSHeapUsedSize").value;
  const wasm = await page.evaluate(() => (window.Module.HEAP8 ? window.Module.HEAP8.buffer.byteLength : 0));
  return { jsMB: js / 2 ** 20, wasmMB: wasm / 2 ** 20 };
}

const server = await serve(site);
const errors = [];
const result = { ratio, cap, runs, seconds };
try {
  // ---- transfer size
  let raw = 0;
  let gz = 0;
  const sizes = {};
  for (const f of files(site)) {
    const bytes = readFileSync(f);
    const g = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += g;
    sizes[path.relative(site, f)] = { raw: bytes.length, gzip: g };
  }
  result.transfer = { rawMB: raw / 2 ** 20, gzipMB: gz / 2 ** 20, files: sizes };

  // ---- cold and warm starts: a new profile each run, then the same profile again
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; i++) {
    const browser = await launch();
    try {
      const page = await newPage(browser, errors);
      cold.push(await startTime(page, server.address));
      // The offline copy in place, as a returning player has it.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await page.close();
      const again = await newPage(browser, errors);
      warm.push(await startTime(again, server.address));
      await again.close();
    } finally {
      await browser.close();
    }
  }
  cold.sort((a, b) => a - b);
  warm.sort((a, b) => a - b);
  result.coldMs = { median: quantile(cold, 0.5), all: cold };
  result.warmMs = { median: quantile(warm, 0.5), all: warm };

  // ---- frame times and memory on each screen
  result.frames = {};
  const screens = {
    home: { args: "", settle: (r) => r.frames >= 320 },
    map: { args: "--scene LevelSelect", settle: (r) => r.frames >= 240 },
    game: { args: "--level 1 --autoplay", settle: (r) => r.frames >= 240 },
  };
  const browser = await launch();
  try {
    for (const [name, s] of Object.entries(screens)) {
      const page = await newPage(browser, errors);
      await startTime(page, gameUrl(server.address, { args: s.args || undefined }));
      await waitReport(page, s.settle, 30000);
      const t = await frameTimes(page, seconds * 1000);
      result.frames[name] = {
        count: t.length, median: quantile(t, 0.5), p95: quantile(t, 0.95), max: t[t.length - 1],
        ...(await memory(page)),
      };
      await page.close();
    }
  } finally {
    await browser.close();
  }
} finally {
  await server.close();
}
result.errors = errors;

// ---- the report
const ok = (v, goal) => (v <= goal ? "ok" : "MISSED");
const f = (v) => (Number.isFinite(v) ? v.toFixed(2) : String(v));
const lines = [];
lines.push(`Browser benchmark (headless Chromium, loopback, ${viewport.width}x${viewport.height} at pixel ratio ${ratio}${cap ? `, capped at ${cap}` : ""})`);
lines.push(`transfer        ${f(result.transfer.gzipMB)} MB gzipped (${f(result.transfer.rawMB)} MB raw)   goal <= ${GOALS.gzipMB} MB  ${ok(result.transfer.gzipMB, GOALS.gzipMB)}`);
for (const [name, s] of Object.entries(result.transfer.files).sort((a, b) => b[1].gzip - a[1].gzip).slice(0, 5)) {
  lines.push(`  ${name.padEnd(22)} ${(s.gzip / 1024).toFixed(0).padStart(6)} KB gzipped, ${(s.raw / 1024).toFixed(0).padStart(6)} KB raw`);
}
lines.push(`cold start      median ${f(result.coldMs.median)} ms of ${runs} (${result.coldMs.all.map((v) => v.toFixed(0)).join(", ")})   goal <= ${GOALS.coldMs} ms  ${ok(result.coldMs.median, GOALS.coldMs)}`);
lines.push(`warm start      median ${f(result.warmMs.median)} ms of ${runs} (${result.warmMs.all.map((v) => v.toFixed(0)).join(", ")})   goal <= ${GOALS.warmMs} ms  ${ok(result.warmMs.median, GOALS.warmMs)}`);
let heap = 0;
for (const [name, s] of Object.entries(result.frames)) {
  heap = Math.max(heap, s.jsMB + s.wasmMB);
  lines.push(`frame ${name.padEnd(5)}     median ${f(s.median)} ms (goal <= ${GOALS.medianMs[name]}: ${ok(s.median, GOALS.medianMs[name])}), ` +
    `p95 ${f(s.p95)} ms (goal <= ${GOALS.p95Ms}: ${ok(s.p95, GOALS.p95Ms)}), max ${f(s.max)} ms, ${s.count} frames; ` +
    `memory ${f(s.wasmMB)} MB wasm + ${f(s.jsMB)} MB JS`);
}
lines.push(`heap            ${f(heap)} MB at most (wasm memory + JS heap)   goal <= ${GOALS.heapMB} MB  ${ok(heap, GOALS.heapMB)}`);
if (errors.length) lines.push(`page errors: ${errors.join("; ")}`);
console.log(lines.join("\n"));
mkdirSync(work, { recursive: true });
writeFileSync(path.join(work, `bench-ratio${ratio}${cap ? `-cap${cap}` : ""}.json`), JSON.stringify(result, null, 2) + "\n");
