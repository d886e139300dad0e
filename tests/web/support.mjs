// Shared by the browser tests: the site's server, Debian's headless Chromium with a fresh profile, touches
// through the DevTools protocol, the game's own readings of where things are drawn, and PNG pixels.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.TAVLIN_WEB_SITE || path.join(root, "build/web/site");
export const work = process.env.TAVLIN_WEB_WORK || path.join(root, "build/web/tests");

export const shapes = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true },
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1, isMobile: false },
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export { sleep };

// The site served on a free loopback port; resolves to { url, stop }.
export function serveSite() {
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no site at ${site}: run scripts/web`);
  const server = spawn("python3", [path.join(root, "web/tools/serve.py"), site, "--port", "0", "--quiet"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let text = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/localhost:(\d+)\//);
      if (found) {
        server.removeAllListeners("exit");
        resolve({
          url: `http://localhost:${found[1]}/`,
          stop: () =>
            new Promise((done) => {
              if (server.exitCode !== null) return done();
              server.once("exit", () => done());
              server.kill("SIGTERM");
            }),
        });
      }
    });
  });
}

// Chromium from PATH (or TAVLIN_CHROMIUM), headless, with a fresh profile that lasts the test.
export function chromiumPath() {
  if (process.env.TAVLIN_CHROMIUM) return process.env.TAVLIN_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("chromium is not on PATH (apt-get install chromium)");
}

export async function openBrowser(shape) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlin-chromium-"));
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: [
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    ],
    ...shapes[shape],
    hasTouch: true,
  });
  // The game's whole log on the console: the tests wait on its lines.
  await context.addInitScript(() => {
    window.Module = { tavlinArguments: ["--verbose"] };
  });
  const page = context.pages()[0] || (await context.newPage());
  const logs = [];
  page.on("console", (message) => logs.push(message.text()));
  page.on("pageerror", (error) => logs.push("page error: " + error.message));
  const cdp = await context.newCDPSession(page);
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, page, cdp, logs, close };
}

// Runs `body` with a fresh browser at `shape`; prints the page's last log lines when it fails.
export async function inBrowser(shape, body) {
  const browser = await openBrowser(shape);
  try {
    return await body(browser);
  } catch (error) {
    console.log(browser.logs.slice(-40).join("\n"));
    throw error;
  } finally {
    await browser.close();
  }
}

// Loads (or reloads) the page and waits until the game has drawn frames and loaded every pack (the main
// menu's loading cover takes every touch until then).
export async function startGame(page, url, { timeout = 30000 } = {}) {
  const loaded = page.waitForEvent("console", { predicate: (m) => m.text().includes("finished loading"), timeout });
  // A navigation that fails must be the error reported, not the wait it leaves behind.
  loaded.catch(() => {});
  try {
    if (url) await page.goto(url);
    else await page.reload();
  } catch (error) {
    throw new Error(`the page did not load (${url ? "going to " + url : "reloading"}): ${error.message}`);
  }
  await loaded;
  await page.waitForFunction(() => window.tavlin && window.tavlin.firstFrameAt !== null, null, { timeout });
  await settle(page, 10);
}

