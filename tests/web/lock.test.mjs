// Two tabs of the same site: the first holds the data folder; the second says it is in use, as a second
// program on the same folder does, and leaves the saved files alone.
import assert from "node:assert/strict";
import { test } from "node:test";

import { inBrowser, savedFile, screenshot, serveSite, startGame } from "./support.mjs";

test("a second tab finds the data folder in use and writes nothing", async () => {
  const server = await serveSite();
  try {
    await inBrowser("tablet", async ({ context, page }) => {
      await startGame(page, server.url);
      const settings = await savedFile(page, "UserDefault.plist");
      assert.ok(settings, "the first tab has saved its settings");

      const second = await context.newPage();
      const told = second.waitForEvent("console", {
        predicate: (m) => m.text().includes("Tavlin is already running on this data folder"),
        timeout: 30000,
      });
      await second.goto(server.url);
      await told;
      await second.waitForFunction(() => window.tavlin && window.tavlin.firstFrameAt !== null);
      assert.equal(await second.evaluate(() => window.tavlin.holdsDataFolder), false, "the second tab has no lock");
      const shot = await screenshot(second, "lock-second-tab");
      assert.equal(await second.evaluate(() => window.tavlin.syncs), 0, "the second tab wrote nothing");
      assert.equal(await savedFile(second, "UserDefault.plist"), settings, "the saved settings are unchanged");
      console.log(`screenshots: ${shot}`);
    });
  } finally {
    await server.stop();
  }
});
