// web_test.mjs -- the browser build in Debian's chromium (and firefox-esr), headless: the menu, keys, a swing, the sound option, a save kept across a reload, the touch keypad, phones' sizes, touch on the map, loading, serving, offline, a desktop replay and the timings.
//
//   node tests/web/web_test.mjs --web build-web --native build [--jobs N] [--only SCENE,...]
//
// Serves the build on 127.0.0.1, drives the page with puppeteer-core and
// checks what it shows (screenshots, read as pixels) and what it says (the
// page's tolvanePage). Each scene has a fresh browser profile. Exits 1 when
// a check fails; the screenshots are left in WEB/test-shots/.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { readPng } from './png.mjs';
import { canvasImage, menuLines, offGrid } from './screen_measure.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, all) =>
  word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs, []));
const webDir = path.resolve(args.web || 'build-web');
const nativeDir = path.resolve(args.native || 'build');
const browserPath = args.browser || '/usr/bin/chromium';
// The page's questions (tolvane_info) and the game's states, by the names the native build gives them.
const { Info, State } = await import(path.join(nativeDir, 'web-names.mjs'));
const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-web-test-'));
const shots = path.join(webDir, 'test-shots');
fs.mkdirSync(shots, { recursive: true });

// ---- what the page may not do: console errors, uncaught exceptions, failed loads
const problems = [];
let failures = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : ': ' + detail}`);
  if (!ok) failures++;
  return ok;
}

// ---- a static server of the build, and of the test's own files under /fixtures/
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  let name = decodeURIComponent(url.pathname);
  if (name === '/') name = '/index.html';
  const file = name.startsWith('/fixtures/') ? path.join(fixtures, name.slice(10)) : path.join(webDir, name);
  if (!file.startsWith(webDir) && !file.startsWith(fixtures)) { response.writeHead(403); response.end(); return; }
  fs.readFile(file, (error, bytes) => {
    if (error) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(bytes);
  });
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- the browser
const profiles = [];
async function launch(extraFlags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-web-profile-'));
  profiles.push(profile);
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--force-color-profile=srgb',
                 `--user-data-dir=${profile}`, ...extraFlags];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  // A browser with flags of its own sets its screen itself: puppeteer's
  // default viewport would put a ratio of 1 over the flag's.
  return puppeteer.launch({ executablePath: browserPath, headless: true, args: flags, protocolTimeout: 60000,
                            ...(extraFlags.length ? { defaultViewport: null } : {}) });
}

async function open(browser, query = '', viewport = { width: 480, height: 640 }) {
  const page = (await browser.pages())[0] || await browser.newPage();
  page.on('console', m => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', e => problems.push(`exception: ${e.message}`));
  page.on('requestfailed', r => problems.push(`request failed: ${r.url()}`));
  page.on('response', r => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  if (viewport) await page.setViewport(viewport);
  await page.goto(origin + '/' + query, { waitUntil: 'load' });
  return page;
}

const info = (page, which) => page.evaluate(w => tolvanePage.info(w), which);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function until(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) return null;
    await sleep(50);
  }
}

// ---- screenshots as pixels, and the window test's colour rules
const r = p => (p >> 16) & 0xff, g = p => (p >> 8) & 0xff, b = p => p & 0xff;
const isText = p => r(p) > 0x70 && g(p) > 0x70 && b(p) > 0x70;
const isSky = p => b(p) > r(p) + 0x60 && b(p) > g(p) + 0x20;
const isGrass = p => g(p) > r(p) + 0x20 && g(p) > b(p) + 0x20;
const near = (p, q, d = 2) => Math.abs(r(p) - r(q)) <= d && Math.abs(g(p) - g(q)) <= d && Math.abs(b(p) - b(q)) <= d;
// The panels' fill, teal at half opacity, over the colour behind it.
const panelOver = p => ((r(p) >> 1) << 16) | (((g(p) + 0x80) >> 1) << 8) | ((b(p) + 0x80) >> 1);

class Shot {
  constructor(png) { this.image = readPng(png); }
  count(left, top, right, bottom, test) {
    let n = 0;
    for (let y = top; y < bottom; y++) for (let x = left; x < right; x++) n += test(this.image.at(x, y)) ? 1 : 0;
    return n;
  }
  panel(left, top, right, bottom, behindX) {
    let n = 0;
    for (let y = top; y < bottom; y++) {
      const over = panelOver(this.image.at(behindX, y));
      for (let x = left; x < right; x++) n += near(this.image.at(x, y), over) ? 1 : 0;
    }
    return n;
  }
  sameIn(other, left, top, right, bottom) {
    for (let y = top; y < bottom; y++)
      for (let x = left; x < right; x++) if (this.image.at(x, y) !== other.image.at(x, y)) return false;
    return true;
  }
}
async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (name) fs.writeFileSync(path.join(shots, name + '.png'), png);
  return new Shot(png);
}
async function shotUntil(page, test, seconds = 20) {
  let last = null;
  const found = await until('shot', async () => { last = await shot(page); return test(last) ? last : null; }, seconds);
  return found || last;
}
const menuShown = s => s.panel(140, 300, 340, 540, 20) > 5000;
const teeShown = s => s.count(170, 5, 340, 60, isSky) > 5000 && s.count(240, 400, 480, 460, isGrass) > 5000 &&
                      s.panel(104, 6, 148, 34, 300) > 600;

async function press(page, key, holdMs = 0) {
  await page.keyboard.down(key);
  if (holdMs) await sleep(holdMs);
  await page.keyboard.up(key);
  await sleep(80);  // a few frames, so that each key is its own
}

// ---- scene 1: the page loads, the menu, sharp pixels, keys start a game, a swing, the HUD, the cues
async function menuKeysAndSwing() {
  console.log('# a desktop browser, 480 x 640: the menu, keys, a swing');
  const browser = await launch();
  const page = await open(browser);
  const menu = await shotUntil(page, menuShown);
  fs.writeFileSync(path.join(shots, 'menu.png'), await page.screenshot());
  check('the menu panel at the centre', menuShown(menu));
  check("the menu's text on it", menu.count(140, 300, 340, 540, isText) > 500);
  check('the gradient beside it, without text', menu.count(10, 300, 110, 540, isText) === 0 &&
        menu.count(10, 300, 110, 540, p => b(p) > 0x90 && r(p) < 0x40) > 20000);
  check('the game is 240 x 320 at scale 2', (await info(page, Info.GameWidth)) === 240 && (await info(page, Info.GameHeight)) === 320);
  check('the keyboard device ("Smartphone") on a desktop', (await info(page, Info.PocketPC)) === 0);

  // Every game pixel a sharp 2 x 2 square of the canvas's own colour.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('game');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(s) };
  });
  const rgb = Buffer.from(canvas.rgb, 'base64');
  let unsharp = 0;
  for (let y = 0; y < canvas.height; y++) {
    for (let x = 0; x < canvas.width; x++) {
      const i = (y * canvas.width + x) * 3, p = (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
      for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]])
        if (!near(menu.image.at(2 * x + dx, 2 * y + dy), p)) unsharp++;
    }
  }
  check('the screen shows each game pixel as a sharp 2 x 2 square of its colour', unsharp === 0,
        `${unsharp} screen pixels differ`);

  // Enter: "New game", the first tee with the HUD.
  await press(page, 'Enter');
  const tee = await shotUntil(page, teeShown, 30);
  fs.writeFileSync(path.join(shots, 'tee.png'), await page.screenshot());
  check('Enter starts a game: sky, grass and the HUD', teeShown(tee));
  check('aiming on hole 1', (await until('aiming', async () => (await info(page, Info.State)) === State.Aiming)) !== null &&
        (await info(page, Info.HoleIndex)) === 0);
  const before = await shot(page);

  // Enter starts the power meter, Enter again stops it: the ball flies, the HUD counts the stroke.
  await press(page, 'Enter');
  await sleep(700);
  await press(page, 'Enter');
  check('the swing flies the ball', await until('flight', async () => (await info(page, Info.State)) === State.BallInPlay) !== null);
  fs.writeFileSync(path.join(shots, 'flight.png'), await page.screenshot());
  check('one stroke counted', await until('stroke', async () => (await info(page, Info.Strokes)) === 1) !== null);
  const after = await shotUntil(page, s => !s.sameIn(before, 4, 38, 150, 66), 30);
  check("the HUD's stroke line changed", !after.sameIn(before, 4, 38, 150, 66));
  const cues = await page.evaluate(() => tolvanePage.cuesHeard);
  check('the swing and the hit were heard through Web Audio', cues.includes('swing') && cues.includes('hit'),
        JSON.stringify(cues));

  // A wider window: the game becomes 320 x 240 at the same scale, and fills it.
  await page.setViewport({ width: 640, height: 480 });
  check('a resized window resizes the game',
        await until('resized', async () => (await info(page, Info.GameWidth)) === 320 && (await info(page, Info.GameHeight)) === 240, 10) !== null);
  const wide = await shotUntil(page, s => s.image.width === 640 && s.count(480, 0, 640, 480, isGrass) > 5000, 10);
  check('the game fills the wider window', wide.count(480, 0, 640, 480, isGrass) > 5000);
  await browser.close();
}

// ---- scene 2: a tap on "Sound on" turns sound off, and it is kept across a reload
async function soundOption() {
  console.log('# a tap on "Sound on"');
  const browser = await launch();
  const page = await open(browser);
  const menu = await shotUntil(page, menuShown);
  check('the menu', menuShown(menu));
  await page.mouse.click(240, 368);  // "Sound on", the third of eight items
  check('the tap turned sound off', await until('sound off', async () => (await info(page, Info.SoundOff)) === 1) !== null);
  const off = await shotUntil(page, s => !s.sameIn(menu, 140, 360, 340, 384));
  check('the item says so', !off.sameIn(menu, 140, 360, 340, 384));
  check("the option went into the browser's storage",
        await until('saved', () => page.evaluate(() => tolvanePage.saves > 0)) !== null);
  await page.reload({ waitUntil: 'load' });
  await shotUntil(page, menuShown);
  check('after a reload sound is still off', (await info(page, Info.SoundOff)) === 1);
  // With sound off no cue reaches the device: a new game and a swing are silent.
  await press(page, 'Enter');
  await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30);
  await sleep(1000);
  await press(page, 'Enter');
  await sleep(500);
  await press(page, 'Enter');
  await until('stroke', async () => (await info(page, Info.Strokes)) === 1, 20);
  check('no cue asked for with sound off', (await page.evaluate(() => tolvanePage.cuesAsked.length)) === 0);
  await browser.close();
}

// ---- the menu's Exit ends the game in order, and the page says so
async function exitItem() {
  console.log('# the menu\'s Exit');
  const browser = await launch();
  const page = await open(browser);
  await shotUntil(page, menuShown);
  await press(page, 'ArrowUp');  // from "New game" up to the last item, "Exit"
  await press(page, 'Enter');
  const message = await until('ended', () => page.evaluate(() => tolvanePage.endedMessage), 10);
  check('Exit ends the game, and the page says it has ended', message !== null && (await info(page, Info.Running)) === 0,
        String(message));
  check('the page shows the message', await page.evaluate(() => !document.getElementById('ended').hidden));
  await browser.close();
}

// ---- scene 3: hole 1 holed by the bot's keys on the page's virtual clock, then a reload resumes at hole 2
async function saveAcrossReload() {
  console.log('# hole 1 holed, the page reloaded, the round resumed');
  const script = path.join(fixtures, 'hole1.txt');
  const made = execFileSync(path.join(nativeDir, 'hole_script'), [nativeDir, script]).toString().trim();
  check(`the bot's keys for hole 1 (${made})`, fs.existsSync(script));
  const browser = await launch();
  const page = await open(browser, '?script=/fixtures/hole1.txt');
  check('hole 1 holed: hole 2 is next', await until('hole 2', async () => (await info(page, Info.HoleIndex)) === 1, 60) !== null);
  const states = [];
  check('the scorecard', await until('card', async () => { states.push(await info(page, Info.State)); return states.at(-1) === State.Scorecard; }, 20) !== null,
        `states ${[...new Set(states)].join(' ')}`);
  check('the round went into the storage',
        await until('saved', () => page.evaluate(() => tolvanePage.saves > 0)) !== null);
  await page.goto(origin + '/', { waitUntil: 'load' });
  await shotUntil(page, menuShown);
  await press(page, 'ArrowDown');
  await press(page, 'Enter');
  check('"Resume game" plays hole 2',
        await until('resumed', async () => (await info(page, Info.State)) === State.Aiming && (await info(page, Info.HoleIndex)) === 1, 30) !== null);
  const resumed = await shotUntil(page, teeShown, 20);
  check('the tee of hole 2 on the screen, with the HUD', teeShown(resumed));
  fs.writeFileSync(path.join(shots, 'resumed.png'), await page.screenshot());
  await browser.close();
}

