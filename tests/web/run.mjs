// SPDX-License-Identifier: MIT
// The browser game in headless Chromium, served over loopback from the built site, checked
// against the desktop game's headless runs. Run by `make test` (through `make web-test`):
//   node tests/web/run.mjs --site build-web/site --desktop build/tovelin --work build-web/test
// Every wait is for a signal from the page (the first frame, the game's own report), never a
// fixed sleep.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { PNG } from "pngjs";
import { parseArgs } from "node:util";
import {
  canvasPng, desktopRun, gameUrl, launch, openPage, pictureDistance, serve, VIEWPORT, waitEnded, waitReady, waitReport,
  writePng,
} from "./harness.mjs";

const { values: opt } = parseArgs({
  options: { site: { type: "string" }, desktop: { type: "string" }, work: { type: "string" } },
  strict: false,
});
const site = path.resolve(opt.site || "build-web/site");
const desktop = path.resolve(opt.desktop || "build/tovelin");
const work = path.resolve(opt.work || "build-web/test");
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

const SAVES = "/home/web_user/.local/share/tovelin";
// Generous: a loaded machine starts the page in tens of seconds; an idle one in about one.
const READY_MS = 90000;
const errors = [];
let server;
let browser;

before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// Runs BODY as a fresh player: a browser context has storage (IndexedDB, locks, caches) of its own.
async function asNewPlayer(body) {
  const ctx = await browser.createBrowserContext();
  try {
    await body(ctx);
  } finally {
    await ctx.close();
  }
}

describe("the page", () => {
  test("shows the game's first complete frame on a canvas filling the viewport", async () => {
    await asNewPlayer(async (ctx) => {
      const page = await openPage(ctx, server.address, errors, { timeout: READY_MS });
      const shown = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const cover = document.getElementById("cover");
        return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, covered: !cover.classList.contains("gone") };
      });
      assert.deepEqual(shown, { w: VIEWPORT.width, h: VIEWPORT.height, cw: VIEWPORT.width, ch: VIEWPORT.height, covered: false });
      const r = await page.evaluate(() => window.tovelin.report());
      assert.equal(r.scene, "HomeScene");
      // What the player sees: the home screen's sky, not a blank canvas.
      const seen = await canvasPng(page);
      const blank = { width: seen.width, height: seen.height, data: Buffer.alloc(seen.data.length) };
      assert.ok(pictureDistance(seen, blank).mean > 60, "the canvas is blank");
    });
  });

  test("a touch on Play opens the level map", async () => {
    await asNewPlayer(async (ctx) => {
      const page = await openPage(ctx, server.address, errors, { timeout: READY_MS });
      // The menu takes touches once its buttons have come in (about frame 290, as on the desktop).
      await waitReport(page, (r) => r.frames >= 320, 60000);
      // Play, in the middle of the home screen (the desktop layout at 540x960).
      await page.touchscreen.tap(270, 462);
      const r = await waitReport(page, (r) => r.scene === "LevelSelect", 60000);
      assert.equal(r.scene, "LevelSelect");
    });
  });

  test("a second tab waits while the first holds the saves, then starts", async () => {
    await asNewPlayer(async (ctx) => {
      const first = await openPage(ctx, server.address, errors, { timeout: READY_MS });
      const second = await openPage(ctx, server.address, errors, { waitReady: false });
      await second.waitForFunction(
        () => document.getElementById("cover-text").textContent === "Tovelin is already open in another tab", { timeout: 10000 });
      assert.equal(await second.evaluate(() => window.tovelin.ready), false);
      await first.close();
      await waitReady(second, READY_MS);
    });
  });
});

