// The browser test: headless Chromium opens the served web version and plays it with
// touch events as a phone would: splash, menu, area, gun, level, Start, ducks shot with
// the on-screen fire button (the page's "hunt aim" hook turns the view to a duck), the
// win; then a reload, which must find the coins and the unlocked level kept.
// Usage: node fenlow-web-test.mjs URL OUTDIR [--bench]
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import puppeteer from 'puppeteer-core';

const [url, outDir] = process.argv.slice(2);
const bench = process.argv.includes('--bench');
if (!url || !outDir) {
  console.error('usage: node fenlow-web-test.mjs URL OUTDIR [--bench]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const browserLog = [];
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fenlow-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  // FENLOW_WEB_GL=mesa draws with Mesa's llvmpipe (the desktop build's software renderer,
  // for the frame-rate comparison); the default is Chromium's own SwiftShader.
  args: ['--headless=new', '--use-gl=angle', process.env.FENLOW_WEB_GL === 'mesa' ? '--use-angle=gl-egl' : '--use-angle=swiftshader',
         '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox', '--autoplay-policy=no-user-gesture-required',
         '--window-size=1280,720'],
});

try {
  const page = await browser.newPage();
  page.on('console', (m) => browserLog.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => browserLog.push(`[pageerror] ${e.message}`));
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });

  const report = () => page.evaluate(() => {
    try { return window.fenlow.report(); } catch (e) { return null; }
  });
  const run = (line) => page.evaluate((l) => window.fenlow.run(l), line);
  async function waitFor(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const aborted = await page.evaluate(() => window.fenlowAborted || null);
      if (aborted) throw new Error(`the game stopped while waiting for ${what}: ${aborted}`);
      const r = await report();
      if (r && test(r)) return r;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last report: ${JSON.stringify(r && { scene: r.scene, game: r.game })}`);
      await sleep(100);
    }
  }
  // Taps (a touch down and up) the centre of a shown UI element, found by its object path.
  async function tap(objectPath) {
    const where = await run(`where ${objectPath}`);
    if (!where.ok) throw new Error(`cannot tap ${objectPath}: ${where.output}`);
    const [x, y] = where.output.split(' ').map(Number);
    const css = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { sx: c.clientWidth / c.width, sy: c.clientHeight / c.height, h: c.height };
    });
    await press(x * css.sx, (css.h - y) * css.sy);
    await sleep(250);
  }
  // A finger held until the game has drawn a few frames, as a real tap lasts: the game reads
  // an on-screen button as pressed from its second frame down, and a software renderer on a
  // busy machine can draw fewer frames than a quick tap lasts.
  async function press(x, y) {
    const framesAt = async () => ((await report()) || {}).frames || 0;
    const from = await framesAt();
    await page.touchscreen.touchStart(x, y);
    const until = Date.now() + 3000;
    while (Date.now() < until && (await framesAt()) < from + 3) await sleep(20);
    await page.touchscreen.touchEnd();
  }
  // Each screenshot at the test's 16:9 (1280x720) and at a 20:9 phone held sideways
  // (800x360 CSS pixels at three device pixels each); the canvas follows the page, so the
  // second waits until the game has drawn a few frames at the new size, and the first size
  // comes back the same way.
  const view16x9 = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
  const view20x9 = { width: 800, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  async function resizeTo(view) {
    await page.setViewport(view);
    const want = [view.width * view.deviceScaleFactor, view.height * view.deviceScaleFactor];
    const until = Date.now() + 15000;
    let from = null;
    while (Date.now() < until) {
      const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      const frames = ((await report()) || {}).frames || 0;
      if (size[0] === want[0] && size[1] === want[1]) {
        if (from === null) from = frames;
        else if (frames >= from + 3) return true;
      }
      await sleep(50);
    }
    console.log(`     the canvas did not follow the page to ${want[0]}x${want[1]}`);
    return false;
  }
  // atPhone: checks made while the page is the phone's.
  const shot = async (name, atPhone) => {
    for (const [view, suffix] of [[view16x9, '16x9'], [view20x9, '20x9']]) {
      if (view !== view16x9) await resizeTo(view);
      const file = path.join(outDir, `${name}-${suffix}.png`);
      await page.screenshot({ path: file });
      console.log(`     screenshot ${file}`);
      if (view === view20x9 && atPhone) await atPhone();
    }
    await resizeTo(view16x9);
  };
  // On a phone one CSS pixel is one density-independent pixel, the unit of the touch layout:
  // the fire button's centre sits 96 dp from the right and 128 dp up (TouchControls.json),
  // a thumb's size however many device pixels the screen has.
  async function checkFireOnPhone() {
    const where = await run('where /TouchControls/Fire');
    const css = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.clientWidth, h: c.clientHeight, sx: c.clientWidth / c.width, sy: c.clientHeight / c.height };
    });
    const [x, y] = where.ok ? where.output.split(' ').map(Number) : [NaN, NaN];
    const fromRight = css.w - x * css.sx, up = y * css.sy;
    check(Math.abs(fromRight - 96) < 2 && Math.abs(up - 128) < 2,
          `on a 20:9 phone the fire button is laid out in CSS pixels (${fromRight.toFixed(1)} from the right, ${up.toFixed(1)} up; 96 and 128 wanted)`);
  }

  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return 'no WebGL2';
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
  });
  console.log(`     WebGL2 renderer: ${renderer}`);
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  let r = await waitFor('the splash', (x) => x.scene === 'splash' || x.scene === 'MainManue', 120);
  check(true, `the game runs in the browser (first scene: ${r.scene})`);
  r = await waitFor('the menu', (x) => x.scene === 'MainManue' && x.game && x.game.panels && x.game.panels.mainManue, 60);
  const loadSeconds = (Date.now() - started) / 1000;
  check(true, `the splash gave way to the menu after ${loadSeconds.toFixed(1)} s`);
  // What the first load brought over the wire: page, script, wasm and content, as sent.
  const loaded = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    let bytes = nav ? nav.encodedBodySize : 0;
    const files = {};
    for (const e of performance.getEntriesByType('resource')) {
      bytes += e.encodedBodySize;
      files[e.name.split('/').pop()] = e.encodedBodySize;
    }
    return { bytes, files };
  });
  check(loaded.bytes > 0 && loaded.bytes < 8 * 1024 * 1024,
        `the first load is ${(loaded.bytes / 1048576).toFixed(2)} MiB compressed, under 8 MiB (${JSON.stringify(loaded.files)})`);
  // The level buttons show the stored unlocks from the menu's start on; in its first frames
  // they still have the template's state (open, with the lock drawn over it).
  r = await waitFor('the menu\'s stored unlocks', (x) => x.game && x.game.levelButtons && x.game.levelButtons[1] &&
                    x.game.levelButtons[1].interactable === !x.game.levelButtons[1].lockShown, 20);
  const coinsBefore = r.game.coinText;
  const level2Before = r.game.levelButtons && r.game.levelButtons[1] ? r.game.levelButtons[1].interactable : null;
  await sleep(500);
  await shot('menu');

  // The interstitial Start or the hunt may open with is closed with a tap on its X, as a player would.
  async function closeAd() {
    const close = await run('where "/Ad Overlay/Ad/Close"');
    if (!close.ok) return false;
    await tap('"/Ad Overlay/Ad/Close"');
    await sleep(300);
    if ((await report()).ads.showing) throw new Error('a tap on the X of the interstitial did not close it');
    return true;
  }
  await tap('/Canvas/mainManue/Play');
  r = await waitFor('the area choice', (x) => x.game && x.game.panels.duckSelection, 10);
  await tap('/Canvas/duckSelection/Area1');
  r = await waitFor('the gun choice', (x) => x.game && x.game.panels.gunSelection, 10);
  await tap('/Canvas/gunSelection/Gun2');
  r = await waitFor('the level choice', (x) => x.game && x.game.panels.LevelSelection, 10);
  await tap('/Canvas/LevelSelection/Grid/Level1');
  r = await waitFor('the start panel', (x) => x.game && x.game.panels.startGameBg, 10);
  await tap('/Canvas/startGameBg/Start');
  // An interstitial may come between Start and the hunt; it holds the game until closed.
  const huntDeadline = Date.now() + 60000;
  let adsClosed = 0;
  for (;;) {
    r = await report();
    if (r && r.scene === 'fenlow' && r.game && r.game.state === 'PLAYING') break;
    if (Date.now() > huntDeadline) throw new Error(`timed out waiting for the hunt; last report: ${JSON.stringify(r && r.game && r.game.panels)}`);
    if (await closeAd()) adsClosed++;
    await sleep(200);
  }
  if (adsClosed) console.log(`     closed ${adsClosed} interstitial(s) before the hunt with a tap on the X`);
  // The menu stores the slot before the gun wanted: 0 for the second gun.
  check(r.game.area === 0 && r.game.level === 0 && r.game.gun === 0,
        `taps chose area 1, gun 2, level 1 (stored area ${r.game.area}, level ${r.game.level}, gun ${r.game.gun})`);
  const target = r.game.target;

  const killRefused = await run('hunt kill 1');
  check(!killRefused.ok, `hunt kill is refused in the browser (${killRefused.output})`);

  const adDeadline = Date.now() + 8000;
  let adClosed = false;
  while (Date.now() < adDeadline && !adClosed) {
    adClosed = await closeAd();
    if (!adClosed) await sleep(250);
  }
  if (adClosed) console.log('     closed the interstitial ad with a tap on its X');
  // The menu was tapped through with a finger: the on-screen controls show from the hunt's
  // start, before it is touched.
  const fire = '/TouchControls/Fire';
  const fireShown = await run(`where ${fire}`);
  check(fireShown.ok, `the touch controls show from the hunt's start after a menu tapped through (${fireShown.output})`);
  // A tap on the look area, as a player's first would be; then the fire button.
  await press(900, 300);
  await sleep(300);
  let fps = null;
  if (bench) {
    // The hunt's frames per second of wall time, the view still, 1280x720.
    await sleep(1000);
    const f0 = (await report()).frames, t0 = Date.now();
    await sleep(8000);
    fps = ((await report()).frames - f0) / ((Date.now() - t0) / 1000);
  }
  let shots = 0;
  // The level's own clock ends the hunt (a loss when it runs out); on a busy machine the
  // software renderer runs game time slower than the wall clock, so the wall bound here only
  // guards against a hang.
  const deadline = Date.now() + 300000;
  while (Date.now() < deadline) {
    r = await report();
    if (r.game.state !== 'PLAYING') break;
    if (await closeAd()) continue;
    await run('hunt aim');
    await tap(fire);
    shots++;
    if (shots === 2) await shot('hunt-touch', checkFireOnPhone);
  }
  r = await waitFor('the win', (x) => x.game && x.game.state === 'WIN', 10);
  check(r.game.kills >= target, `the ducks were shot with the touch fire button (${r.game.kills} / ${target} in ${shots} shots)`);
  const coinsWon = r.game.coinsStored;
  r = await waitFor('the win panel', (x) => x.game.panels.gameWin, 10);
  await sleep(500);
  await shot('win');

  // Closed right after the win: what was acknowledged must come back.
  await page.waitForFunction(() => !window.fenlow.flushPending(), { timeout: 10000 });
  await page.reload({ waitUntil: 'load' });
  r = await waitFor('the menu after the reload', (x) => x.scene === 'MainManue' && x.game && x.game.panels && x.game.panels.mainManue, 120);
  // The menu fills in its coin text and level buttons over its first frames.
  try {
    r = await waitFor('the stored coins in the menu', (x) => x.scene === 'MainManue' && x.game && Number(x.game.coinText) === coinsWon &&
                      x.game.levelButtons[1].interactable === true, 10);
  } catch (e) {
    r = (await report()) || r;
  }
  const keptCoins = Number(r.game.coinText) === coinsWon && coinsWon > Number(coinsBefore || 0);
  if (!keptCoins) console.log(`     stored settings after the reload: ${JSON.stringify(r.settings || (await run('prefs list')).output)}`);
  check(keptCoins,
        `the coins were kept across the reload (${coinsBefore} before, ${r.game.coinText} after)`);
  const level2After = r.game.levelButtons && r.game.levelButtons[1] ? r.game.levelButtons[1].interactable : null;
  const level2Kept = level2Before === false && level2After === true;
  if (!level2Kept) console.log(`     stored settings after the reload: ${JSON.stringify((await run('prefs list')).output)}`);
  check(level2Kept, `level 2 stays unlocked after the reload (before: ${level2Before}, after: ${level2After})`);
  console.log(`load to the first menu frame: ${loadSeconds.toFixed(1)} s`);
  if (fps !== null) console.log(`hunt frames per second in the browser: ${fps.toFixed(1)}`);
  fs.writeFileSync(path.join(outDir, 'result.json'), JSON.stringify({ loadSeconds, fps, renderer, firstLoadBytes: loaded.bytes }, null, 2));
} catch (e) {
  check(false, e.message);
} finally {
  fs.writeFileSync(path.join(outDir, 'browser.log'), browserLog.join('\n') + '\n');
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failures) {
  console.log(`${failures} check(s) failed; the browser's console is in ${path.join(outDir, 'browser.log')}`);
  const tail = browserLog.slice(-25);
  if (tail.length) console.log(tail.join('\n'));
}
process.exit(failures ? 1 : 0);