// ---- scene 4: a phone, 390 x 844 with touch: the keypad, and a shot by taps alone
async function phone() {
  console.log('# a phone: 390 x 844, touch only');
  const browser = await launch();
  const page = (await browser.pages())[0];
  // A touch-only screen: a coarse pointer that cannot hover.
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'pointer', value: 'coarse' },
                                                                  { name: 'hover', value: 'none' }] });
  await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const phonePage = await open(browser, '', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  // (The menu's state comes with the loading screen; the menu itself a moment later.)
  await until('menu', async () => (await info(phonePage, Info.MenuShown)) === 1, 20);
  await sleep(300);
  fs.writeFileSync(path.join(shots, 'phone-menu.png'), await phonePage.screenshot());
  check('the touch-screen handheld ("PocketPC")', (await info(phonePage, Info.PocketPC)) === 1);
  const boxes = await phonePage.evaluate(() => {
    const box = e => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
    return { canvas: box(document.getElementById('game')),
             buttons: [...document.querySelectorAll('.pad button')].map(box),
             action: box(document.querySelector('.pad button[data-code="5"]')) };
  });
  const overlaps = (a, c) => a.l < c.r && c.l < a.r && a.t < c.b && c.t < a.b;
  check('the keypad is shown: ten keys and the fullscreen button', boxes.buttons.length === 11 && boxes.buttons.every(k => k.r > k.l));
  check('every button is large enough for a thumb (44 px)',
        boxes.buttons.every(k => k.r - k.l >= 44 && k.b - k.t >= 44));
  check('no button covers the game', boxes.buttons.every(k => !overlaps(k, boxes.canvas)));
  check('the buttons fit on the screen', boxes.buttons.every(k => k.l >= 0 && k.t >= 0 && k.r <= 390 && k.b <= 844));
  const width = await info(phonePage, Info.GameWidth), height = await info(phonePage, Info.GameHeight);
  const across = boxes.canvas.r - boxes.canvas.l, perPixel = across / width;
  check(`the game fills the room above the keypad (${width} x ${height}, ${across.toFixed(1)} CSS pixels across)`,
        across > 390 - perPixel && height * perPixel > 844 - 250);

  // "New game" by a tap on the menu, then the action button twice: a shot by taps alone.
  const scale = (boxes.canvas.r - boxes.canvas.l) / width;
  const tapGame = (x, y) => phonePage.touchscreen.tap(boxes.canvas.l + x * scale, boxes.canvas.t + y * scale);
  const menuTop = Math.floor(height / 2 - 20);
  // The menu is centred; its first item sits a little above the middle.
  let started = false;
  for (let y = menuTop - 80; y <= menuTop + 40 && !started; y += 12) {
    await tapGame(width / 2, y);
    started = (await until('tee', async () => (await info(phonePage, Info.State)) === State.HoleStart ||
                                              (await info(phonePage, Info.State)) === State.Aiming, 1.5)) !== null;
  }
  check('a tap on "New game" starts the round', started);
  await until('aiming', async () => (await info(phonePage, Info.State)) === State.Aiming, 30);
  await sleep(1000);  // a look at the lie first, as a player (and the round bot) takes
  fs.writeFileSync(path.join(shots, 'phone-tee.png'), await phonePage.screenshot());
  const action = boxes.action;  // the middle of the direction keys
  const tapAction = () => phonePage.touchscreen.tap((action.l + action.r) / 2, (action.t + action.b) / 2);
  await tapAction();
  const metering = await until('meter', async () => (await info(phonePage, Info.State)) === State.SwingPower, 5);
  check('the action button starts the power meter', metering !== null, `state ${await info(phonePage, Info.State)}`);
  await sleep(700);
  await tapAction();
  check('the action button swings: one stroke', await until('stroke', async () => (await info(phonePage, Info.Strokes)) === 1, 20) !== null);
  await until('at rest', async () => (await info(phonePage, Info.State)) === State.Aiming, 30);
  fs.writeFileSync(path.join(shots, 'phone-shot.png'), await phonePage.screenshot());

  // Turned: the game takes the new room, the keypad moves beside it.
  await phonePage.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const turned = await until('turned', async () => (await info(phonePage, Info.GameWidth)) > (await info(phonePage, Info.GameHeight)), 10);
  check('turned, the game is wider than tall', turned !== null,
        `${await info(phonePage, Info.GameWidth)} x ${await info(phonePage, Info.GameHeight)}`);
  const sideways = await phonePage.evaluate(() => {
    const box = e => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
    return { canvas: box(document.getElementById('game')), buttons: [...document.querySelectorAll('.pad button')].map(box) };
  });
  check('turned, no button covers the game and all are on the screen',
        sideways.buttons.every(k => !overlaps(k, sideways.canvas) && k.l >= 0 && k.t >= 0 && k.r <= 844 && k.b <= 390));
  fs.writeFileSync(path.join(shots, 'phone-turned.png'), await phonePage.screenshot());
  await browser.close();
}

