// Figures of the browser build (docs/web.md): download sizes, start-up times, the main thread's
// time per frame in the room, and memory after a walk through all of the room's views. Google
// Benchmark does not reach a browser, so this drives headless chromium as a phone through
// playwright-core (tests/web's pinned copy). Run: node bench/web/bench.js [site folder]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(here, '../..');
const site = path.resolve(process.argv[2] || process.env.VORN_SITE || path.join(root, 'build-web/site'));
const { serve, phone, waitForScene, waitForText, tapText, openRoom } = await import(path.join(root, 'tests/web/phone.js'));

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const mb = (n) => `${(n / 1024 / 1024).toFixed(1)} MB`;
const gzip = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const figures = [];
const say = (what, figure) => { figures.push([what, figure]); console.log(`${what}: ${figure}`); };

function folderSizes(folder) {
  let raw = 0, zipped = 0;
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    if (fs.statSync(file).isFile()) { raw += fs.statSync(file).size; zipped += gzip(file); }
  }
  return [raw, zipped];
}

// Download sizes, as served gzipped.
for (const name of ['vorn-core.wasm', 'vorn-core.js', 'vorn-core.data']) {
  const file = path.join(site, name);
  say(name, `${kb(fs.statSync(file).size)}, ${kb(gzip(file))} gzipped`);
}
const page = ['index.html', 'vorn.js', 'draw.js', 'audio.js', 'sw.js'].map((n) => path.join(site, n));
say('the page (html, js, service worker)', `${kb(page.reduce((a, f) => a + fs.statSync(f).size, 0))}, ${kb(page.reduce((a, f) => a + gzip(f), 0))} gzipped`);
for (const folder of ['fonts', 'content/pictures', 'content/sounds']) {
  const [raw, zipped] = folderSizes(path.join(site, folder));
  say(folder, `${kb(raw)}, ${kb(zipped)} gzipped`);
}

const server = await serve(site);
const { browser, context } = await phone();
try {
  // Start-up: navigation to the first frame drawn, and to the title's New game on screen.
  const starts = [];
  for (let i = 0; i < 3; ++i) {
    const p = await context.newPage();
    await p.goto(server.url);
    await p.waitForFunction(() => globalThis.vorn?.state.firstFrameAt > 0, null, { timeout: 15000 });
    await waitForScene(p, 'vorntitle');
    await waitForText(p, 'New game');
    starts.push(await p.evaluate(() => [vorn.state.firstFrameAt, performance.now()]));
    await p.close();
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  say('navigation to the first frame drawn (median of 3)', `${median(starts.map((s) => s[0])).toFixed(0)} ms`);
  say('navigation to the title drawn (median of 3)', `${median(starts.map((s) => s[1])).toFixed(0)} ms`);

  // The room: the main thread's time per frame (the game's frame and the drawing) over 3 s.
  const room = await openRoom(context, server.url);
  await room.evaluate(() => { vorn.state.frameTimes.length = 0; });
  await room.waitForTimeout(3000);
  const times = (await room.evaluate(() => vorn.state.frameTimes)).sort((a, b) => a - b);
  say('a frame in the room, main thread (median, 95th percentile)',
      `${times[Math.floor(times.length / 2)].toFixed(2)} ms, ${times[Math.floor(times.length * 0.95)].toFixed(2)} ms over ${times.length} frames`);

  // Memory after each of two walks through all 210 views, each shown until its pictures are decoded.
  const scene = JSON.parse(fs.readFileSync(path.join(root, 'content/scenes/vornroom1.json'), 'utf8'));
  const views = scene.objects.filter((o) => o.parent === 'Canvas/PanelRooms' && /^V\d{3}$/.test(o.name)).map((o) => o.position[0]);
  const memory = () => room.evaluate(() => ({
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    wasm: vorn.state.module.HEAPU8.byteLength,
    pictures: vorn.pictures.bytes,
    resident: vorn.pictures.resident,
  }));
  const before = await memory();
  say('memory in the room before the walk (JS heap, wasm heap, decoded pictures)', `${mb(before.js)}, ${mb(before.wasm)}, ${mb(before.pictures)} (${before.resident} pictures)`);
  for (const walk of [1, 2]) {
    for (const x of views) {
      await room.evaluate((px) => vorn.place('Canvas/PanelRooms', -px, 0), x);
      await room.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      await room.evaluate(() => vorn.pictures.settled(() => {}));
    }
    const after = await memory();
    say(`memory after walk ${walk} through ${views.length} views`, `${mb(after.js)}, ${mb(after.wasm)}, ${mb(after.pictures)} (${after.resident} pictures)`);
  }
} finally {
  await browser.close();
  await server.close();
}
