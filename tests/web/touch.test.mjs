// The browser build played by touch at a phone's and a tablet's shape: through the menus to the first
// puzzle of the second pack, three cells painted, a pinch and a pan, then a reload: Resume shows the cells.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openFirstPuzzle, tapDesign } from "./flow.mjs";
import {
  cellPoint, inBrowser, readPng, savedFile, screenshot, seedDataFolder, serveSite, startGame, stroke, tap,
  tutorialDataFolder, twoFingers, waitSeconds,
} from "./support.mjs";

const PAINTED = [[0, 3], [1, 2], [1, 3], [1, 4]];
const EMPTY = [[0, 0], [2, 6]];

let server;
let tutorials;
before(async () => {
  server = await serveSite();
  tutorials = tutorialDataFolder();
});
after(async () => {
  if (server) await server.stop();
});

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

// The colour drawn at a tile's centre in a screenshot taken at the page's device scale.
async function tileColours(page, file, cells, scale) {
  const png = readPng(file);
  const colours = [];
  for (const [row, column] of cells) {
    const [x, y] = await cellPoint(page, row, column);
    colours.push(png.pixel(Math.round(x * scale), Math.round(y * scale)));
  }
  return colours;
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 24);

for (const [shape, scale] of [["phone", 3], ["tablet", 1]]) {
  test(`touch play and saves across a reload at the ${shape} shape`, () =>
    inBrowser(shape, async ({ page, cdp }) => {
      const shots = [];
      await page.goto(server.url + "manifest.webmanifest");
      await seedDataFolder(page, tutorials);
      await startGame(page, server.url);
      const places = await openFirstPuzzle(page, cdp, `${shape}`, 1, shots);

      // A stroke of three cells along row 1, then a tap on a fourth.
      await stroke(cdp, await cellPoint(page, 1, 2), await cellPoint(page, 1, 4));
      await waitSeconds(page, 0.5);
      await tap(cdp, await cellPoint(page, 0, 3));
      await waitSeconds(page, 1);
      const painted = await screenshot(page, `${shape}-5-painted`);
      shots.push(painted);
      const paint = await tileColours(page, painted, PAINTED, scale);
      const empty = await tileColours(page, painted, EMPTY, scale);
      for (const colour of paint) assert.ok(near(colour, paint[0]), `painted tiles share a colour: ${paint}`);
      for (const colour of empty) assert.ok(!near(colour, paint[0]), `empty tiles are not painted: ${empty}`);

      // Pinch out around the board's middle: the tiles grow (as far as a small board's zoom allows).
      const a = await cellPoint(page, 2, 2);
      const b = await cellPoint(page, 2, 4);
      const middle = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
      const spanBefore = distance(a, b);
      await twoFingers(cdp, [[middle[0] - 30, middle[1]], [middle[0] + 30, middle[1]]],
        [[middle[0] - 90, middle[1]], [middle[0] + 90, middle[1]]]);
      await waitSeconds(page, 0.5);
      shots.push(await screenshot(page, `${shape}-6-pinched`));
      const spanZoomed = distance(await cellPoint(page, 2, 2), await cellPoint(page, 2, 4));
      // A small board may start close to its largest zoom: the pinch zooms in as far as that allows.
      assert.ok(spanZoomed > spanBefore * 1.01, `the pinch zoomed in: ${spanBefore} -> ${spanZoomed}`);
      const zoomedFar = spanZoomed > spanBefore * 1.05;

      // Pan with two fingers moving together towards where the zoomed board runs past the area (the
      // pinch about its middle pushed its right side out): the board follows them as far as its edges
      // allow, and never moves against them.
      const tileBefore = await cellPoint(page, 2, 3);
      await twoFingers(cdp, [[middle[0] - 40, middle[1]], [middle[0] + 40, middle[1]]],
        [[middle[0] - 70, middle[1] + 40], [middle[0] + 10, middle[1] + 40]]);
      await waitSeconds(page, 0.5);
      shots.push(await screenshot(page, `${shape}-7-panned`));
      const tileAfter = await cellPoint(page, 2, 3);
      const moved = [tileAfter[0] - tileBefore[0], tileAfter[1] - tileBefore[1]];
      assert.ok(moved[0] * -30 + moved[1] * 40 >= 0 && (!zoomedFar || Math.hypot(...moved) > 8),
        `the pan moved the board along the fingers: ${tileBefore} -> ${tileAfter}`);

      // Reload: the puzzle in progress was saved as the page went away and Resume brings it back.
      await startGame(page, null);
      shots.push(await screenshot(page, `${shape}-8-reloaded`));
      const pack = await savedFile(page, "pack_2.plist");
      assert.ok(pack, "pack_2.plist is in IndexedDB");
      await tapDesign(page, cdp, places.resume);
      await waitSeconds(page, 2);
      // The first open of a zoomable board shows the zooming card once; a tap puts it away.
      shots.push(await screenshot(page, `${shape}-9-card`));
      await tapDesign(page, cdp, places.timer);
      await waitSeconds(page, 1.5);
      const resumed = await screenshot(page, `${shape}-10-resumed`);
      shots.push(resumed);
      const again = await tileColours(page, resumed, PAINTED, scale);
      const stillEmpty = await tileColours(page, resumed, EMPTY, scale);
      for (const colour of again) assert.ok(near(colour, paint[0]), `resumed tiles are painted: ${again}`);
      for (const colour of stillEmpty) assert.ok(!near(colour, paint[0]), `resumed empty tiles: ${stillEmpty}`);
      console.log(`screenshots: ${shots.join(" ")}`);
    }));
}
