// The page: loads the core, sizes the canvas to the device's real pixels, runs one game frame per
// animation frame and draws its display list, turns pointer taps, the history's back action and
// the page's visibility into the game's taps, back key and pause (docs/web.md).
import createVorn from './vorn-core.js';
import { Painter, PictureCache, faceFamily, itemLength, textLines } from './draw.js';
import { Sound } from './audio.js';

const CANVAS_W = 1080, CANVAS_H = 1920;
const PICTURE_BUDGET = 64 * 1024 * 1024;  // decoded pixels; a phone has far less memory than a desktop

const canvas = document.getElementById('screen');
const area = document.getElementById('area');
const ctx = canvas.getContext('2d', { alpha: false });
const progress = document.getElementById('progress');
const status = document.getElementById('status');
const endedCover = document.getElementById('ended');

function step(fraction, text) {
  progress.style.width = Math.round(fraction * 100) + '%';
  status.textContent = text;
}

const sound = new Sound('content/sounds/');
const pictures = new PictureCache('content/pictures/', PICTURE_BUDGET,
  (w, h) => (state.module ? state.module.UTF8ToString(state.module._vorn_picture_problem(w, h)) : ''));
const painter = new Painter(ctx, pictures);
const state = { frameTimes: [], frames: 0, draws: 0, running: false, hidden: document.hidden, ended: false, last: null, module: null };
// What the canvas shows: the display list's version and the canvas's size when it was drawn
// (null: nothing trusted, draw at the next frame).
let shown = null;

// The largest rectangle of the canvas's shape that fits the safe area, in device pixels.
function layout() {
  const dpr = globalThis.devicePixelRatio || 1;
  const aw = Math.max(1, Math.floor(area.clientWidth * dpr)), ah = Math.max(1, Math.floor(area.clientHeight * dpr));
  let w = aw, h = Math.round(aw * CANVAS_H / CANVAS_W);
  if (h > ah) { h = ah; w = Math.round(ah * CANVAS_W / CANVAS_H); }
  w = Math.max(1, w); h = Math.max(1, h);
  if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  canvas.style.width = (w / dpr) + 'px';
  canvas.style.height = (h / dpr) + 'px';
  return { w, h };
}

function draw(M) {
  const sn = M._vorn_strings_length();
  if (sn) painter.addStrings(M.HEAPU8.subarray(M._vorn_strings(), M._vorn_strings() + sn));
  const n = M._vorn_list_length();
  if (n) painter.paint(M.HEAPF32.subarray(M._vorn_list() >> 2, (M._vorn_list() >> 2) + n));
  pictures.endFrame();
  ++state.draws;
  shown = { version: M._vorn_list_version(), w: canvas.width, h: canvas.height, waiting: painter.waiting };
}

// An equal display list on a canvas of the same size draws the same pixels: most frames of a
// still screen draw nothing. A picture left out while it was decoding draws again until it is in.
function drawIfChanged(M) {
  if (shown && !shown.waiting && shown.version === M._vorn_list_version() && shown.w === canvas.width && shown.h === canvas.height) return;
  draw(M);
}

function tick(now) {
  const M = state.module;
  if (!state.running || state.hidden) return;
  const dt = state.last === null ? 1 / 60 : (now - state.last) / 1000;
  state.last = now;
  const started = performance.now();
  const going = M._vorn_frame(dt);
  drawIfChanged(M);
  // The main thread's time for the frame (game and drawing), the last few hundred kept for tools.
  state.frameTimes.push(performance.now() - started);
  if (state.frameTimes.length > 600) state.frameTimes.splice(0, 300);
  if (++state.frames === 1) state.firstFrameAt = performance.now();
  if (going) requestAnimationFrame(tick);
  else end();
}

function run() {
  state.running = true;
  state.last = null;
  requestAnimationFrame(tick);
}

// The screen for the game's screen capture: the latest frame drawn now, as it is at the frame's end.
function capture() {
  const M = state.module;
  if (M) draw(M);
  return ctx.getImageData(0, 0, canvas.width, canvas.height);
}

function download(file) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(file);
  a.download = file.name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