// ---- four phones, emulated: the size rule for hands, sharp on the device pixel grid
// The screen's ratio is the browser's own (--force-device-scale-factor), as
// on a phone: the emulator's deviceScaleFactor lays the page out in whole
// CSS pixels and scales the result, which no phone does.
async function touchPhone(width, height, ratio, query = '') {
  const browser = await launch([`--force-device-scale-factor=${ratio}`]);
  const page = (await browser.pages())[0];
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'pointer', value: 'coarse' },
                                                                  { name: 'hover', value: 'none' }] });
  await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 0, mobile: true });
  await open(browser, query, null);
  return { browser, page };
}

async function phoneSizes() {
  // A game pixel is at least 4/3 CSS pixels: the large font's capitals (10
  // game pixels) at least 13 CSS pixels tall, its rows (17) at least 22.6
  // apart. The small phone's game, 240 x 285, is under 320 on both sides
  // and gets the middle font (8 and 14 game pixels): at 1.5 CSS pixels a
  // game pixel, 12 and 21; one more device pixel would leave it 180 wide.
  const phones = [{ width: 390, height: 844, ratio: 3, letter: 13, row: 22.6 },
                  { width: 412, height: 915, ratio: 2.625, letter: 13, row: 22.6 },
                  { width: 360, height: 640, ratio: 2, letter: 12, row: 21 },
                  { width: 844, height: 390, ratio: 3, letter: 13, row: 22.6 }];
  for (const { width, height, ratio, letter, row } of phones) {
    const name = `${width} x ${height} at ${ratio}`;
    console.log(`# a phone, ${name}: readable and sharp`);
    const { browser, page } = await touchPhone(width, height, ratio);
    await until('menu', async () => (await info(page, Info.MenuShown)) === 1, 20);
    await sleep(500);
    const png = await page.screenshot({ type: 'png' });
    fs.writeFileSync(path.join(shots, `phone-${width}x${height}.png`), png);
    const gameWidth = await info(page, Info.GameWidth), gameHeight = await info(page, Info.GameHeight);
    const step = await info(page, Info.Step);
    const shorter = Math.min(gameWidth, gameHeight);
    check(`${name}: the game's shorter side is 240 - 300 game pixels (${gameWidth} x ${gameHeight}, ${step} device pixels a game pixel)`,
          shorter >= 240 && shorter <= 300);
    const canvas = await canvasImage(page);
    const css = canvas.box.width / canvas.width;  // CSS pixels a game pixel
    const lines = menuLines(canvas, panelOver);
    const letters = lines.map(l => l.letter * css);
    const gaps = lines.slice(1).map((l, i) => (l.top - lines[i].top) * css);
    check(`${name}: a game pixel is at least 4/3 CSS pixels (${css.toFixed(3)})`, css >= 4 / 3 - 1e-6);
    check(`${name}: the menu's capitals at least ${letter} CSS pixels tall (${letters.map(v => v.toFixed(1)).join(', ')})`,
          lines.length >= 6 && letters.every(v => v >= letter));
    check(`${name}: the menu's rows at least ${row} CSS pixels apart (${gaps.map(v => v.toFixed(1)).join(', ')})`,
          gaps.length >= 5 && gaps.every(v => v >= row));
    const off = offGrid(canvas, png, step);
    check(`${name}: every game pixel a whole ${step} x ${step} square of device pixels`, off === 0,
          `${off} device pixels off the grid (canvas at ${canvas.box.left}, ${canvas.box.top})`);
    await browser.close();
  }
}

