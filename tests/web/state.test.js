// The game's state across the page's life: a save survives a reload, and the page going to the
// background and back brings the resume advert, as on a phone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { phoneSession, site, waitForScene, waitForText, tapText, openRoom, colours } from './phone.js';

const shots = path.resolve(site, '..', 'tests');
fs.mkdirSync(shots, { recursive: true });
const session = phoneSession();

// A finger on the middle of a scene object's box.
async function tapObject(page, objectPath) {
  const o = await page.evaluate((p) => vorn.object(p), objectPath);
  assert.ok(o.active && o.w > 0, `${objectPath} is on screen: ${JSON.stringify(o)}`);
  await page.touchscreen.tap(o.x + o.w / 2, o.y + o.h / 2);
}

const active = (page, objectPath) => page.evaluate((p) => vorn.object(p).active === true, objectPath);

// The first walkthrough's taps and waits from the room up to the first item picked up and its
// close-up closed, played with real taps on the page.
async function playToFirstItem(page) {
  const lines = fs.readFileSync(new URL('../content/ending1.play', import.meta.url), 'utf8').split('\n');
  const from = lines.indexOf('tap Canvas/Howto/Panel/OK') + 1, to = lines.indexOf('tap Canvas/PanelItems/ITEM1_3/Close');
  assert.ok(from > 0 && to > from, 'the walkthrough reaches its first item');
  for (const line of lines.slice(from, to + 1)) {
    const [command, arg] = line.split(' ');
    if (command === 'tap') { await tapObject(page, arg); await page.waitForTimeout(200); }
    if (command === 'wait') await page.waitForTimeout(Number(arg) * 1000 + 200);
  }
}

test('Save, a reload and Continue give back the item held', async () => {
  const page = await openRoom(session.context, session.server.url);
  const item = 'Canvas/Bar/Slot1/Item1';
  assert.equal(await active(page, item), false);
  await playToFirstItem(page);
  assert.equal(await active(page, item), true, 'the cog is in the bar');
  await tapText(page, 'Menu');
  await waitForText(page, 'Save');
  await page.waitForTimeout(600);
  await tapText(page, 'Save');
  await page.waitForTimeout(1000);

  await page.reload();
  await waitForScene(page, 'vorntitle');
  await waitForText(page, 'Continue');
  await page.waitForTimeout(800);
  await tapText(page, 'Continue');
  await waitForScene(page, 'vornroom1');
  await page.waitForTimeout(1500);
  assert.equal(await active(page, item), true, 'the cog is still held');
  await page.screenshot({ path: path.join(shots, 'web-continued.png') });
  assert.ok(await colours(page) > 8, 'the room is drawn');
  await page.close();
});

test('hiding and showing the page brings the resume advert', async () => {
  const page = await openRoom(session.context, session.server.url);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  assert.equal(await active(page, 'HouseAdvert'), false);
  await setHidden(true);
  const frames = await page.evaluate(() => vorn.state.frames);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => vorn.state.frames), frames, 'no frames while hidden');
  await setHidden(false);
  await page.waitForFunction(() => vorn.object('HouseAdvert').active === true, null, { timeout: 5000 });
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, 'web-resume-advert.png') });
  assert.ok(await colours(page) > 4, 'the advert is drawn');
  await tapObject(page, 'HouseAdvert/Close');
  await page.waitForFunction(() => vorn.object('HouseAdvert').active !== true, null, { timeout: 5000 });
  await page.close();
});
