// Replays in the page: one recorded by the native game plays there whole, and
// one recorded in the page plays back there to its recorded state hash (the
// page logs the hash, as --print-hash prints it natively). Whether the two
// builds also reach the same hash is measured, not asserted: their C
// libraries' float sines differ in the last bit (tests/web/measure.mjs).
//   node tests/web/replay_test.mjs NATIVE_LANEHOP [SITE_FOLDER]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { asArgs, asQuery, nativeRunner, openPage, root } from './runs.mjs';

const native = nativeRunner(resolve(process.argv[2] || join(root, 'build/debug/app/lanehop')));
const site = resolve(process.argv[3] || join(root, 'build/web/site'));
const work = resolve(site, '..');

let failed = 0;
function check(ok, what) {
  if (!ok) ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

const page = await openPage(site);
try {
  // One player hopping by scripted presses.
  const presses = ['W@0.5', 'W@0.9', 'A@1.3', 'W@1.7', 'D@2.2', 'W@2.6'];
  const run = { scene: 'Gameplay-Single', seed: 7, seconds: 10, press: presses };

  const nativeReplay = join(work, 'native.replay');
  native([...asArgs(run), '--record', nativeReplay]);
  const played = await page.run('?headless&print-hash&replay=/tmp/native.replay',
    { '/tmp/native.replay': readFileSync(nativeReplay) });
  check(played.hash !== null && played.lines.some((l) => l === 'Finished after 600 frames (10.00 s of game time)'),
    `a replay recorded natively plays whole in the page, which logs its hash (${played.hash})`);

  const recorded = await page.run(asQuery({ ...run, record: '/tmp/page.replay' }), {}, ['/tmp/page.replay']);
  const replay = recorded.kept['/tmp/page.replay'];
  const again = replay && (await page.run('?headless&print-hash&replay=/tmp/page.replay', { '/tmp/page.replay': replay }));
  check(again && recorded.hash !== null && again.hash === recorded.hash && played.hash === recorded.hash,
    `a replay recorded in the page plays there to its hash, as the native recording of the same run does (${recorded.hash}, ${again && again.hash})`);
} catch (e) {
  check(false, `the replay test ran to its end (${e.message})`);
} finally {
  await page.close();
}
process.exit(failed ? 1 : 0);