// The system share sheet with the canvas as a PNG the browser compresses; where files cannot be
// shared (most desktop browsers) the file is downloaded instead. The canvas is copied at once.
function share(name, title, text) {
  canvas.toBlob((blob) => {
    if (!blob) { console.warn('vorn: the screen could not be made a picture to share'); return; }
    const file = new File([blob], name, { type: 'image/png' });
    const data = { files: [file], title, text };
    if (!navigator.canShare || !navigator.canShare(data)) { download(file); return; }
    navigator.share(data).catch((e) => {
      if (e.name !== 'AbortError') { console.warn('vorn: sharing failed (' + e.message + '), the picture is downloaded'); download(file); }
    });
  }, 'image/png');
  return true;
}

// The quit dialog's Yes cannot close a tab: the game stops and says so, with a way back in.
function end() {
  state.running = false;
  state.ended = true;
  endedCover.hidden = false;
  if (matchMedia('(display-mode: standalone)').matches) window.close();
}

// At a cold start the loading cover stays until the first scene's pictures are decoded: the
// first frame (of no time) names them, and the game's clock waits for them.
async function startGame(cold = false) {
  const { w, h } = layout();
  const M = state.module;
  M._vorn_start(w, h);
  shown = null;
  state.ended = false;
  endedCover.hidden = true;
  if (cold) {
    M._vorn_frame(0);
    draw(M);
    await pictures.settled((done, all) => step(0.85 + 0.15 * done / all, 'Loading the pictures'));
    document.getElementById('loading').hidden = true;
  }
  run();
}

function toScreen(e) {
  const r = canvas.getBoundingClientRect();
  const x = (e.clientX - r.left) * canvas.width / r.width, y = (e.clientY - r.top) * canvas.height / r.height;
  return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height ? { x, y } : null;
}

function listen(M) {
  // A tap is a pointer lifted where it went down on the screen: no zoom, scroll, selection or menu.
  let down = null;
  canvas.addEventListener('pointerdown', (e) => { e.preventDefault(); down = e.pointerId; sound.unlock(); });
  canvas.addEventListener('pointerup', (e) => {
    e.preventDefault();
    sound.unlock();
    if (e.pointerId !== down) return;
    down = null;
    const p = toScreen(e);
    if (p && state.running) M._vorn_tap(p.x, p.y);
  });
  canvas.addEventListener('pointercancel', () => { down = null; });
  for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart']) {
    document.addEventListener(type, (e) => e.preventDefault());
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchend', (e) => { if (e.target === canvas) e.preventDefault(); }, { passive: false });

  // The browser's back action is the back key: one history entry of our own catches it each time.
  history.pushState({ vorn: true }, '');
  addEventListener('popstate', () => {
    if (state.running) M._vorn_back();
    history.pushState({ vorn: true }, '');
  });

  document.addEventListener('visibilitychange', () => {
    state.hidden = document.hidden;
    M._vorn_pause(document.hidden ? 1 : 0);
    if (!document.hidden && state.running) { state.last = null; shown = null; requestAnimationFrame(tick); }
  });
  addEventListener('resize', () => { const { w, h } = layout(); M._vorn_resize(w, h); });
  canvas.addEventListener('contextrestored', () => { shown = null; });  // a lost canvas comes back blank
  document.getElementById('again').addEventListener('click', () => startGame());
}

// The language's two faces as the build subset them, loaded before the first frame: texts are
// laid out with their advances and drawn with them only. A font that cannot be loaded is said
// once; its runs then fall back to the browser's own font.
async function loadFonts(M) {
  const loads = [];
  for (const which of [0, 1]) {
    const file = M.UTF8ToString(M._vorn_font(which));
    if (!file) continue;
    const face = new FontFace(faceFamily(M._vorn_face(which)), `url("${file}")`);
    document.fonts.add(face);
    loads.push(face.load().catch((e) => console.warn(`vorn: the font ${file} cannot be loaded: ${e.message}`)));
  }
  await Promise.all(loads);
}

