// Share from the room: the canvas as a PNG through the Web Share API, or downloaded where the
// browser cannot share files (as this desktop chromium cannot).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { phoneSession, phone, tapText, openRoom } from './phone.js';

const STORE = 'https://vorn.example/store/vorn';
const session = phoneSession();

// Width and height from a PNG's header, or null when the bytes are no PNG.
function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 33 || !bytes.subarray(0, 8).equals(signature) || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const canvasSize = (page) => page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);

test('without file sharing the picture is downloaded as a PNG of the canvas', async () => {
  const page = await openRoom(session.context, session.server.url);
  const downloaded = page.waitForEvent('download', { timeout: 8000 });
  await tapText(page, 'Share');
  const download = await downloaded;
  assert.equal(download.suggestedFilename(), 'shared img.png');
  const bytes = fs.readFileSync(await download.path());
  const [w, h] = await canvasSize(page);
  assert.deepEqual(pngSize(bytes), [w, h]);
  assert.ok(bytes.length < w * h, `compressed: ${bytes.length} bytes for ${w} × ${h}`);
  // The browser reads it back as a picture of that size.
  const decoded = await page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bitmap = await createImageBitmap(blob);
    return [bitmap.width, bitmap.height];
  }, bytes.toString('base64'));
  assert.deepEqual(decoded, [w, h]);
  await page.close();
});

test('with the Web Share API the file, title and text go to the share call', async () => {
  const { browser: b, context: c } = await phone();
  try {
    await c.addInitScript(() => {
      globalThis.shared = [];
      navigator.canShare = (data) => Array.isArray(data?.files) && data.files.every((f) => f.type === 'image/png');
      navigator.share = async (data) => {
        const f = data.files[0], bitmap = await createImageBitmap(f);
        globalThis.shared.push({ name: f.name, type: f.type, size: f.size, width: bitmap.width, height: bitmap.height,
                                 title: data.title, text: data.text });
      };
    });
    const page = await openRoom(c, session.server.url);
    let downloads = 0;
    page.on('download', () => ++downloads);
    await tapText(page, 'Share');
    await page.waitForFunction(() => globalThis.shared.length > 0, null, { timeout: 8000 });
    const [w, h] = await canvasSize(page);
    const [shared] = await page.evaluate(() => globalThis.shared);
    assert.deepEqual({ ...shared, size: undefined },
                     { name: 'shared img.png', type: 'image/png', size: undefined, width: w, height: h, title: 'Share', text: STORE });
    assert.ok(shared.size > 0 && shared.size < w * h, `compressed: ${shared.size} bytes`);
    assert.equal(downloads, 0);
  } finally {
    await b.close();
  }
});