// Polls `check` (which may be async: Playwright's own waitForFunction takes a returned promise for a
// truthy answer) in the page until it answers true; on a timeout, `explain` (run in the page) says why.
export async function waitInPage(page, check, { timeout = 30000, interval = 250, what = "the page", explain } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(check)) return;
    if (Date.now() > end) {
      const why = explain ? `: ${await page.evaluate(explain)}` : "";
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${why}`);
    }
    await sleep(interval);
  }
}

// Waits for `count` more frames of the game.
export async function settle(page, count = 10) {
  const start = await page.evaluate(() => window.tavlin.frames.length);
  await page.waitForFunction((n) => window.tavlin.frames.length >= n, start + count, { timeout: 20000 });
}

export async function waitSeconds(page, seconds) {
  await sleep(seconds * 1000);
  await settle(page, 3);
}

// The CSS pixel where the game draws the design point (x, y) (y up), or the tile (row, column).
export async function designPoint(page, x, y) {
  return page.evaluate(
    ([px, py]) => {
      const out = Module._malloc(8);
      Module._tavlin_view_point(px, py, out);
      const view = [Module.HEAPF32[out >> 2], Module.HEAPF32[(out >> 2) + 1]];
      Module._free(out);
      const canvas = document.getElementById("canvas");
      const scale = canvas.clientWidth / canvas.width;
      return [view[0] * scale, view[1] * scale];
    },
    [x, y]
  );
}

export async function cellPoint(page, row, column) {
  const point = await page.evaluate(
    ([r, c]) => {
      const out = Module._malloc(8);
      const found = Module._tavlin_cell_point(r, c, out);
      const view = [Module.HEAPF32[out >> 2], Module.HEAPF32[(out >> 2) + 1]];
      Module._free(out);
      const canvas = document.getElementById("canvas");
      const scale = canvas.clientWidth / canvas.width;
      return found ? [view[0] * scale, view[1] * scale] : null;
    },
    [row, column]
  );
  if (!point) throw new Error(`no board tile at row ${row}, column ${column}`);
  return point;
}

// Touches through the DevTools protocol; every step is one frame apart at least.
async function touchEvent(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
  await sleep(25);
}

export async function tap(cdp, [x, y]) {
  await touchEvent(cdp, "touchStart", [[x, y]]);
  await sleep(60);
  await touchEvent(cdp, "touchEnd", []);
  await sleep(60);
}

// One finger from `from` to `to` in `steps` moves.
export async function stroke(cdp, from, to, steps = 8) {
  await touchEvent(cdp, "touchStart", [from]);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touchEvent(cdp, "touchMove", [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
  }
  await touchEvent(cdp, "touchEnd", []);
}

// Two fingers: each goes from its start to its end in `steps` moves (a pinch, or a pan when they move
// the same way).
export async function twoFingers(cdp, starts, ends, steps = 10) {
  await touchEvent(cdp, "touchStart", starts);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await touchEvent(
      cdp,
      "touchMove",
      starts.map((s, k) => [s[0] + (ends[k][0] - s[0]) * t, s[1] + (ends[k][1] - s[1]) * t])
    );
  }
  await touchEvent(cdp, "touchEnd", []);
}

export async function screenshot(page, name) {
  fs.mkdirSync(work, { recursive: true });
  const file = path.join(work, name + ".png");
  await page.screenshot({ path: file });
  return file;
}

// The pixels of a PNG (8-bit RGB or RGBA, not interlaced), as { width, height, pixel(x, y) -> [r, g, b] }.
export function readPng(file) {
  const data = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString("ascii", offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(`${file}: not an 8-bit straight PNG`);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`${file}: colour type ${body[9]} is not read here`);
    } else if (type === "IDAT") {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = value & 255;
    }
  }
  return {
    width,
    height,
    pixel: (x, y) => {
      const i = y * stride + x * channels;
      return [rows[i], rows[i + 1], rows[i + 2]];
    },
  };
}

// The file of the data folder as the page keeps it in IndexedDB (IDBFS), as text; null when absent.
export async function savedFile(page, name) {
  return page.evaluate(
    (key) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("/data");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get(key);
          get.onsuccess = () => {
            db.close();
            resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
          };
          get.onerror = () => reject(get.error);
        };
      }),
    "/data/" + name
  );
}

// Writes files into the page's IndexedDB data folder before the game has started there.
export async function seedDataFolder(page, files) {
  await page.evaluate(
    (entries) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("/data", 21);
        open.onupgradeneeded = () => {
          const store = open.result.createObjectStore("FILE_DATA");
          store.createIndex("timestamp", "timestamp", { unique: false });
        };
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const transaction = db.transaction(["FILE_DATA"], "readwrite");
          const store = transaction.objectStore("FILE_DATA");
          const now = new Date();
          store.put({ timestamp: now, mode: 0o40777 }, "/data");
          for (const [name, base64] of entries) {
            const bytes = Uint8Array.from(atob(base64), (ch) => ch.charCodeAt(0));
            store.put({ timestamp: now, mode: 0o100666, contents: bytes }, "/data/" + name);
          }
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
      }),
    files.map(([name, bytes]) => [name, Buffer.from(bytes).toString("base64")])
  );
}

// A data folder made by the native program headless: each run is its extra arguments and script lines.
// [name, bytes] of the folder's files, for seedDataFolder.
export function nativeDataFolder(name, runs) {
  const binary = path.join(root, "build/default/tavlin");
  if (!fs.existsSync(binary)) {
    const built = spawnSync("cmake", ["--build", "--preset", "default", "--target", "tavlin"], {
      cwd: root,
      stdio: "inherit",
    });
    if (built.status !== 0) throw new Error("the native game could not be built");
  }
  const folder = path.join(work, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  runs.forEach(({ args, lines }, index) => {
    const script = path.join(work, `${name}-${index}.script`);
    fs.writeFileSync(script, lines.join("\n") + "\n");
    const run = spawnSync(binary, ["--headless", "--seed", "7", "--data-dir", folder, "--script", script, ...args], {
      encoding: "utf8",
      timeout: 120000,
    });
    if (run.status !== 0) throw new Error(`${name}: run ${index} failed (${run.status}): ${run.stderr}`);
  });
  return fs
    .readdirSync(folder)
    .filter((file) => fs.statSync(path.join(folder, file)).isFile())
    .map((file) => [file, fs.readFileSync(path.join(folder, file))]);
}

// A data folder in which the first five tutorial puzzles are solved, so that the second pack is open.
export function tutorialDataFolder() {
  const runs = tutorialPuzzles(path.join(root, "build/default/Resources/pack_1.plist")).slice(0, 5).map((puzzle) => {
    const lines = ["wait 0.5"];
    const values = [...new Set(puzzle.data.flat().filter((v) => v > 1))].sort((a, b) => a - b);
    for (const value of values) {
      lines.push(`color ${value}`);
      puzzle.data.forEach((row, r) => row.forEach((v, c) => v === value && lines.push(`cell ${r} ${c}`)));
    }
    lines.push("wait 3", "quit");
    return { args: ["--puzzle", String(puzzle.id)], lines };
  });
  return nativeDataFolder("tutorial-data", runs);
}

// The puzzles of a pack file: identifier and solution rows (row 0 first), read by Python's plistlib.
function tutorialPuzzles(file) {
  const read = spawnSync(
    "python3",
    ["-c", "import json,plistlib,sys; p=plistlib.load(open(sys.argv[1],'rb'))['puzzles']; " +
      "print(json.dumps([{'id': x['puzzleIdentifier'], 'data': x['data']} for x in p]))", file],
    { encoding: "utf8" }
  );
  if (read.status !== 0) throw new Error(`${file} could not be read: ${read.stderr}`);
  return JSON.parse(read.stdout);
}
