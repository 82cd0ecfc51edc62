// Seeded headless runs of lanehop, natively and inside the page in headless
// Chromium, each ending on its state hash (the game's --print-hash line, which
// the page logs to its console). Shared by the replay test and the measures.
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'web/package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(join(root, 'web/serve.mjs'));

const hashOf = (text) => (text.match(/state hash (\w+)/) || [])[1] || null;

// One run's options ({scene: 'Gameplay-Single', seed: 7, bot: true, press: [...]}) as
// the game's arguments, and as the page's query, which hands them on to the game.
export function asArgs(run) {
  return Object.entries(run).flatMap(([k, v]) => (v === true ? ['--' + k] : [v].flat().flatMap((x) => ['--' + k, String(x)])));
}
export function asQuery(run) {
  const parts = Object.entries(run).flatMap(([k, v]) => (v === true ? [k] : [v].flat().map((x) => `${k}=${encodeURIComponent(x)}`)));
  return '?headless&print-hash&' + parts.join('&');
}

// A native lanehop with data and state folders of its own for every run.
export function nativeRunner(binary) {
  const work = mkdtempSync(join(tmpdir(), 'lanehop-runs-'));
  let runs = 0;
  return (args) => {
    const began = process.hrtime.bigint();
    const output = execFileSync(binary, ['--headless', '--print-hash', ...args], {
      env: { ...process.env, LANEHOP_DATA_DIR: join(work, `data-${++runs}`), XDG_STATE_HOME: join(work, 'state') },
      encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
    });
    return { ms: Number(process.hrtime.bigint() - began) / 1e6, hash: hashOf(output) };
  };
}

// The page of `site` served on 127.0.0.1; run(query, files, keep) plays one headless run:
// `files` (path -> bytes) are written into the page's file system first, `keep` (paths) read back after.
export async function openPage(site) {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  async function run(query, files = {}, keep = []) {
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(url + query);
    await page.waitForSelector('body[data-state=ready]', { timeout: 120000 });
    await page.evaluate((files) => {
      for (const [path, bytes] of Object.entries(files)) Module.FS.writeFile(path, new Uint8Array(bytes));
    }, Object.fromEntries(Object.entries(files).map(([k, v]) => [k, [...v]])));
    await page.click('#start');
    await page.waitForFunction(() => document.body.dataset.state === 'finished', null, { timeout: 600000 });
    const ms = await page.evaluate(() => Module.mainMs);
    const kept = {};
    for (const path of keep) {
      const bytes = await page.evaluate((p) => {
        try { return [...Module.FS.readFile(p)]; } catch (e) { return null; }
      }, path);
      kept[path] = bytes && Buffer.from(bytes);
    }
    await page.close();
    return { ms, hash: hashOf(lines.join('\n')), lines, kept };
  }
  async function close() {
    await browser.close();
    server.close();
  }
  return { run, close };
}
