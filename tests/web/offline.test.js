// Installable and offline: the manifest and icons, and the service worker's copy of the site that
// starts the game again with the network switched off.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { phoneSession, waitForScene, waitForText } from './phone.js';

const session = phoneSession();

test('the manifest names the game, its icons and a standalone portrait display', async () => {
  const page = await session.context.newPage();
  await page.goto(session.server.url);
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    const m = await (await fetch(href)).json();
    const icons = await Promise.all(m.icons.map(async (icon) => {
      const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, href))).blob());
      return { sizes: icon.sizes, drawn: `${bitmap.width}x${bitmap.height}` };
    }));
    return { ...m, icons };
  });
  assert.equal(manifest.name, 'vorn');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.ok(manifest.icons.length >= 4);
  for (const icon of manifest.icons) assert.equal(icon.drawn, icon.sizes);
  assert.ok(manifest.icons.some((i) => i.sizes === '192x192') && manifest.icons.some((i) => i.sizes === '512x512'));
  await page.close();
});

test('after the first visit a reload with the network off still starts the game', async () => {
  const page = await session.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(session.server.url);
  await page.waitForFunction(() => globalThis.vorn?.state.frames > 0, null, { timeout: 15000 });
  await page.evaluate(() => vorn.offlineReady());
  const caches = await page.evaluate(() => caches.keys());
  assert.equal(caches.filter((k) => k.startsWith('vorn-')).length, 1, `one cache of this build: ${caches}`);

  await session.context.setOffline(true);
  try {
    await page.reload();
    await waitForScene(page, 'vorntitle');
    await waitForText(page, 'New game');
    assert.ok(await page.evaluate(() => document.getElementById('loading').hidden));
  } finally {
    await session.context.setOffline(false);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