describe("play and saves", () => {
  test("the auto-player wins level 1, and a reload right after keeps level 2 open and the gems", async () => {
    await asNewPlayer(async (ctx) => {
      const page = await openPage(ctx, gameUrl(server.address, { args: "--level 1 --autoplay" }), errors, { timeout: READY_MS });
      // The win's gems are counted in as its panel comes up.
      const won = await waitReport(page, (r) => r.state === "won" && r.gems > 0, 180000);
      const gems = won.gems;
      // The page has handed every save so far to IndexedDB (its signal, not a pause).
      await page.waitForFunction(() => window.tovelin.saves.written === window.tovelin.saves.asked, { timeout: 60000, polling: 20 });
      await page.goto(server.address, { waitUntil: "load" });
      await waitReady(page, READY_MS);
      const prefs = await page.evaluate((dir) => window.Module.FS.readFile(dir + "/PlayerPrefs.txt", { encoding: "utf8" }), SAVES);
      assert.match(prefs, /LevelUnlocked-2 : True/);
      const r = await page.evaluate(() => window.tovelin.report());
      assert.equal(r.gems, gems);
    });
  });

  test("a scripted run reports the same as the desktop game's headless run", async () => {
    const input = readFileSync(path.join(repo, "examples/shots.txt"), "utf8");
    const args = ["--seed", "7", "--level", "1", "--frames", "900"];
    const want = desktopRun(desktop, work, "scripted", args, input).report;
    await asNewPlayer(async (ctx) => {
      const page = await openPage(ctx, gameUrl(server.address, { args: args.join(" "), input }), errors, { timeout: READY_MS });
      const got = await waitEnded(page, 180000);
      // How the run ended is the desktop's word for its last frame; the page keeps running.
      delete want.ended;
      delete got.ended;
      assert.deepEqual(got, want);
    });
  });
});

// The page draws what the desktop's headless renderer draws for the same frame. The art is
// rasterised by the browser in the page and by librsvg on the desktop, so edges differ by a few
// levels: a screen matches when the mean absolute channel difference is at most MEAN_LIMIT (of
// 255) and at most OFF_LIMIT of its pixels differ by more than 48 in some channel.
const MEAN_LIMIT = 3;
const OFF_LIMIT = 0.02;
describe("screens match the desktop", { concurrency: true }, () => {
  const screens = [
    { name: "home", args: ["--frames", "320"] },
    { name: "map", args: ["--scene", "LevelSelect", "--frames", "240"] },
    { name: "game", args: ["--level", "1", "--frames", "360"] },
  ];
  for (const screen of screens) {
    test(screen.name, async (t) => {
      const want = desktopRun(desktop, work, `screen-${screen.name}`, screen.args).png;
      const frames = Number(screen.args[screen.args.indexOf("--frames") + 1]);
      await asNewPlayer(async (ctx) => {
        // The game's own screenshot of its last frame, in the page's file system: the frame the
        // page presented, as the desktop's is the frame its window would show.
        const shot = "/tmp/tovelin-screen.png";
        const url = gameUrl(server.address, { args: [...screen.args, "--screenshot", shot].join(" ") });
        const page = await openPage(ctx, url, errors, { timeout: READY_MS });
        const r = await waitEnded(page, 120000);
        assert.equal(r.frames, frames);
        const bytes = await page.evaluate((f) => Array.from(window.Module.FS.readFile(f)), shot);
        const got = PNG.sync.read(Buffer.from(bytes));
        const d = pictureDistance(got, want);
        t.diagnostic(`${screen.name}: mean difference ${d.mean.toFixed(3)}, ${(d.offShare * 100).toFixed(3)}% of pixels off`);
        if (d.mean > MEAN_LIMIT || d.offShare > OFF_LIMIT) {
          writePng(path.join(work, `screen-${screen.name}`, "page.png"), got);
        }
        assert.ok(d.mean <= MEAN_LIMIT && d.offShare <= OFF_LIMIT,
          `${screen.name}: mean difference ${d.mean.toFixed(2)}, ${(d.offShare * 100).toFixed(2)}% of pixels off ` +
          `(pictures in ${path.join(work, `screen-${screen.name}`)})`);
      });
    });
  }
});

describe("offline", () => {
  test("the page starts with no server once its service worker is installed", async () => {
    // A server of its own: this one is stopped half-way.
    const own = await serve(site);
    const b = await browser.createBrowserContext();
    try {
      const page = await openPage(b, own.address, errors, { timeout: READY_MS });
      await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await own.close();
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: "load" });
      await waitReady(page, READY_MS);
    } finally {
      await b.close();
      await own.close().catch(() => {});
    }
  });
});

test("no page errors", () => {
  assert.deepEqual(errors, []);
});
