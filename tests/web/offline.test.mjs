// A second visit without a network: the service worker serves the game, which starts isolated (its
// second thread runs) and plays: a puzzle opens and a tapped tile is painted.
import assert from "node:assert/strict";
import { test } from "node:test";

import { openFirstPuzzle } from "./flow.mjs";
import {
  cellPoint, inBrowser, readPng, screenshot, seedDataFolder, serveSite, startGame, tap, tutorialDataFolder,
  waitInPage, waitSeconds,
} from "./support.mjs";

test("the game plays offline from its service worker", async () => {
  const server = await serveSite();
  let stopped = false;
  try {
    await inBrowser("phone", async ({ context, page, cdp }) => {
      const shots = [];
      await page.goto(server.url + "manifest.webmanifest");
      await seedDataFolder(page, tutorialDataFolder());
      await startGame(page, server.url);
      // Every file of the site is kept once the worker is active and controls the page.
      await waitInPage(
        page,
        async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          if (!registration || !registration.active || !navigator.serviceWorker.controller) return false;
          const names = await caches.keys();
          if (names.length === 0) return false;
          const cache = await caches.open(names[0]);
          return (await cache.keys()).length >= 11;
        },
        {
          what: "the service worker to control the page with every file kept",
          // A browser short of disk refuses to keep the files, and the worker's install fails.
          explain: async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            const { usage, quota } = await navigator.storage.estimate();
            const mb = (bytes) => `${Math.round(bytes / 1e6)} MB`;
            return `worker ${registration ? "registered" : "not registered (its install failed)"}, ` +
              `controlled ${Boolean(navigator.serviceWorker.controller)}, storage ${mb(usage)} of ${mb(quota)}`;
          },
        }
      );

      await server.stop();
      stopped = true;
      await context.setOffline(true);
      await startGame(page, null);
      assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, "the page is isolated offline");
      await assert.rejects(fetch(server.url), "nothing answers at the site's address any more");
      await waitSeconds(page, 1);
      await openFirstPuzzle(page, cdp, "offline", 1, shots);

      const tile = await cellPoint(page, 0, 3);
      const before = await screenshot(page, "offline-5-before-tap");
      await tap(cdp, tile);
      await waitSeconds(page, 1);
      const afterTap = await screenshot(page, "offline-6-painted");
      shots.push(before, afterTap);
      const [x, y] = [Math.round(tile[0] * 3), Math.round(tile[1] * 3)];
      const was = readPng(before).pixel(x, y);
      const now = readPng(afterTap).pixel(x, y);
      assert.ok(was.some((v, i) => Math.abs(v - now[i]) > 40), `the tapped tile changed colour: ${was} -> ${now}`);
      console.log(`screenshots: ${shots.join(" ")}`);
    });
  } finally {
    if (!stopped) await server.stop();
  }
});
