// SPDX-License-Identifier: MIT
// Where a start of the browser game spends its time: one cold start (a new profile) and one warm
// start (the same profile, the offline copy in place), each printed as a timeline in ms from the
// start of navigation: the files' requests (start, end, bytes), the game's log lines as they
// came, and the first complete frame. Not a test, not the benchmark: a tool to read.
//   node bench/web/profile.mjs --site build-web/site [--args "--level 1"] [--ratio 1]
//                              [--cpu [--out PREFIX]]
// --cpu adds the main thread's busiest functions (a sampling profile; link with
// --profiling-funcs for the wasm functions' names); --out keeps each profile as PREFIX-N.cpuprofile.
import { writeFileSync } from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import { gameUrl, launch, serve, VIEWPORT, waitReady, watchErrors } from "../../tests/web/harness.mjs";

const { values: opt } = parseArgs({
  options: {
    site: { type: "string" }, args: { type: "string" }, ratio: { type: "string" }, cpu: { type: "boolean" }, out: { type: "string" },
  },
  strict: false,
});
const site = path.resolve(opt.site || "build-web/site");
const viewport = { ...VIEWPORT, deviceScaleFactor: Number(opt.ratio || 1) };

// Installed before the page's scripts: each log line of the game with the time it came.
function stampLogs() {
  window.__stamped = [];
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set(m) {
      if (m === module || m.__stamped) { module = m; return; }
      m.__stamped = true;
      for (const key of ["print", "printErr"]) {
        const inner = m[key];
        m[key] = (line) => {
          window.__stamped.push([performance.now(), String(line)]);
          if (inner) inner(line);
        };
      }
      module = m;
    },
  });
}

let profiles = 0;

// The functions that took the most of the main thread's time (self time), from a CPU profile.
function topFunctions(profile, count = 25) {
  const self = new Map();
  const dt = profile.timeDeltas;
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  for (let i = 0; i < profile.samples.length; i++) {
    const n = byId.get(profile.samples[i]);
    const f = n.callFrame;
    const key = `${f.functionName || "(anonymous)"} ${f.url ? f.url.replace(/^.*\//, "") + ":" + f.lineNumber : ""}`;
    self.set(key, (self.get(key) || 0) + (dt[i + 1] || 0) / 1000);
  }
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, count)
    .map(([k, ms]) => `${ms.toFixed(0).padStart(6)} ms  ${k}`).join("\n") + `\n${total.toFixed(0).padStart(6)} ms  in all`;
}

async function timeline(page, url, errors) {
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(stampLogs);
  watchErrors(page, errors);
  let cdp = null;
  if (opt.cpu) {
    cdp = await page.createCDPSession();
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
    await cdp.send("Profiler.start");
  }
  await page.goto(url, { waitUntil: "load" });
  await waitReady(page, 30000);
  if (cdp) {
    const { profile } = await cdp.send("Profiler.stop");
    console.log("main thread, self time until the first complete frame:\n" + topFunctions(profile));
    if (opt.out) writeFileSync(`${opt.out}-${++profiles}.cpuprofile`, JSON.stringify(profile));
    await cdp.detach();
  }
  return page.evaluate(() => {
    const rows = [];
    for (const r of performance.getEntriesByType("resource"))
      rows.push([r.startTime, `fetch ${r.name.replace(location.origin, "")} until ${r.responseEnd.toFixed(0)} ` +
        `(${r.transferSize} B over the wire, ${r.decodedBodySize} B)`]);
    for (const [t, line] of window.__stamped) rows.push([t, "log   " + line]);
    rows.push([window.tovelin.readyAt, "READY (first complete frame shown)"]);
    rows.sort((a, b) => a[0] - b[0]);
    return rows.map(([t, s]) => `${t.toFixed(0).padStart(6)}  ${s}`).join("\n");
  });
}

const server = await serve(site);
const errors = [];
const browser = await launch();
try {
  const url = gameUrl(server.address, { args: opt.args || undefined });
  const cold = await browser.newPage();
  console.log("---- cold start\n" + (await timeline(cold, url, errors)));
  await cold.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await cold.close();
  const warm = await browser.newPage();
  console.log("---- warm start\n" + (await timeline(warm, url, errors)));
  await warm.close();
} finally {
  await browser.close();
  await server.close();
}
if (errors.length) console.log("page errors: " + errors.join("; "));