// The core's files fetched here rather than by the core, so that the bar shows their bytes.
async function fetchAll(urls, progress) {
  const sizes = urls.map(() => 0), totals = urls.map(() => 0);
  const report = () => progress(sizes.reduce((a, b) => a + b, 0), totals.reduce((a, b) => a + b, 0));
  return Promise.all(urls.map(async (url, i) => {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    totals[i] = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body) return response.arrayBuffer();
    const chunks = [], reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      sizes[i] += value.byteLength;
      report();
    }
    const bytes = new Uint8Array(sizes[i]);
    for (let at = 0, k = 0; k < chunks.length; at += chunks[k].byteLength, ++k) bytes.set(chunks[k], at);
    return bytes.buffer;
  }));
}

async function main() {
  step(0.02, 'Loading the game');
  const [wasm, data] = await fetchAll(['vorn-core.wasm', 'vorn-core.data'], (got, total) => {
    if (total) step(0.02 + 0.68 * Math.min(1, got / total), 'Loading the game');
  });
  const M = await createVorn({
    web: { audio: sound, capture, share, prefetch: (names) => pictures.prefetch(names) },
    wasmBinary: wasm,
    getPreloadedPackage: () => data,
    setStatus: () => {},
  });
  state.module = M;
  step(0.75, 'Loading the fonts');
  await loadFonts(M);
  step(0.85, 'Loading the pictures');
  listen(M);
  await startGame(true);
  // Installed and offline: the service worker keeps the site once the game runs.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('vorn: no offline copy: ' + e.message));
  }
}

// For tests and tools: the state, and play-script lines run through the game's own runner.
globalThis.vorn = {
  state,
  pictures,
  runScript(lines, language = 'en') {
    const M = state.module;
    state.running = false;
    M._vorn_stop();
    const bytes = M.lengthBytesUTF8(lines) + 1, at = M._malloc(bytes);
    M.stringToUTF8(lines, at, bytes);
    const lb = M.lengthBytesUTF8(language) + 1, lat = M._malloc(lb);
    M.stringToUTF8(language, lat, lb);
    const report = M.UTF8ToString(M._vorn_run_script(at, lat));
    M._free(at);
    M._free(lat);
    // A script's data folders are its own; their preferences go with them.
    for (let i = localStorage.length - 1; i >= 0; --i) {
      const key = localStorage.key(i);
      if (key && key.startsWith('vorn.prefs:/tmp/')) localStorage.removeItem(key);
    }
    return report;
  },
  restart: () => startGame(),
  // Settles once the service worker controls the page: the site is in its cache.
  offlineReady: () => new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve(true);
    else navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
  }),
  scene: () => state.module.UTF8ToString(state.module._vorn_scene()),
  place(path, x, y) {
    const M = state.module, bytes = M.lengthBytesUTF8(path) + 1, at = M._malloc(bytes);
    M.stringToUTF8(path, at, bytes);
    const placed = M._vorn_place(at, x, y) === 1;
    M._free(at);
    return placed;
  },
  // An object of the scene by path: whether it is active, and its box in CSS pixels of the page.
  object(path) {
    const M = state.module, bytes = M.lengthBytesUTF8(path) + 1, at = M._malloc(bytes);
    M.stringToUTF8(path, at, bytes);
    const o = JSON.parse(M.UTF8ToString(M._vorn_object(at)));
    M._free(at);
    if (o.w !== undefined) {
      const r = canvas.getBoundingClientRect(), k = r.width / canvas.width;
      Object.assign(o, { x: r.left + o.x * k, y: r.top + o.y * k, w: o.w * k, h: o.h * k });
    }
    return o;
  },
  // The text lines on screen with their boxes in CSS pixels of the page.
  texts() {
    const M = state.module, n = M._vorn_list_length(), out = [];
    if (!n) return out;
    const f = M.HEAPF32.subarray(M._vorn_list() >> 2, (M._vorn_list() >> 2) + n);
    const r = canvas.getBoundingClientRect(), k = r.width / canvas.width;
    for (let i = 0, at = 1; i < f[0]; ++i, at += itemLength(f, at)) {
      for (const text of textLines(f, at, painter.strings)) {
        out.push({ text, x: r.left + f[at + 1] * k, y: r.top + f[at + 2] * k, w: f[at + 3] * k, h: f[at + 4] * k });
      }
    }
    return out;
  },
};

main().catch((e) => {
  status.textContent = 'The game cannot start: ' + e.message;
  console.error(e);
});
