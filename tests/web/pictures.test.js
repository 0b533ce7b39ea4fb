// A hostile picture never reaches the browser's decoder: its PNG header is read first, and one
// that claims more pixels than the game draws is refused with a warning and drawn as the
// placeholder, while the game goes on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { phoneSession, waitForScene, colours } from './phone.js';

// The service worker would fetch the pictures itself, past the test's route.
const session = phoneSession('en-GB', { serviceWorkers: 'block' });

// The 33 bytes of a PNG signature and IHDR chunk claiming `width` × `height`, one bit a pixel.
function pngClaiming(width, height) {
  const b = Buffer.alloc(33);
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(b, 0);
  b.writeUInt32BE(13, 8);
  b.write('IHDR', 12, 'ascii');
  b.writeUInt32BE(width, 16);
  b.writeUInt32BE(height, 20);
  b[24] = 1;  // bit depth 1, greyscale
  return b;
}

test('a picture whose header claims 30000 × 30000 pixels is refused, and the title still shows', async () => {
  const page = await session.context.newPage();
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  await page.route('**/content/pictures/title-logo.png', (route) =>
    route.fulfill({ status: 200, contentType: 'image/png', body: pngClaiming(30000, 30000) }));
  await page.goto(session.server.url);
  await waitForScene(page, 'vorntitle');
  await page.waitForFunction(() => vorn.texts().some((t) => t.text === 'New game'), null, { timeout: 8000 });
  await page.waitForTimeout(500);
  const refusal = warnings.find((w) => w.includes('"title-logo"'));
  assert.ok(refusal, `a warning names the picture: ${JSON.stringify(warnings)}`);
  assert.match(refusal, /30000 × 30000 pixels/);
  assert.ok(await colours(page) > 8, 'the title is drawn all the same');
});
