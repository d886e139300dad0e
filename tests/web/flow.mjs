// The menus' layout in design points (y up), as the main menu, pack list and puzzle list lay themselves
// out for a visible design area `high` points tall, and the walk from the main menu to a puzzle.
import { designPoint, screenshot, tap, waitSeconds } from "./support.mjs";

export function layout(high) {
  const button = high / 7;
  const listTop = high - 100 - 640 * 0.133 - 20;
  const packCell = 576 * 0.244;
  const gap = (640 - 3 * 181) / 4;
  return {
    play: [320, button * 1.5],
    resume: [320, button * 2.5],
    timer: [320, high - 160],
    pack: (index) => [320, listTop - packCell / 2 - index * (packCell + 30)],
    puzzle: (row, column) => [gap + 90.5 + column * (181 + gap), listTop - 120.5 - row * (241 + 20)],
  };
}

// The visible design area's height: the game draws design y = 0 at the bottom edge of the page.
export async function visibleDesignHeight(page) {
  const [, bottom] = await designPoint(page, 0, 0);
  const [, upper] = await designPoint(page, 0, 100);
  return (bottom / (bottom - upper)) * 100;
}

export async function tapDesign(page, cdp, point) {
  await tap(cdp, await designPoint(page, point[0], point[1]));
}

// Main menu -> Play -> the pack at `packIndex` -> its first puzzle, with a screenshot of each screen.
export async function openFirstPuzzle(page, cdp, prefix, packIndex, shots) {
  const places = layout(await visibleDesignHeight(page));
  shots.push(await screenshot(page, `${prefix}-1-main`));
  await tapDesign(page, cdp, places.play);
  await waitSeconds(page, 1);
  shots.push(await screenshot(page, `${prefix}-2-packs`));
  await tapDesign(page, cdp, places.pack(packIndex));
  await waitSeconds(page, 1);
  shots.push(await screenshot(page, `${prefix}-3-puzzles`));
  await tapDesign(page, cdp, places.puzzle(0, 0));
  await waitSeconds(page, 1.5);
  shots.push(await screenshot(page, `${prefix}-4-puzzle`));
  // The game drops the first touch on a puzzle it has just opened (the native program too): a tap on the
  // timer, which does nothing, takes it.
  await tapDesign(page, cdp, places.timer);
  await waitSeconds(page, 0.3);
  return places;
}
