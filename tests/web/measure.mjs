// Figures of the browser version, measured in headless Chromium beside the
// native release build in the same run (a measurement, not a test):
//   - a seeded two-player bot match run headless in the page and natively:
//     milliseconds per steady frame and the ratio, and whether both end on
//     the same state hash;
//   - a replay recorded natively, played in the page, and one recorded in the
//     page, played natively: the same hash either way?
//   node tests/web/measure.mjs NATIVE_LANEHOP [SITE_FOLDER] [SECONDS]
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { asArgs, asQuery, nativeRunner, openPage, root } from './runs.mjs';

const native = nativeRunner(resolve(process.argv[2] || join(root, 'build/release/app/lanehop')));
const site = resolve(process.argv[3] || join(root, 'build/web/site'));
const seconds = Number(process.argv[4] || 150);
const work = resolve(site, '..');
const frames = Math.round(seconds * 60);
const sameOrNot = (a, b) => (a && a === b ? 'the same' : 'DIFFERENT');

const page = await openPage(site);
// The steady frame: the difference between a run of `seconds` and one four times as long, each the
// fastest of three, so that loading and building the scene drop out.
async function fastest(times) {
  let best = null;
  for (let i = 0; i < 3; ++i) {
    const r = await times();
    if (!best || r.ms < best.ms) best = r;
  }
  return best;
}
const match = (s) => ({ scene: 'Gameplay-Multi', bot: true, seed: 4, seconds: s });
const nativeShort = await fastest(async () => native(asArgs(match(seconds))));
const nativeLong = await fastest(async () => native(asArgs(match(4 * seconds))));
const pageShort = await fastest(() => page.run(asQuery(match(seconds))));
const pageLong = await fastest(() => page.run(asQuery(match(4 * seconds))));
const nativeFrame = (nativeLong.ms - nativeShort.ms) / (3 * frames);
const pageFrame = (pageLong.ms - pageShort.ms) / (3 * frames);
console.log(`two-player bot match, steady frame (${4 * seconds} s less ${seconds} s): native release ${nativeFrame.toFixed(3)} ms, ` +
  `page ${pageFrame.toFixed(3)} ms: ${(pageFrame / nativeFrame).toFixed(2)}x`);
console.log(`  state hash after ${4 * seconds} s native ${nativeLong.hash}, page ${pageLong.hash}: ${sameOrNot(nativeLong.hash, pageLong.hash)}`);

// A replay both ways.
const single = { scene: 'Gameplay-Single', seed: 7, seconds: 12, press: ['W@0.5', 'W@0.9', 'A@1.3', 'W@1.7'] };
const nativeReplay = join(work, 'native.replay');
const recordedNatively = native([...asArgs(single), '--record', nativeReplay]);
const playedInPage = await page.run('?headless&print-hash&replay=/tmp/native.replay', { '/tmp/native.replay': readFileSync(nativeReplay) });
console.log(`replay recorded natively (${recordedNatively.hash}), played in the page (${playedInPage.hash}): ` +
  sameOrNot(recordedNatively.hash, playedInPage.hash));
const inPage = await page.run(asQuery({ ...single, record: '/tmp/page.replay' }), {}, ['/tmp/page.replay']);
const pageReplay = inPage.kept['/tmp/page.replay'];
if (pageReplay) {
  writeFileSync(join(work, 'page.replay'), pageReplay);
  let playedNatively = { hash: null };
  try {
    playedNatively = native(['--replay', join(work, 'page.replay')]);
  } catch (e) {
    playedNatively.hash = ((e.stdout || '').match(/state hash (\w+)/) || [])[1] || null;  // a replay that ends elsewhere fails
  }
  console.log(`replay recorded in the page (${inPage.hash}), played natively (${playedNatively.hash}): ` +
    sameOrNot(inPage.hash, playedNatively.hash));
}
await page.close();
