// SPDX-License-Identifier: MIT
// What the browser tests and the browser benchmark share: a static server for the site on
// loopback, headless Chromium with a fresh profile, pages opened with the game's options, and the
// desktop game's headless runs to compare with.
import { spawnSync } from "node:child_process";
import { createReadStream, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { PNG } from "pngjs";

export const VIEWPORT = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: false };

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8",
};

// Serves ROOT on 127.0.0.1 (a free port unless one is given). Only files under ROOT are served.
export async function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(base, "." + rel);
    let st;
    try {
      st = statSync(file);
    } catch {
      st = null;
    }
    if (!file.startsWith(base + path.sep) || !st || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found");
      return;
    }
    res.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": st.size,
      "Cache-Control": "no-cache",
    });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  const address = `http://127.0.0.1:${server.address().port}/`;
  return {
    address,
    async close() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

export function chromiumPath() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const r = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error("no Chromium on PATH (scripts/web-node.sh installs it)");
}

// Headless Chromium with a profile of its own, removed when it closes.
export async function launch(extraArgs = []) {
  const profile = mkdtempSync(path.join(os.tmpdir(), "tovelin-chromium-"));
  const args = [
    "--headless=new",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--autoplay-policy=no-user-gesture-required",
    `--user-data-dir=${profile}`,
    ...extraArgs,
  ];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, defaultViewport: null });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The page's address with the game's command line and input script.
export function gameUrl(address, { args, input } = {}) {
  const q = new URLSearchParams();
  if (args) q.set("args", args);
  if (input !== undefined) q.set("input", input);
  const s = q.toString();
  return s ? `${address}?${s}` : address;
}

// Opens the page in a new tab of CONTEXT (a browser or a browser context). Page errors, failed
// requests and console errors are collected in ERRORS.
export async function openPage(context, url, errors, { waitReady = true, timeout = 30000 } = {}) {
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  watchErrors(page, errors);
  await page.goto(url, { waitUntil: "load" });
  if (waitReady) await waitReady_(page, timeout);
  return page;
}

export function watchErrors(page, errors) {
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(`console error: ${m.text()}`);
  });
  page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
}

async function waitReady_(page, timeout) {
  await page.waitForFunction(() => window.tovelin && window.tovelin.ready === true, { timeout, polling: 50 });
}
export { waitReady_ as waitReady };

// Waits until the game's report satisfies PREDICATE (a function of the report, run in the page).
export async function waitReport(page, predicate, timeout = 30000) {
  await page.waitForFunction(
    (src) => {
      try {
        return new Function("r", `return (${src})(r);`)(window.tovelin.report());
      } catch {
        return false;
      }
    },
    { timeout, polling: 50 },
    predicate.toString());
  return page.evaluate(() => window.tovelin.report());
}

// Waits until a run that ends by itself (--frames, the auto-player) has ended; returns its report.
export async function waitEnded(page, timeout = 60000) {
  await page.waitForFunction(() => window.tovelin && window.tovelin.ended !== undefined, { timeout, polling: 50 });
  return page.evaluate(() => window.tovelin.report());
}

// The desktop game headless, with a fresh data folder; returns its report and screenshot.
export function desktopRun(binary, workDir, name, args, input) {
  const dir = path.join(workDir, name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  const argv = ["--headless", ...args, "--log-level", "error", "--report", path.join(dir, "report.json"),
    "--screenshot", path.join(dir, "shot.png"), "--data-dir", path.join(dir, "data")];
  if (input !== undefined) {
    const file = path.join(dir, "input.txt");
    writeFileSync(file, input);
    argv.push("--input", file);
  }
  const r = spawnSync(binary, argv, {
    encoding: "utf8",
    env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" },
    timeout: 120000,
  });
  if (r.status !== 0) throw new Error(`${binary} ${argv.join(" ")} exited ${r.status}: ${r.stderr}`);
  return {
    report: JSON.parse(readFileSync(path.join(dir, "report.json"), "utf8")),
    png: PNG.sync.read(readFileSync(path.join(dir, "shot.png"))),
  };
}

// The canvas as the player sees it, decoded.
export async function canvasPng(page) {
  const canvas = await page.$("#canvas");
  return PNG.sync.read(await canvas.screenshot({ type: "png" }));
}

// How far apart two pictures of the same size are: the mean absolute difference of the colour
// channels (0-255), and the share of pixels whose largest channel difference passes LIMIT.
export function pictureDistance(a, b, limit = 48) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let sum = 0;
  let off = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n * 4; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    if (worst > limit) off++;
  }
  return { mean: sum / (n * 3), offShare: off / n };
}

export function writePng(file, png) {
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, PNG.sync.write(png));
}