// ---- the same page in a second engine: Debian's firefox-esr, driven through WebDriver BiDi
const firefoxPath = args.firefox || '/usr/bin/firefox-esr';
async function firefox() {
  console.log('# firefox-esr: the menu, a swing, a round resumed after a reload');
  if (!fs.existsSync(firefoxPath)) { check(`firefox-esr at ${firefoxPath}`, false, 'not installed'); return; }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-web-profile-'));
  profiles.push(profile);
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefoxPath, headless: true,
                                           userDataDir: profile, protocolTimeout: 60000 });
  try {
    const page = await open(browser);
    check(`${await browser.version()}: the menu`, await until('menu', async () => (await info(page, Info.MenuShown)) === 1, 30) !== null);
    await press(page, 'Enter');
    check('Enter starts a game', await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30) !== null);
    await sleep(1000);
    await press(page, 'Enter');
    await sleep(700);
    await press(page, 'Enter');
    check('a swing: one stroke', await until('stroke', async () => (await info(page, Info.Strokes)) === 1, 20) !== null);
    fs.writeFileSync(path.join(shots, 'firefox-flight.png'), await page.screenshot());

    // Hole 1 holed by the bot's keys, then the page reloaded: "Resume game" plays hole 2.
    const script = path.join(fixtures, 'hole1-firefox.txt');
    execFileSync(path.join(nativeDir, 'hole_script'), [nativeDir, script]);
    await page.goto(origin + '/?script=/fixtures/hole1-firefox.txt', { waitUntil: 'load' });
    check('hole 1 holed', await until('hole 2', async () => (await info(page, Info.HoleIndex)) === 1, 60) !== null);
    await until('saved', () => page.evaluate(() => tolvanePage.saves > 0), 20);
    await page.goto(origin + '/', { waitUntil: 'load' });
    await until('menu', async () => (await info(page, Info.MenuShown)) === 1, 30);
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    check('after a reload, "Resume game" plays hole 2', await until('resumed', async () =>
      (await info(page, Info.State)) === State.Aiming && (await info(page, Info.HoleIndex)) === 1, 30) !== null);
    check("the tee of hole 2 on Firefox's screen, with the HUD", teeShown(await shotUntil(page, teeShown, 20)));
    fs.writeFileSync(path.join(shots, 'firefox-resumed.png'), await page.screenshot());
  } finally {
    await browser.close();
  }
}

// ---- touch on the map: a pinch zooms it by its zoom steps, a drag pans it by its pan steps, a tap leaves it
async function mapTouch() {
  console.log('# touch on the map: pinch, drag, the key help by a tap, a tap');
  const { browser, page } = await touchPhone(390, 844, 3);
  const session = await page.createCDPSession();
  const touches = (type, points) => session.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  await until('menu', async () => (await info(page, Info.MenuShown)) === 1, 20);
  await press(page, 'Enter');
  await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30);
  await sleep(500);
  const openMap = async () => {
    await press(page, '7');
    return until('map', async () => (await info(page, Info.State)) === State.MapView, 10);
  };
  check('"7" opens the map', await openMap() !== null);
  await sleep(300);
  const box = await page.evaluate(() => { const r = document.getElementById('game').getBoundingClientRect();
                                          return { l: r.left, t: r.top, w: r.width, h: r.height }; });
  const cx = box.l + box.w / 2, cy = box.t + box.h * 0.6;
  const mapAt = async () => ({ scale: await info(page, Info.MapScale), left: await info(page, Info.MapLeft),
                               top: await info(page, Info.MapTop) });
  const fitted = await mapAt();

  // Two fingers from 60 to 150 CSS pixels apart: 2.5 times, two zoom steps of 1.5.
  await touches('touchStart', [[cx - 30, cy], [cx + 30, cy]]);
  for (let d = 30; d <= 75; d += 5) { await touches('touchMove', [[cx - d, cy], [cx + d, cy]]); await sleep(20); }
  await touches('touchEnd', []);
  const q15 = (a, b) => Math.floor(a * b / 32768);
  const zoomed = await until('zoomed', async () => { const m = await mapAt(); return m.scale !== fitted.scale ? m : null; }, 5);
  await sleep(200);
  const pinched = await mapAt();
  check(`a pinch zooms the map two steps in (${fitted.scale} -> ${pinched.scale})`,
        zoomed !== null && pinched.scale === q15(q15(fitted.scale, 0xC000), 0xC000) &&
        (await info(page, Info.State)) === State.MapView);

  // One finger 100 CSS pixels across (75 game pixels): two pan steps of 32,
  // toward whichever side the map has room to go.
  const way = pinched.left + 64 <= 0 ? 1 : -1;
  await touches('touchStart', [[cx, cy]]);
  for (let d = 0; d <= 100; d += 10) { await touches('touchMove', [[cx + way * d, cy]]); await sleep(20); }
  await touches('touchEnd', []);
  await sleep(300);
  const dragged = await mapAt();
  check(`a drag pans it by two steps (${pinched.left} -> ${dragged.left})`,
        dragged.left - pinched.left === way * 64 && dragged.top === pinched.top && dragged.scale === pinched.scale &&
        (await info(page, Info.State)) === State.MapView);

  // The key help's first line, "1 In", by a tap: one step in, still on the map.
  const width = await info(page, Info.GameWidth), css = box.w / width;
  await touches('touchStart', [[box.l + (width - 20) * css, box.t + 10 * css]]);
  await touches('touchEnd', []);
  await sleep(300);
  const helped = await mapAt();
  check(`a tap on the key help's "1 In" zooms in (${dragged.scale} -> ${helped.scale})`,
        helped.scale === q15(dragged.scale, 0xC000) && (await info(page, Info.State)) === State.MapView);
  fs.writeFileSync(path.join(shots, 'phone-map.png'), await page.screenshot());

  // A tap on the map itself leaves it.
  await touches('touchStart', [[cx, cy]]);
  await touches('touchEnd', []);
  check('a tap leaves the map', await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 5) !== null);

  // The keypad's "Full" button: fullscreen, and out again.
  const full = await page.evaluate(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();
                                           return [r.left + r.width / 2, r.top + r.height / 2]; });
  await page.touchscreen.tap(...full);
  check('"Full" makes the page fullscreen',
        await until('fullscreen', () => page.evaluate(() => document.fullscreenElement !== null), 5) !== null);
  await page.touchscreen.tap(...full);
  check('and again leaves fullscreen',
        await until('not fullscreen', () => page.evaluate(() => document.fullscreenElement === null), 5) !== null);
  await browser.close();
}

