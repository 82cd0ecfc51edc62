// The browser version played as a phone's player would, in Debian's headless
// Chromium (WebGL 2 through SwiftShader), served on 127.0.0.1: the page loads
// with no console error (GL errors included); the menu shows its colours;
// tap Play, hold to join, three swipes hop three times and the score is 3;
// the character dies and the game-over screen shows; a reload keeps the best
// score; a hidden page pauses the match; a tab closed in the middle of writes
// leaves each file whole.
//   node tests/web/page_test.mjs [SITE_FOLDER]   (default build/web/site)
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { decodePng, findColour, findWideBand } from './png.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'web/package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(join(root, 'web/serve.mjs'));

const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const out = resolve(site, '..');
const kPhone = { width: 390, height: 844 };
const kPlayGreen = [77, 199, 92];    // the Play button's fill
const kTitleYellow = [255, 210, 63]; // "hop" in the title
const kButtonYellow = [250, 199, 56]; // the game-over screen's buttons
const kPauseCard = [26, 33, 56];      // the pause panel's card, over the dimmed match

// The name of a persistent variable's save file, as the game hashes it.
function saveFileOf(name) {
  let h1 = 5381, h2 = 5381;
  for (let i = 0; i < name.length; i += 2) {
    h1 = (Math.imul(h1, 33) ^ name.charCodeAt(i)) >>> 0;
    if (i + 1 >= name.length) break;
    h2 = (Math.imul(h2, 33) ^ name.charCodeAt(i + 1)) >>> 0;
  }
  return `/lanehop/data/${(h1 + Math.imul(h2, 1566083941)) | 0}.save`;
}

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 1, hasTouch: true, isMobile: true });

// Console lines of a page: errors, GL complaints and the game's own error lines count against it.
function watch(page) {
  const seen = { errors: [], lines: [] };
  page.on('console', (m) => {
    const text = m.text();
    seen.lines.push(text);
    if (m.type() === 'error' || /WebGL: |WebGL-0x|GL_INVALID|^error: /.test(text)) {
      seen.errors.push(`${m.type()}: ${text}`);
    }
  });
  page.on('pageerror', (e) => seen.errors.push(`page error: ${e.message}`));
  return seen;
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  if (name) writeFileSync(join(out, name), png);
  return decodePng(png);
}

async function startGame(page, query = '') {
  const began = Date.now();
  await page.goto(url + query);
  await page.waitForSelector('body[data-state=ready]', { timeout: 120000 });
  const ready = Date.now() - began;
  await page.tap('#start');
  await page.waitForFunction(() => Module.frames > 0, null, { timeout: 60000 });
  return { ready, firstFrame: Date.now() - began };
}

// Touches through the DevTools protocol: a held touch and a swipe, as a finger makes them.
async function touch(cdp, points) {
  for (const [type, x, y, wait] of points) {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    if (wait) await sleep(wait);
  }
}
const hold = (cdp, x, y, ms) => touch(cdp, [['touchStart', x, y, ms], ['touchEnd', x, y, 0]]);
const swipeUp = (cdp, x, y) =>
  touch(cdp, [['touchStart', x, y, 30], ['touchMove', x, y - 60, 30], ['touchMove', x, y - 140, 30], ['touchEnd', x, y - 140, 0]]);

// The page going behind another tab or app, and coming back, as the browser tells it.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function waitForLine(seen, pattern, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(200)) {
    const line = seen.lines.find((l) => pattern.test(l));
    if (line) return line;
  }
  return null;
}

