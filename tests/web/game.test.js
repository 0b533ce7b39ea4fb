// The browser build played as a phone: headless chromium, about 390 × 844 points at 3×, touch
// and an Android user agent, the site served from 127.0.0.1. Run with `make web-browser-test`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { phoneSession, phone, site, waitForScene, colours, tapText } from './phone.js';

const shots = path.resolve(site, '..', 'tests');
fs.mkdirSync(shots, { recursive: true });
const session = phoneSession();

test('cold start reaches the title, and New game the room', async () => {
  const page = await session.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const started = Date.now();
  await page.goto(session.server.url);
  await page.waitForFunction(() => globalThis.vorn?.state.frames > 0, null, { timeout: 15000 });
  const firstFrame = Date.now() - started;
  await waitForScene(page, 'vorntitle');
  // The title fades in: wait until its buttons are drawn.
  await page.waitForFunction(() => vorn.texts().some((t) => t.text === 'New game'), null, { timeout: 5000 });
  const titled = Date.now() - started;
  await page.waitForTimeout(1000);
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  assert.deepEqual(size, [1170, 2080], 'the canvas has the phone\'s real pixels, 9:16 in 390 × 844 at 3×');
  await page.screenshot({ path: path.join(shots, 'web-title.png') });
  assert.ok(await colours(page) > 8, 'the title is drawn');

  await tapText(page, 'New game');
  await waitForScene(page, 'vornroom1');
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, 'web-room.png') });
  assert.ok(await colours(page) > 8, 'the room is drawn');

  // The room under its story window is still but for a lamp blinking once a second: its frames
  // run, and few of them draw. A tap that closes the window, or a new canvas size, draws again.
  const counts = () => page.evaluate(() => ({ frames: vorn.state.frames, draws: vorn.state.draws }));
  const still = await counts();
  await page.waitForTimeout(1000);
  const later = await counts();
  assert.ok(later.frames - still.frames >= 20, `frames run on a still screen: ${JSON.stringify([still, later])}`);
  assert.ok(later.draws - still.draws <= (later.frames - still.frames) / 4, `a still screen is not drawn again: ${JSON.stringify([still, later])}`);
  await tapText(page, 'OK');
  await page.waitForFunction((d) => vorn.state.draws > d, later.draws, { timeout: 2000 });
  const beforeResize = (await counts()).draws;
  await page.setViewportSize({ width: 360, height: 800 });
  await page.waitForFunction((d) => vorn.state.draws > d, beforeResize, { timeout: 2000 });
  assert.ok(await colours(page) > 8, 'the room is drawn at the new size');
  assert.deepEqual(errors, []);
  console.log(`first frame ${firstFrame} ms, title drawn ${titled} ms after navigation`);
  await page.close();
});

// The title's buttons in each language the fonts were subset for, drawn with the faces' web fonts.
test('the title is drawn in Japanese, Korean and Traditional Chinese with their fonts', async () => {
  for (const [locale, newGame] of [['ja-JP', 'はじめから'], ['ko-KR', '새 게임'], ['zh-TW', '新遊戲']]) {
    const { browser: b, context: c } = await phone(locale);
    try {
      const page = await c.newPage();
      await page.goto(session.server.url);
      await waitForScene(page, 'vorntitle');
      await page.waitForFunction((t) => vorn.texts().some((l) => l.text === t), newGame, { timeout: 8000 });
      await page.waitForTimeout(1000);
      const fonts = await page.evaluate(() => [...document.fonts].map((f) => `${f.family} ${f.status}`));
      assert.equal(fonts.length, 2, `${locale}: the language's two faces`);
      for (const f of fonts) assert.match(f, / loaded$/, `${locale}: ${f}`);
      await page.screenshot({ path: path.join(shots, `web-title-${locale}.png`) });
      assert.ok(await colours(page) > 8, `${locale}: the title is drawn`);
    } finally {
      await b.close();
    }
  }
});

test('the tap-only walkthroughs pass in the browser as they do headless', async () => {
  const page = await session.context.newPage();
  await page.goto(session.server.url);
  await page.waitForFunction(() => globalThis.vorn?.state.frames > 0, null, { timeout: 15000 });
  for (const name of ['ending1', 'ending2']) {
    const lines = fs.readFileSync(new URL(`../content/${name}.play`, import.meta.url), 'utf8');
    const report = await page.evaluate((l) => vorn.runScript(l), lines);
    const last = report.trim().split('\n').pop();
    assert.match(last, /^[1-9]\d* passed, 0 failed$/, `${name}: ${report}`);
  }
  await page.close();
});

test('the back action opens the quit dialog, and Quit shows that the game has ended', async () => {
  const page = await session.context.newPage();
  await page.goto(session.server.url);
  await waitForScene(page, 'vorntitle');
  await page.waitForFunction(() => vorn.texts().some((t) => t.text === 'New game'), null, { timeout: 5000 });
  await page.goBack();
  await page.waitForFunction(() => vorn.texts().some((t) => t.text === 'Quit the game?'), null, { timeout: 5000 });
  await tapText(page, 'Quit');
  await page.waitForFunction(() => !document.getElementById('ended').hidden, null, { timeout: 5000 });
  await page.click('#again');
  await waitForScene(page, 'startup');
  await page.close();
});