// ---- loading: the progress line before the first frame, and a download that fails
async function loading() {
  console.log('# loading on a slow link, and a download that fails');
  {
    const browser = await launch();
    const page = (await browser.pages())[0];
    page.on('pageerror', e => problems.push(`exception: ${e.message}`));
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    // About a 3G phone's link: 1.6 Mbit/s, 300 ms.
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 300,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await page.setViewport({ width: 480, height: 640 });
    const seen = [];
    page.goto(origin + '/').catch(() => {});
    const menu = await until('menu', async () => {
      const now = await page.evaluate(() => ({
        text: document.getElementById('loading-text')?.textContent ?? '',
        shown: !document.getElementById('loading')?.hidden,
        state: typeof tolvanePage == 'undefined' ? -1 : tolvanePage.info(0),
      })).catch(() => null);
      if (now) seen.push(now);
      return now && now.state >= 0 && !now.shown;
    }, 60);
    const before = seen.filter(s => s.state < 0 && s.shown);
    const counted = before.map(s => /Loading ([\d,]+) of ([\d,]+) kB/.exec(s.text)).filter(Boolean)
      .map(m => [Number(m[1].replace(/,/g, '')), Number(m[2].replace(/,/g, ''))]);
    check(`the progress line counts up before the first frame (${counted.length} readings, last ${counted.at(-1)})`,
          counted.length >= 3 && counted.at(-1)[0] > counted[0][0] && counted.every(([a, t]) => a <= t) &&
          counted.at(-1)[1] > 1000);  // at the end, the wasm and the data package (1.3 MB)
    check('the progress line is gone with the first frame', menu !== null);
    await browser.close();
  }
  // The data package cannot be had: the page says so, and how to go on.
  for (const file of ['index.data', 'index.wasm']) {
    const browser = await launch();
    const page = (await browser.pages())[0];
    await page.setRequestInterception(true);
    page.on('request', r => r.url().endsWith('/' + file) ? r.respond({ status: 404, body: '' }) : r.continue());
    await page.setViewport({ width: 480, height: 640 });
    await page.goto(origin + '/', { waitUntil: 'load' });
    const message = await until('message', () => page.evaluate(() =>
      document.getElementById('loading').classList.contains('failed') && document.getElementById('loading-text').textContent), 20);
    check(`without ${file} the page says it could not be loaded (${message})`,
          typeof message === 'string' && message.includes('could not be loaded') && message.includes(file) &&
          message.includes('reload'));
    await browser.close();
  }
}

// ---- served by tools/web/serve.py: compressed copies; installed and offline; a new build's cache
const serveScript = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../tools/web/serve.py');
async function serve(folder, port = 0) {
  const child = spawn('python3', [serveScript, '--host', '127.0.0.1', '--port', String(port), folder],
                      { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, WEB_SERVE_QUIET: '1' } });
  const line = await new Promise((resolve, reject) => {
    child.stdout.once('data', d => resolve(String(d)));
    child.once('exit', code => reject(new Error(`serve.py ended (${code})`)));
  });
  const address = /http:\/\/[\d.]+:(\d+)\//.exec(line);
  return { child, port: Number(address[1]), url: address[0],
           stop: () => new Promise(resolve => { child.once('exit', resolve); child.kill(); }) };
}
// A request for this path as it is written (no ../ taken out on the way).
function get(server, rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port: server.port, path: '/' + rawPath, headers }, response => {
      const parts = [];
      response.on('data', d => parts.push(d));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

async function served() {
  console.log('# tools/web/serve.py: compressed copies, the manifest, offline, a new build');
  const site = fs.mkdtempSync(path.join(fixtures, 'site-'));
  for (const name of fs.readdirSync(webDir)) {
    const file = path.join(webDir, name);
    // With their times: the server sends a copy only if it is not older than its file.
    if (fs.statSync(file).isFile()) fs.cpSync(file, path.join(site, name), { preserveTimestamps: true });
  }
  fs.writeFileSync(path.join(fixtures, 'outside.txt'), 'not the build');
  fs.symlinkSync(path.join(fixtures, 'outside.txt'), path.join(site, 'link.txt'));
  let server = await serve(site);
  try {
    for (const [name, accept, coding] of [['index.wasm', 'br, gzip', 'br'], ['index.data', 'gzip, deflate', 'gzip'],
                                          ['index.js', 'gzip;q=0, br;q=0', undefined], ['index.html', '', undefined],
                                          ['', 'br', 'br']]) {
      const got = await get(server, name, { 'accept-encoding': accept });
      const plain = fs.readFileSync(path.join(site, name || 'index.html'));
      const body = coding === 'br' ? zlib.brotliDecompressSync(got.body) : coding === 'gzip' ? zlib.gunzipSync(got.body) : got.body;
      check(`/${name} asked with "${accept}": ${coding || 'as it is'}, ${got.body.length} of ${plain.length} bytes, the same once decoded`,
            got.status === 200 && got.headers['content-encoding'] === coding && body.equals(plain) &&
            got.headers['vary'] === 'Accept-Encoding' && got.headers['cache-control'] === 'no-cache');
      const again = await get(server, name, { 'accept-encoding': accept, 'if-none-match': got.headers.etag });
      check(`/${name} asked again with its tag: 304`, again.status === 304 && again.body.length === 0);
    }
    const types = await Promise.all(['index.wasm', 'manifest.webmanifest', 'sw.js'].map(n => get(server, n)));
    check('the wasm, the manifest and the worker with their types',
          types.map(t => t.headers['content-type'].split(';')[0]).join(' ') ===
          'application/wasm application/manifest+json text/javascript');
    for (const outside of ['../outside.txt', '%2e%2e/outside.txt', 'link.txt', '.', 'missing.js'])
      check(`/${outside}: nothing outside the folder, no folder, nothing missing`,
            (await get(server, outside)).status === 404);

    const browser = await launch();
    const page = await open(browser, '', null).catch(() => null);
    await page.goto(server.url, { waitUntil: 'load' });
    await until('menu', async () => (await info(page, Info.MenuShown)) === 1, 30);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const json = await (await fetch(link.href)).json();
      const icons = await Promise.all(json.icons.map(async icon => {
        const response = await fetch(new URL(icon.src, link.href));
        const bitmap = await createImageBitmap(await response.blob());
        return { ...icon, ok: response.ok, size: `${bitmap.width}x${bitmap.height}` };
      }));
      const apple = document.querySelector('link[rel="apple-touch-icon"]');
      return { json, icons, apple: apple && (await fetch(apple.href)).ok };
    });
    const { json } = manifest;
    check(`the manifest: ${json.name}, ${json.display}, start at "${json.start_url}"`,
          json.name === 'Tolvane' && json.short_name && json.display === 'standalone' && json.start_url === './' &&
          json.theme_color && json.background_color);
    check(`its icons are there, at their sizes (${manifest.icons.map(i => `${i.src} ${i.size} ${i.purpose}`).join(', ')})`,
          manifest.icons.every(i => i.ok && i.size === i.sizes) && manifest.icons.some(i => i.sizes === '192x192') &&
          manifest.icons.some(i => i.sizes === '512x512') && manifest.icons.some(i => i.purpose === 'maskable'));
    check('the apple-touch-icon is there', manifest.apple === true);
    const ready = await until('worker', () => page.evaluate(() => tolvaneInstall.state.worker === 'ready'), 30);
    check('the service worker registers', ready !== null, await page.evaluate(() => JSON.stringify(tolvaneInstall.state)));
    const cached = async () => page.evaluate(async () => {
      const names = await caches.keys();
      return Promise.all(names.map(async n => ({ name: n, files: (await (await caches.open(n)).keys()).length })));
    });
    const first = await until('cached', async () => { const c = await cached(); return c.length === 1 && c[0].files >= 11 ? c : null; }, 30);
    check(`the build's files are kept (${JSON.stringify(first)})`, first !== null);

    // The network off: a reload plays to the menu from the worker's cache.
    await server.stop();
    await page.reload({ waitUntil: 'load' });
    check('with the server stopped, a reload plays to the menu',
          await until('offline menu', async () => (await info(page, Info.MenuShown)) === 1, 30) !== null);
    await press(page, 'Enter');
    check('and a new game starts', await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30) !== null);

    // A new build: another version in sw.js and files.js. The next visit
    // installs it, keeps its files and drops the old build's cache.
    const old = first[0].name, oldVersion = old.split(' ').at(-1);
    for (const name of ['sw.js', 'files.js']) {
      const file = path.join(site, name);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(oldVersion, 'a-newer-build'));
      for (const copy of [file + '.gz', file + '.br']) fs.rmSync(copy, { force: true });
    }
    server = await serve(site, server.port);
    await page.reload({ waitUntil: 'load' });
    const renewed = await until('new cache', async () => {
      const c = await cached();
      return c.length === 1 && c[0].name.endsWith(' a-newer-build') && c[0].files >= 11 ? c : null;
    }, 30);
    check(`a new build's page replaces the old cache (${old} -> ${JSON.stringify(renewed ?? await cached())})`, renewed !== null);
    await page.reload({ waitUntil: 'load' });
    check('and the new build plays', await until('menu', async () => (await info(page, Info.MenuShown)) === 1, 30) !== null &&
          await page.evaluate(() => tolvaneBuild.version) === 'a-newer-build');
    await browser.close();
  } finally {
    await server.stop();
  }
}