try {
  // ---- first visit: the menu, a match by touch, its end
  const page = await context.newPage();
  const seen = watch(page);
  const cdp = await context.newCDPSession(page);
  const times = await startGame(page, '?seed=3');
  await sleep(2500);  // the menu's fade-in
  const menu = await screenshot(page, 'web-menu.png');
  const play = findColour(menu, kPlayGreen, 30);
  const title = findColour(menu, kTitleYellow, 30);
  check(play.share > 0.01 && title.share > 0.002,
    `the menu shows its colours (Play green ${(play.share * 100).toFixed(1)}%, title yellow ${(title.share * 100).toFixed(2)}%)`);

  const playButton = findWideBand(menu, kPlayGreen, kPhone.width * 0.4);
  await page.touchscreen.tap(playButton.x, playButton.y);
  await sleep(1500);
  // "Who's playing?": player 1's avatar is the blue one on the left of the panel's middle band.
  const panel = await screenshot(page, 'web-join.png');
  const avatar = findWideBand(panel, [51, 122, 242], kPhone.width * 0.12, 40, { x0: 0, x1: 0.5, y0: 0.3, y1: 0.7 });
  check(avatar.rows > 10, "the Who's playing panel shows player 1's avatar");
  await hold(cdp, avatar.x, avatar.y, 2000);
  await sleep(500);
  const joined = await screenshot(page, 'web-joined.png');
  const start = findWideBand(joined, kPlayGreen, kPhone.width * 0.4);
  check(start.rows > 10, 'holding player 1 shows the Play button of the match');
  await page.touchscreen.tap(start.x, start.y);
  await sleep(3000);  // the fade into the match
  const match = await screenshot(page, 'web-match.png');
  const dark = findColour(match, [0, 0, 0], 40);
  check(dark.share < 0.2, `the fade ends on the match, not on black (${(dark.share * 100).toFixed(0)}% dark)`);

  for (let i = 0; i < 3; ++i) {
    await swipeUp(cdp, kPhone.width / 2, kPhone.height * 0.6);
    await sleep(450);
  }
  await sleep(600);
  await screenshot(page, 'web-three-hops.png');
  // Standing still, the lava catches the character: the match ends on its own.
  const over = await waitForLine(seen, /Match over in Gameplay-Single/, 60000);
  check(over !== null && / 3$/.test(over), `three swipes hop three times and the score is 3 (${over})`);
  check(seen.errors.length === 0, `no console error on the first visit${seen.errors.length ? ': ' + seen.errors.slice(0, 5).join(' | ') : ''}`);
  console.log(`measure: page ready after ${times.ready} ms, first menu frame ${times.firstFrame} ms after loading began`);

  // ---- a reload keeps the best score; the match pauses while the page is hidden and stays
  // paused when it shows again; resumed, it ends on the game-over screen
  await sleep(1000);
  const seenAgain = watch(page);
  await startGame(page, '?seed=3&scene=Gameplay-Single');
  const best = await page.evaluate((file) => {
    try { return Number(atob(Module.FS.readFile(file, { encoding: 'utf8' }))); } catch (e) { return null; }
  }, saveFileOf('Best Score'));
  check(best === 3, `a reload keeps the best score (${best})`);

  await sleep(1500);  // the fade into the match
  const playing = await screenshot(page);
  await setHidden(page, true);
  const paused = await waitForLine(seenAgain, /^Paused: /, 5000);
  await sleep(300);
  await setHidden(page, false);
  await sleep(1500);  // shown again, the match waits for the player
  const pausedShown = await screenshot(page, 'web-paused.png');
  const card = findColour(pausedShown, kPauseCard, 20);
  check(paused !== null && card.share > 0.2 && findColour(playing, kPauseCard, 20).share < 0.05 &&
    !seenAgain.lines.some((l) => /Match over/.test(l)),
    `a hidden page pauses the match, still paused once shown (${paused}; the panel ${(card.share * 100).toFixed(0)}% of the screen)`);
  await page.keyboard.press('Escape');  // the pause panel's Resume

  const overAgain = await waitForLine(seenAgain, /Match over in Gameplay-Single/, 60000);
  await sleep(2000);
  const gameOver = await screenshot(page, 'web-game-over.png');
  const buttons = findWideBand(gameOver, kButtonYellow, kPhone.width * 0.15);
  check(overAgain !== null && buttons.rows > 20, `the game-over screen shows (${overAgain}; its buttons ${buttons.rows} rows)`);
  check(seenAgain.errors.length === 0, `no console error after the reload${seenAgain.errors.length ? ': ' + seenAgain.errors.slice(0, 5).join(' | ') : ''}`);
  await page.close();

  // ---- a tab closed in the middle of writes leaves every kept file whole
  const writer = await context.newPage();
  await writer.goto(url);
  await writer.waitForSelector('body[data-state=ready]', { timeout: 120000 });
  await writer.evaluate(() => {
    // As the game's writer does: a whole temporary file, renamed into place, then kept.
    const FS = Module.FS;
    try { FS.mkdir('/lanehop/data'); } catch (e) {}
    let n = 0;
    setInterval(() => {
      ++n;
      const body = `${n}:${'x'.repeat(20000 + (n % 7) * 5000)}:${n}`;
      FS.writeFile('/lanehop/data/probe.txt.tmp', body);
      FS.rename('/lanehop/data/probe.txt.tmp', '/lanehop/data/probe.txt');
      Module.lanehopKeepFiles();
    }, 2);
  });
  await sleep(700);
  await writer.close({ runBeforeUnload: false });
  const reader = await context.newPage();
  await reader.goto(url);
  await reader.waitForSelector('body[data-state=ready]', { timeout: 120000 });
  const probe = await reader.evaluate(() => {
    try { return Module.FS.readFile('/lanehop/data/probe.txt', { encoding: 'utf8' }); } catch (e) { return null; }
  });
  const whole = probe !== null && /^(\d+):x+:(\d+)$/.test(probe) && probe.split(':')[0] === probe.split(':')[2];
  check(whole, `a tab closed in the middle of writes leaves the file whole (${probe ? 'version ' + probe.split(':')[0] : 'no file'})`);
  await reader.close();
} catch (e) {
  check(false, `the page test ran to its end (${e.message})`);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
