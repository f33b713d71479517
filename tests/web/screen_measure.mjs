// screen_measure.mjs -- what the web test measures on a screen: the canvas's own pixels, its text's letter height and row spacing, game pixels off the device pixel grid.
import { readPng } from './png.mjs';

const r = p => (p >> 16) & 0xff, g = p => (p >> 8) & 0xff, b = p => p & 0xff;
export const near = (p, q, d = 2) =>
  Math.abs(r(p) - r(q)) <= d && Math.abs(g(p) - g(q)) <= d && Math.abs(b(p) - b(q)) <= d;

// The canvas's own image (its game pixels, before the browser scales them),
// and where it lies on the screen in CSS pixels.
export async function canvasImage(page) {
  const got = await page.evaluate(() => {
    const c = document.getElementById('game');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, rgb: btoa(s), ratio: devicePixelRatio,
             box: { left: box.left, top: box.top, width: box.width, height: box.height } };
  });
  const rgb = Buffer.from(got.rgb, 'base64');
  return { ...got, at: (x, y) => { const i = (y * got.width + x) * 3; return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]; } };
}

// The lines of text on the panel of a menu drawn over a backdrop that
// changes only from row to row: each line a run of rows with ink on the
// panel, described by its first glyph (the rows with ink in the columns of
// the line's first letter, which on the menus is a capital): its top and
// its height.
// panelOver(p): the panel's colour over the backdrop's p.
export function menuLines(image, panelOver) {
  const behind = y => image.at(0, y);
  const onPanel = (x, y) => near(image.at(x, y), panelOver(behind(y)), 2);
  // The panel: the columns where the panel's colour is on most of the rows where there is any.
  const rows = [];
  for (let y = 0; y < image.height; y++) {
    let n = 0;
    for (let x = 0; x < image.width; x++) n += onPanel(x, y) ? 1 : 0;
    if (n > 16) rows.push(y);
  }
  if (!rows.length) return [];
  const top = rows[0], bottom = rows.at(-1) + 1;
  let left = image.width, right = 0;
  for (let x = 0; x < image.width; x++) {
    let n = 0;
    for (let y = top; y < bottom; y++) n += onPanel(x, y) ? 1 : 0;
    if (n > (bottom - top) / 2) { left = Math.min(left, x); right = Math.max(right, x + 1); }
  }
  const ink = (x, y) => !near(image.at(x, y), panelOver(behind(y)), 24);
  const rowHasInk = y => { for (let x = left; x < right; x++) if (ink(x, y)) return true; return false; };
  const lines = [];
  for (let y = top; y < bottom; y++) {
    if (!rowHasInk(y)) continue;
    const lineTop = y;
    while (y < bottom && rowHasInk(y)) y++;
    const lineBottom = y;
    const columnHasInk = x => { for (let v = lineTop; v < lineBottom; v++) if (ink(x, v)) return true; return false; };
    let first = left;
    while (first < right && !columnHasInk(first)) first++;
    let end = first;
    while (end < right && columnHasInk(end)) end++;
    let glyphTop = lineBottom, glyphBottom = lineTop;
    for (let v = lineTop; v < lineBottom; v++)
      for (let x = first; x < end; x++)
        if (ink(x, v)) { glyphTop = Math.min(glyphTop, v); glyphBottom = Math.max(glyphBottom, v + 1); }
    lines.push({ top: glyphTop, letter: glyphBottom - glyphTop });
  }
  return lines;
}

// How many device pixels of the screenshot (a PNG in device pixels) differ
// from the game pixel they belong to, when each game pixel of the canvas is
// to be a step x step square at a whole device pixel.
export function offGrid(canvas, png, step) {
  const shot = readPng(png);
  const left = Math.round(canvas.box.left * canvas.ratio), top = Math.round(canvas.box.top * canvas.ratio);
  let off = 0;
  for (let y = 0; y < canvas.height; y++)
    for (let x = 0; x < canvas.width; x++) {
      const p = canvas.at(x, y);
      for (let dy = 0; dy < step; dy++)
        for (let dx = 0; dx < step; dx++) {
          const sx = left + x * step + dx, sy = top + y * step + dy;
          if (sx >= shot.width || sy >= shot.height || !near(shot.at(sx, sy), p)) off++;
        }
    }
  return off;
}
