#!/usr/bin/env node
// The browser build's speed in Debian's headless Chromium (software GL), from the page's own frame timings:
// the time from navigation to the first frame, and the frames of a 30 × 30 board while a finger strokes
// along its rows. Run after scripts/web: node bench/web/frame_times.mjs [--strokes N] [--json FILE]
import fs from "node:fs";
import path from "node:path";

import {
  cellPoint, designPoint, nativeDataFolder, openBrowser, screenshot, seedDataFolder, serveSite, settle, sleep,
  startGame, stroke, tap, work,
} from "../../tests/web/support.mjs";
import { layout, visibleDesignHeight } from "../../tests/web/flow.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const strokes = Number(option("--strokes", "12"));
const jsonOut = option("--json", "");
const kSide = 30;

// A 30 × 30 picture with one solution (a staircase: row r holds r + 1 cells from the left) as a .non file.
function boardFile() {
  const cell = (r, c) => (c <= r ? 1 : 0);
  const runs = (line) => {
    const out = [];
    let count = 0;
    for (const v of [...line, 0]) {
      if (v) count++;
      else if (count) {
        out.push(count);
        count = 0;
      }
    }
    return out.length ? out.join(",") : "0";
  };
  const grid = Array.from({ length: kSide }, (_, r) => Array.from({ length: kSide }, (_, c) => cell(r, c)));
  const rows = grid.map(runs);
  const columns = grid[0].map((_, c) => runs(grid.map((row) => row[c])));
  const text = `title "Bench board"\nwidth ${kSide}\nheight ${kSide}\n\nrows\n${rows.join("\n")}\n\ncolumns\n${columns.join("\n")}\n`;
  fs.mkdirSync(work, { recursive: true });
  const file = path.join(work, "bench-30x30.non");
  fs.writeFileSync(file, text);
  return file;
}

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function measure(shape, files, server) {
  const browser = await openBrowser(shape);
  const { page, cdp } = browser;
  try {
    await page.goto(server.url + "manifest.webmanifest");
    await seedDataFolder(page, files);
    await startGame(page, server.url);
    const firstFrame = await page.evaluate(() => window.tavlin.firstFrameAt);
    const places = layout(await visibleDesignHeight(page));
    await tap(cdp, await designPoint(page, ...places.resume));
    await sleep(2500);
    // A tap on the timer puts away the zooming card, a second one takes the touch a new board drops.
    for (let i = 0; i < 2; i++) {
      await tap(cdp, await designPoint(page, ...places.timer));
      await sleep(1200);
    }
    await settle(page, 10);
    await screenshot(page, `bench-${shape}-board`);
    await cellPoint(page, kSide - 1, kSide - 1);

    const marks = [];
    for (let i = 0; i < strokes; i++) {
      const row = (i * 7) % kSide;
      const from = await cellPoint(page, row, 0);
      const to = await cellPoint(page, row, kSide - 1);
      const start = await page.evaluate(() => performance.now());
      await stroke(cdp, from, to, 20);
      marks.push([start, await page.evaluate(() => performance.now())]);
      await sleep(100);
    }
    await screenshot(page, `bench-${shape}-stroked`);
    const frames = await page.evaluate(() => window.tavlin.frames);
    const during = frames.filter(([t]) => marks.some(([a, b]) => t >= a && t <= b + 50));
    const work = during.map(([, ms]) => ms).sort((a, b) => a - b);
    const gaps = [];
    for (let i = 1; i < during.length; i++) gaps.push(during[i][0] - during[i - 1][0]);
    gaps.sort((a, b) => a - b);
    return {
      shape,
      firstFrameMs: Math.round(firstFrame),
      strokeFrames: work.length,
      frameMs: { p50: percentile(work, 50), p95: percentile(work, 95), max: work[work.length - 1] },
      frameIntervalMs: { p50: percentile(gaps, 50), p95: percentile(gaps, 95) },
    };
  } finally {
    await browser.close();
  }
}

const files = nativeDataFolder("bench-data", [{ args: ["--open", boardFile()], lines: ["wait 1", "quit"] }]);
const server = await serveSite();
const results = [];
try {
  for (const shape of ["phone", "tablet"]) results.push(await measure(shape, files, server));
} finally {
  await server.stop();
}
for (const r of results) {
  const f = (v) => v.toFixed(2);
  console.log(
    `${r.shape}: first frame ${r.firstFrameMs} ms after navigation; ${r.strokeFrames} frames while stroking a ` +
      `30x30 board: work p50 ${f(r.frameMs.p50)} ms, p95 ${f(r.frameMs.p95)} ms, max ${f(r.frameMs.max)} ms; ` +
      `frame interval p50 ${f(r.frameIntervalMs.p50)} ms, p95 ${f(r.frameIntervalMs.p95)} ms`
  );
}
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(results, null, 2) + "\n");