// ---- scene 5: a replay recorded on the desktop ends on the same frame in the page
async function replay() {
  console.log('# a desktop replay in the page');
  const script = path.join(fixtures, 'record.txt');
  fs.writeFileSync(script, ['3000 press enter', '4000 press left', '4500 key right', '5200 release right',
                            '8000 press 5', '8900 press 5', '12000 resize 320x240', '20000 quit', ''].join('\n'));
  const saves = fs.mkdtempSync(path.join(fixtures, 'saves-'));
  const recording = path.join(fixtures, 'session.rpl');
  execFileSync(path.join(nativeDir, 'tolvane'), ['--headless', '--script', script, '--save-dir', saves,
                                                 '--record', recording], { stdio: 'ignore' });
  const native = execFileSync(path.join(nativeDir, 'replay_digest'), [nativeDir, recording]).toString().trim();
  // Once with the page's code as it loads here, once with the code for
  // browsers without WebAssembly's vector instructions.
  for (const [query, module] of [['', 'index.wasm'], ['&simd=0', 'index-nosimd.wasm']]) {
    const browser = await launch();
    const page = await open(browser, '?replay=/fixtures/session.rpl&fast' + query);
    check(`the page runs ${module}`, await page.evaluate(() => tolvanePage.wasm) === module);
    const result = await until('over', async () => { const v = await info(page, Info.ReplayResult); return v >= 0 ? String(v) : null; }, 60);
    check('the replay played to its end in step', result === '0', `result ${result}`);
    const digest = await page.evaluate(() => tolvanePage.digest());
    check('its final frame is the desktop replay\'s', digest === native, `page ${digest}, desktop ${native}`);
    // The recording ends at 320 x 240, wider than this 480-pixel page at the page's scale of 2.
    const fit = await page.evaluate(() => {
      const game = document.getElementById('game').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return { game: `${game.width} x ${game.height}`, inside: game.left >= stage.left && game.right <= stage.right &&
               game.top >= stage.top && game.bottom <= stage.bottom };
    });
    check('the whole game shows on the page', fit.inside, `the game is ${fit.game} CSS pixels`);
    if (!query) fs.writeFileSync(path.join(shots, 'replay-end.png'), await page.screenshot());
    await browser.close();
  }
}

// ---- a whole round by the bot's keys: the page offers its replay as a file, which ?replay= plays
async function roundFile() {
  console.log('# a round played on the page: its replay offered as a file, and played by ?replay=');
  const script = path.join(fixtures, 'round.txt');
  const made = execFileSync(path.join(nativeDir, 'hole_script'), [nativeDir, script, 'round']).toString().trim();
  check(`the bot's keys for a round (${made})`, fs.existsSync(script));
  const browser = await launch();
  const page = await open(browser, '?script=/fixtures/round.txt');
  check('the page offers the round as a file',
        await until('offered', () => page.evaluate(() => tolvanePage.roundsOffered > 0), 300) !== null);
  const offered = await page.evaluate(async () => {
    const box = document.getElementById('round');
    const link = document.getElementById('round-file');
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return { shown: !box.hidden, text: box.textContent, name: link.download, bytes: Array.from(bytes) };
  });
  check('a file to save, named after the round', offered.shown && /^tolvane-round-[0-9a-f]{8}\.tvr$/.test(offered.name), offered.name);
  check('the page names how to share it', offered.text.includes('?replay='), offered.text);
  fs.writeFileSync(path.join(shots, 'round-offered.png'), await page.screenshot());
  fs.writeFileSync(path.join(fixtures, 'round.tvr'), Buffer.from(offered.bytes));
  const replayed = await open(browser, '?replay=/fixtures/round.tvr&fast');
  const result = await until('over', async () => { const v = await info(replayed, Info.ReplayResult); return v >= 0 ? String(v) : null; }, 120);
  check('the saved file plays by ?replay= to its end, in step', result === '0', `result ${result}`);
  await browser.close();
}

