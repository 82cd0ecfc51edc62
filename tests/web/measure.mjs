// Figures of the browser version, measured in headless Chromium beside the
// native release build in the same run (a measurement, not a test):
//   - a seeded two-player bot match run headless in the page and natively:
//     milliseconds per frame and the ratio, and whether both end on the same
//     state hash;
//   - a replay recorded natively, played in the page, and one recorded in the
//     page, played natively: the same hash either way?
//   node tests/web/measure.mjs NATIVE_LANEHOP [SITE_FOLDER] [SECONDS]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'web/package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(join(root, 'web/serve.mjs'));

const native = resolve(process.argv[2] || join(root, 'build/release/app/lanehop'));
const site = resolve(process.argv[3] || join(root, 'build/web/site'));
const seconds = Number(process.argv[4] || 30);
const work = mkdtempSync(join(tmpdir(), 'lanehop-measure-'));
const frames = Math.round(seconds * 60);

function runNative(args) {
  const began = process.hrtime.bigint();
  const output = execFileSync(native, ['--headless', '--print-hash', ...args], {
    env: { ...process.env, LANEHOP_DATA_DIR: join(work, 'data-' + Math.random()), XDG_STATE_HOME: join(work, 'state') },
    encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
  });
  const ms = Number(process.hrtime.bigint() - began) / 1e6;
  return { ms, hash: (output.match(/state hash (\w+)/) || [])[1] };
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// A headless run inside the page: its main returns when the run is over.
async function runPage(query, files = {}) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url + query);
  await page.waitForSelector('body[data-state=ready]', { timeout: 120000 });
  await page.evaluate((files) => {
    for (const [path, bytes] of Object.entries(files)) Module.FS.writeFile(path, new Uint8Array(bytes));
  }, Object.fromEntries(Object.entries(files).map(([k, v]) => [k, [...v]])));
  await page.tap('#start').catch(() => page.click('#start'));
  await page.waitForFunction(() => document.body.dataset.state === 'finished', null, { timeout: 600000 });
  const result = await page.evaluate(() => ({ ms: Module.mainMs }));
  const recorded = {};
  for (const path of Object.keys(files).length ? [] : ['/tmp/page.replay']) {
    recorded[path] = await page.evaluate((p) => {
      try { return [...Module.FS.readFile(p)]; } catch (e) { return null; }
    }, path);
  }
  await page.close();
  return { ...result, hash: (lines.join('\n').match(/state hash (\w+)/) || [])[1], recorded };
}

const match = ['--scene', 'Gameplay-Multi', '--bot', '--seed', '4', '--seconds', String(seconds)];
const nativeRun = runNative(match);
const pageRun = await runPage(`?headless&print-hash&bot&scene=Gameplay-Multi&seed=4&seconds=${seconds}&record=/tmp/page.replay`);
console.log(`two-player bot match, ${seconds} s (${frames} frames): native release ${(nativeRun.ms / frames).toFixed(3)} ms a frame, ` +
  `page ${(pageRun.ms / frames).toFixed(3)} ms a frame: ${(pageRun.ms / nativeRun.ms).toFixed(2)}x`);
console.log(`  state hash native ${nativeRun.hash}, page ${pageRun.hash}: ${nativeRun.hash === pageRun.hash ? 'the same' : 'DIFFERENT'}`);

// A replay both ways.
const nativeReplay = join(work, 'native.replay');
const recordedNatively = runNative(['--scene', 'Gameplay-Single', '--seed', '7', '--seconds', '12', '--press', 'W@0.5',
  '--press', 'W@0.9', '--press', 'A@1.3', '--press', 'W@1.7', '--record', nativeReplay]);
const playedInPage = await runPage('?headless&print-hash&replay=/tmp/native.replay', { '/tmp/native.replay': readFileSync(nativeReplay) });
console.log(`replay recorded natively (${recordedNatively.hash}), played in the page (${playedInPage.hash}): ` +
  (recordedNatively.hash === playedInPage.hash ? 'the same' : 'DIFFERENT'));
const pageReplay = pageRun.recorded['/tmp/page.replay'];
if (pageReplay) {
  writeFileSync(join(work, 'page.replay'), Buffer.from(pageReplay));
  const playedNatively = runNative(['--replay', join(work, 'page.replay')]);
  console.log(`replay recorded in the page (${pageRun.hash}), played natively (${playedNatively.hash}): ` +
    (pageRun.hash === playedNatively.hash ? 'the same' : 'DIFFERENT'));
}
await browser.close();
server.close();