// ---- scene 6: the timings, beside the native ones
async function bench() {
  console.log('# timings');
  const figures = {};
  try {
    const json = JSON.parse(execFileSync(path.join(nativeDir, 'tolvane_bench'),
      ['--benchmark_filter=^BM_(CourseViewFullRedraw/hole:1/w:240/h:320|AimingFrame|PhoneCourseViewFullRedraw|PhoneAimingFrame)$',
       '--benchmark_format=json',
       '--benchmark_repetitions=5'],
      { stdio: ['ignore', 'pipe', 'ignore'] }).toString());
    // The best of the repetitions, as the page gives its best batch.
    const best = {};
    for (const run of json.benchmarks.filter(b => b.run_type === 'iteration')) {
      const us = run.time_unit === 'us' ? run.real_time : run.time_unit === 'ns' ? run.real_time / 1000 : run.real_time * 1000;
      const key = { BM_PhoneCourseViewFullRedraw: 'nativePhoneRedraw', BM_PhoneAimingFrame: 'nativePhoneAiming',
                    BM_AimingFrame: 'nativeAiming' }[run.name.split('/')[0]] ?? 'nativeRedraw';
      best[key] = Math.min(best[key] ?? Infinity, us);
    }
    for (const [key, us] of Object.entries(best)) figures[key] = us.toFixed(2);
  } catch (e) {
    console.log(`(no native figures: ${e.message.split('\n')[0]})`);
  }
  for (const [query, module] of [['', 'index.wasm'], ['&simd=0', 'index-nosimd.wasm']]) {
    const browser = await launch();
    const page = await open(browser, '?bench' + Object.entries(figures).map(([k, v]) => `&${k}=${v}`).join('') + query);
    const notes = await until('bench', async () => {
      const n = await page.evaluate(() => tolvanePage.notes.filter(line => line.startsWith('bench ')));
      return n.length >= 4 ? n : null;
    }, 120);
    check(`the page timed the redraw and the aiming frame at 240 x 320 and at a phone's size with ${module}`, notes !== null);
    for (const line of notes || []) console.log('     ' + line);
    await browser.close();
  }
}

// ---- nothing lost: what the page keeps when it is left, hidden, doubled or without storage
const notice = page => page.evaluate(() => tolvaneKeep.notice);

// New game and one drive from the first tee, to the ball at rest.
async function driveFromTheTee(page) {
  await shotUntil(page, menuShown);
  await press(page, 'Enter');
  await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30);
  await sleep(1000);
  await press(page, 'Enter');
  await sleep(500);
  await press(page, 'Enter');
  check('one stroke', await until('stroke', async () => (await info(page, Info.Strokes)) === 1, 20) !== null);
  return await until('rest', async () => (await info(page, Info.State)) === State.Aiming, 60) !== null;
}

async function holeKeptAcrossReload() {
  console.log('# a hole left by a reload and by a hidden page: Resume goes on from the lie');
  const browser = await launch();
  const page = await open(browser);
  check('the drive came to rest', await driveFromTheTee(page));
  check('the lie went into the storage',
        await until('kept', () => page.evaluate(() => tolvanePage.saves > 0), 10) !== null);
  await page.reload({ waitUntil: 'load' });
  await shotUntil(page, menuShown);
  await press(page, 'ArrowDown');
  await press(page, 'Enter');
  check('after a reload "Resume game" goes on from the lie with its stroke',
        await until('resumed', async () => (await info(page, Info.State)) === State.Aiming && (await info(page, Info.Strokes)) === 1, 30) !== null,
        `state ${await info(page, Info.State)}, strokes ${await info(page, Info.Strokes)}`);
  // A second drive, then the page hidden (another tab in front) and dropped
  // as a phone drops a background tab: the hide alone kept the lie.
  await press(page, 'Enter');
  await sleep(500);
  await press(page, 'Enter');
  await until('stroke 2', async () => (await info(page, Info.Strokes)) === 2, 20);
  await until('rest', async () => (await info(page, Info.State)) === State.Aiming, 60);
  const savesBefore = await page.evaluate(() => tolvanePage.saves);
  const other = await browser.newPage();
  await other.bringToFront();
  check('the page is hidden', await until('hidden', () => page.evaluate(() => document.hidden), 10) !== null);
  check('the hide wrote the hole through',
        await until('kept', () => page.evaluate(n => tolvanePage.saves > n, savesBefore), 10) !== null);
  // The crash is never answered: the page's own word that it crashed ends the wait.
  const cdp = await page.target().createCDPSession();
  const crashed = new Promise(resolve => page.once('error', () => resolve(true)));
  cdp.send('Page.crash').catch(() => {});
  check('the hidden page is dropped', await Promise.race([crashed, sleep(10000).then(() => false)]));
  await other.goto(origin + '/', { waitUntil: 'load' });
  await shotUntil(other, menuShown);
  await press(other, 'ArrowDown');
  await press(other, 'Enter');
  check('a new page resumes the hidden hole with its two strokes',
        await until('resumed', async () => (await info(other, Info.State)) === State.Aiming && (await info(other, Info.Strokes)) === 2, 30) !== null,
        `strokes ${await info(other, Info.Strokes)}`);
  await browser.close();
}

async function hiddenPageHolds() {
  console.log('# the meter runs, the page is hidden for 4 s: it holds');
  const browser = await launch();
  const page = await open(browser);
  await shotUntil(page, menuShown);
  await press(page, 'Enter');
  await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30);
  await sleep(1000);
  await press(page, 'Enter');
  check('the meter runs', await until('meter', async () => (await info(page, Info.State)) === State.SwingPower, 10) !== null);
  const other = await browser.newPage();
  await other.bringToFront();
  check('the page is hidden', await until('hidden', () => page.evaluate(() => document.hidden), 10) !== null);
  await sleep(4000);
  check('hidden, the meter held: no slice, no stroke',
        (await info(page, Info.State)) === State.SwingPower && (await info(page, Info.Strokes)) === 0, `state ${await info(page, Info.State)}`);
  await page.bringToFront();
  await until('shown', () => page.evaluate(() => !document.hidden), 10);
  await sleep(300);
  check('shown again, the meter goes on rather than jumping to full', (await info(page, Info.State)) === State.SwingPower);
  await press(page, 'Enter');
  check('and the key stops it: one stroke', await until('stroke', async () => (await info(page, Info.Strokes)) === 1, 20) !== null);
  await browser.close();
}

async function twoTabs() {
  console.log('# two tabs on one save');
  const browser = await launch();
  const first = await open(browser);
  await shotUntil(first, menuShown);
  const second = await browser.newPage();
  await second.setViewport({ width: 480, height: 640 });
  await second.goto(origin + '/', { waitUntil: 'load' });
  check('the second tab says so', await until('notice', async () => (await notice(second)) === 'Tolvane is open in another tab', 15) !== null,
        await notice(second));
  check('the first says nothing', (await notice(first)) === '');
  await shotUntil(second, menuShown);
  await second.mouse.click(240, 368);  // "Sound on"
  await until('sound off', async () => (await info(second, Info.SoundOff)) === 1);
  await sleep(1500);
  check('the second tab plays but writes nothing', (await second.evaluate(() => tolvanePage.saves)) === 0);
  await first.bringToFront();
  await first.mouse.click(240, 368);
  check('the first tab writes', await until('saved', () => first.evaluate(() => tolvanePage.saves > 0), 10) !== null);
  await browser.close();
}

async function failingStorage() {
  console.log('# storage that fails: none, one that never answers, a full one');
  const cases = [
    { what: 'no IndexedDB', hook: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
      says: 'Progress will not be kept: this browser gives the page no storage' },
    { what: 'an open() that never answers', hook: () => { IDBFactory.prototype.open = function () { return {}; }; },
      says: "Progress will not be kept: the browser's storage did not answer" },
    // A full store: once the game has read its save, every write is refused
    // as the browser refuses one past its quota.
    { what: 'a full store', full: () => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('the store is full', 'QuotaExceededError'); };
      }, says: "The game could not be saved: the browser's storage refused it (the store is full)" },
  ];
  for (const c of cases) {
    const browser = await launch();
    const page = (await browser.pages())[0];
    await page.setViewport({ width: 480, height: 640 });
    page.on('pageerror', e => problems.push(`exception: ${e.message}`));
    if (c.hook) await page.evaluateOnNewDocument(c.hook);
    await page.goto(origin + '/', { waitUntil: 'load' });
    check(`${c.what}: the menu comes up`, menuShown(await shotUntil(page, menuShown, 30)));
    if (c.full) {
      await page.evaluate(c.full);
      await page.mouse.click(240, 368);  // a save, and a second behind it
      check(`${c.what}: a tap on "Sound on"`, await until('sound off', async () => (await info(page, Info.SoundOff)) === 1) !== null);
      await sleep(200);
      await page.mouse.click(240, 368);
    }
    const said = await until('notice', async () => { const n = await notice(page); return n.includes(c.says) ? n : null; }, 20);
    check(`${c.what}: the page says it once, on the screen`, said !== null && await page.evaluate(() => !document.getElementById('notice').hidden),
          await notice(page));
    if (said) console.log(`     "${said}"`);
    if (c.full) {
      check(`${c.what}: the save behind it is tried too, not left queued`,
            await until('second', () => page.evaluate(() => tolvanePage.saveErrors >= 2), 20) !== null);
    }
    if (c.full) await press(page, 'ArrowUp');  // from the sound item to "Resume game"
    await press(page, 'Enter');
    check(`${c.what}: the game plays`, await until('aiming', async () => (await info(page, Info.State)) === State.Aiming, 30) !== null);
    await browser.close();
  }
}

async function pageLimits() {
  console.log('# the page refuses what it cannot hold');
  fs.writeFileSync(path.join(fixtures, 'large.txt'), Buffer.alloc(50 * 1024 * 1024, 0x23));
  fs.writeFileSync(path.join(fixtures, 'elsewhere.tvr'), 'not fetched');
  const browser = await launch();
  const before = problems.length;
  let page = await open(browser, '?script=/fixtures/large.txt');
  const large = await until('ended', () => page.evaluate(() => tolvanePage.endedMessage), 20);
  check('a 50 MB script is refused before it is read', String(large).includes('larger than 4194304 bytes'), String(large));
  const heap = await page.evaluate(() => HEAPU8.length);
  check('and the heap did not grow for it', heap < 64 * 1024 * 1024, `${heap} bytes`);
  // Another site's file, which the browser will not hand over.
  page = await open(browser, `?replay=${origin.replace('127.0.0.1', 'localhost')}/fixtures/elsewhere.tvr`);
  const blocked = await until('ended', () => page.evaluate(() => tolvanePage.endedMessage), 20);
  check('a replay the browser blocks says that its address could not be fetched, and why',
        String(blocked).includes('could not be fetched: the browser blocked it'), String(blocked));
  problems.splice(before);  // the large file's fetch, given up; the browser's own line on the blocked one
  page = await open(browser, '?scale=8');
  const menu = await shotUntil(page, menuShown);
  check('?scale=8 in 480 x 640 is lowered to what fits: the whole menu', menuShown(menu) &&
        (await info(page, Info.GameWidth)) === 160 && (await info(page, Info.GameHeight)) === 213, `${await info(page, Info.GameWidth)} x ${await info(page, Info.GameHeight)}`);
  await browser.close();
}

const scenes = { menuKeysAndSwing, soundOption, exitItem, saveAcrossReload, phone, phoneSizes, mapTouch, loading, served,
                 holeKeptAcrossReload, hiddenPageHolds, twoTabs, failingStorage, pageLimits, firefox, replay, roundFile, bench };
const only = args.only ? args.only.split(',') : Object.keys(scenes);
// With --jobs N (N > 1) each scene runs in a process of its own, N at a
// time, the longest first; each one's output is shown whole, in the scenes'
// order. The timings come last, alone, so that other browsers do not slow them.
if (Number(args.jobs) > 1 && only.length > 1) {
  server.close();
  fs.rmSync(fixtures, { recursive: true, force: true });
  process.exit(await runSideBySide(only, Number(args.jobs)));
}
try {
  for (const name of only) {
    try {
      await scenes[name]();
    } catch (e) {
      check(`scene ${name} ran`, false, e.stack);
    }
  }
  check('no console errors, exceptions or failed loads', problems.length === 0, problems.join('; '));
} finally {
  server.close();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
  fs.rmSync(fixtures, { recursive: true, force: true });
}
console.log(failures ? `${failures} checks failed` : 'all checks passed');
process.exit(failures ? 1 : 0);

// Runs this script once a scene (--only NAME), at most `jobs` at a time;
// the exit status is 1 when any of them failed.
async function runSideBySide(names, jobs) {
  // The longest scenes start first; the timings wait for the rest.
  const longest = ['holeKeptAcrossReload', 'firefox', 'loading', 'phone', 'failingStorage', 'phoneSizes', 'hiddenPageHolds', 'served'];
  const rank = name => (longest.includes(name) ? longest.indexOf(name) : longest.length);
  const queue = names.filter(n => n !== 'bench').sort((a, b) => rank(a) - rank(b));
  const results = new Map();
  const runOne = name => new Promise(resolve => {
    const start = Date.now();
    const passed = process.argv.slice(2).filter((word, i, all) => word !== '--jobs' && all[i - 1] !== '--jobs');
    const child = spawn(process.execPath, [process.argv[1], ...passed, '--only', name], { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', d => { output += d; });
    child.stderr.on('data', d => { output += d; });
    child.on('close', code => {
      results.set(name, { output, code, seconds: (Date.now() - start) / 1000 });
      resolve();
    });
  });
  const workers = Array.from({ length: Math.min(jobs, queue.length) }, async () => {
    while (queue.length) await runOne(queue.shift());
  });
  await Promise.all(workers);
  if (names.includes('bench')) await runOne('bench');
  let failed = 0;
  for (const name of names) {
    const { output, code, seconds } = results.get(name);
    process.stdout.write(output);
    console.log(`(scene ${name}: ${seconds.toFixed(1)} s${code ? ', failed' : ''})`);
    if (code) failed++;
  }
  console.log(failed ? `${failed} scenes failed` : 'all scenes passed');
  return failed ? 1 : 0;
}
