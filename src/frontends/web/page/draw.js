// Draws the engine's display list (docs/web.md) on a 2D canvas, as src/render/Painter does on the
// desktop: pictures tinted by their colour, rectangles, texts run by run where the C++ side laid
// them out, clips, alpha, rotation about a pivot, and the horizontal, vertical and radial fills.

const ITEM_FLOATS = 22, LINE_FLOATS = 4, RUN_FLOATS = 3;
const PICTURE = 0, RECTANGLE = 1, TEXT = 2;
const FILL_NONE = 0, FILL_HORIZONTAL = 1, FILL_VERTICAL = 2, FILL_RADIAL = 3;
const ALIGN_X = [0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1];
const ALIGN_Y = [0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1];
const RADIAL_START = [90, 0, 270, 180];  // bottom, right, top, left: degrees clockwise from right

// The family each face's web font is loaded as (text::Face: latin, ja, ko, zh-Hant).
export function faceFamily(face) { return 'vorn-face-' + face; }

// Pictures by name, fetched on first sight and decoded by the browser; those not drawn lately go
// first when the decoded pixels pass the budget. Pictures on screen are never let go.
// The width and height a PNG's header states, or null when the bytes are not a PNG.
export function pngSize(bytes) {
  const b = new Uint8Array(bytes, 0, Math.min(24, bytes.byteLength));
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (b.length < 24 || signature.some((v, i) => b[i] !== v)) return null;
  const view = new DataView(bytes);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}

export class PictureCache {
  // `sizeProblem(width, height)` says why a picture of that size must not be decoded ('' when
  // it may): its header is read first, so a hostile picture never reaches the decoder.
  constructor(base, budgetBytes, sizeProblem = () => '') {
    this.base = base;
    this.budget = budgetBytes;
    this.sizeProblem = sizeProblem;
    this.entries = new Map();  // name → { img, ready, failed, bytes, lastUsed }
    this.bytes = 0;
    this.frame = 0;
  }

  get(name) {
    let e = this.entries.get(name);
    if (!e) {
      const img = new Image();
      e = { img, ready: false, failed: false, bytes: 0, lastUsed: this.frame };
      img.decoding = 'async';
      e.done = fetch(this.base + encodeURIComponent(name) + '.png')
        .then((r) => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
        .then((bytes) => {
          const size = pngSize(bytes);
          if (!size) throw new Error('it is not a PNG picture');
          const problem = this.sizeProblem(size.width, size.height);
          if (problem) throw new Error(problem);
          img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
          return img.decode();
        })
        .then(() => {
          e.ready = true;
          e.bytes = img.naturalWidth * img.naturalHeight * 4;
          this.bytes += e.bytes;
        }, (why) => {
          e.failed = true;
          console.warn('vorn: the picture "' + name + '" cannot be shown: ' + (why && why.message ? why.message : why));
        });
      this.entries.set(name, e);
    }
    e.lastUsed = this.frame;
    return e;
  }

  // Fetched and decoded ahead of their first sight, nearest first; counted as wanted now, so the
  // budget lets the least recently drawn go before them.
  prefetch(names) {
    for (const name of names) if (name) this.get(name);
  }

  // After each frame: over budget, the least recently drawn go (a failed one stays, never retried).
  endFrame() {
    if (this.bytes > this.budget) {
      const old = [...this.entries].filter(([, e]) => e.ready && e.lastUsed < this.frame)
                                   .sort((a, b) => a[1].lastUsed - b[1].lastUsed);
      for (const [name, e] of old) {
        if (this.bytes <= this.budget) break;
        this.bytes -= e.bytes;
        URL.revokeObjectURL(e.img.src);
        e.img.src = '';
        this.entries.delete(name);
      }
    }
    ++this.frame;
  }

  // Settles when every picture asked for so far is decoded or has failed; `progress(done, all)`.
  async settled(progress) {
    const waiting = [...this.entries.values()].map((e) => e.done);
    let done = 0;
    await Promise.all(waiting.map((p) => p.then(() => progress(++done, waiting.length))));
  }

  get resident() { return [...this.entries.values()].filter((e) => e.ready).length; }
}

export class Painter {
  constructor(ctx, pictures) {
    this.ctx = ctx;
    this.pictures = pictures;
    this.strings = [];
    this.tints = new Map();  // "name|r,g,b" → canvas
    this.checker = null;
    this.waiting = false;  // the last paint left out a picture not yet decoded
  }

  // New strings of a frame: u32 number, u32 length, UTF-8 bytes, padding to 4.
  addStrings(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const decoder = new TextDecoder();
    for (let at = 0; at + 8 <= bytes.byteLength;) {
      const number = view.getUint32(at, true), length = view.getUint32(at + 4, true);
      this.strings[number] = decoder.decode(bytes.subarray(at + 8, at + 8 + length));
      at += 8 + ((length + 3) & ~3);
    }
  }

  paint(list) {
    this.waiting = false;
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    const count = list[0];
    let at = 1;
    for (let i = 0; i < count; ++i) {
      this.item(list, at);
      at += itemLength(list, at);
    }
  }

  item(f, at) {
    const kind = f[at], x = f[at + 1], y = f[at + 2], w = f[at + 3], h = f[at + 4];
    const px = f[at + 5], py = f[at + 6], angle = f[at + 7];
    const r = f[at + 8], g = f[at + 9], b = f[at + 10], a = Math.min(1, Math.max(0, f[at + 11]));
    if (!(a > 0)) return;
    const ctx = this.ctx;
    ctx.save();
    if (f[at + 12]) {
      const c = pixelBox(f[at + 13], f[at + 14], f[at + 15], f[at + 16]);
      if (c.w <= 0 || c.h <= 0) { ctx.restore(); return; }
      ctx.beginPath();
      ctx.rect(c.x, c.y, c.w, c.h);
      ctx.clip();
    }
    ctx.globalAlpha = a;
    if (angle) {
      ctx.translate(px, py);
      ctx.rotate(angle * Math.PI / 180);
      ctx.translate(-px, -py);
    }
    const box = pixelBox(x, y, w, h);
    if (box.w > 0 && box.h > 0) {
      if (kind === TEXT) this.text(f, at, box, r, g, b);
      else this.filled(f, at, kind, box, r, g, b);
    }
    ctx.restore();
  }

  filled(f, at, kind, box, r, g, b) {
    const method = f[at + 18], amount = Math.min(1, Math.max(0, f[at + 19])), origin = f[at + 20];
    const clockwise = f[at + 21] !== 0;
    if (method !== FILL_NONE && amount <= 0) return;
    let source = null;
    if (kind === PICTURE) {
      const name = this.strings[f[at + 17]];
      const e = this.pictures.get(name);
      if (e.failed) source = this.missing();
      else if (!e.ready) { this.waiting = true; return; }  // drawn from the frame its pixels are decoded
      else source = isWhite(r, g, b) ? e.img : this.tinted(name, e.img, r, g, b);
    }
    const ctx = this.ctx;
    const tw = source ? source.width || source.naturalWidth : 1, th = source ? source.height || source.naturalHeight : 1;
    let sx = 0, sy = 0, sw = tw, sh = th, dx = box.x, dy = box.y, dw = box.w, dh = box.h;
    if (method === FILL_RADIAL && amount < 1) {
      // The fan's angles are taken in the unit square of the box, as on the desktop.
      const start = RADIAL_START[((origin % 4) + 4) % 4] * Math.PI / 180;
      const end = start + (clockwise ? 1 : -1) * 2 * Math.PI * amount;
      ctx.save();
      ctx.translate(box.x, box.y);
      ctx.scale(box.w, box.h);
      ctx.beginPath();
      ctx.moveTo(0.5, 0.5);
      ctx.arc(0.5, 0.5, 1, start, end, !clockwise);
      ctx.closePath();
      ctx.restore();
      ctx.clip();
    } else if (method === FILL_HORIZONTAL && amount < 1) {
      dw = Math.round(box.w * amount);
      sw = Math.max(1, Math.round(tw * amount));
      if (origin === 1) { dx += box.w - dw; sx = tw - sw; }
    } else if (method === FILL_VERTICAL && amount < 1) {
      dh = Math.round(box.h * amount);
      sh = Math.max(1, Math.round(th * amount));
      if (origin !== 1) { dy += box.h - dh; sy = th - sh; }  // 0: from the bottom
    }
    if (dw <= 0 || dh <= 0) return;
    if (source) {
      ctx.drawImage(source, sx, sy, sw, sh, dx, dy, dw, dh);
    } else {
      ctx.fillStyle = rgb(r, g, b);
      ctx.fillRect(dx, dy, dw, dh);
    }
  }

  // Each run at the place the layout gave it (x in pixels from the line's start), with its face's
  // font: the fonts have no kerning or ligatures, so the canvas's pen moves as the advances say.
  text(f, at, box, r, g, b) {
    const pixels = f[at + 17], align = f[at + 18], blockW = f[at + 19], blockH = f[at + 20], end = at + ITEM_FLOATS + f[at + 21];
    if (blockW <= 0 || blockH <= 0) return;
    const ax = ALIGN_X[align] ?? 0.5, ay = ALIGN_Y[align] ?? 0.5;
    const blockX = box.x + Math.round((box.w - blockW) * ax);
    let y = box.y + Math.round((box.h - blockH) * ay);
    const ctx = this.ctx;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillStyle = rgb(r, g, b);
    let font = '';
    for (let l = at + ITEM_FLOATS; l < end;) {
      const width = f[l], ascent = f[l + 1], height = f[l + 2], runs = f[l + 3];
      const left = blockX + Math.round((blockW - width) * ax);
      l += LINE_FLOATS;
      for (let k = 0; k < runs; ++k, l += RUN_FLOATS) {
        const run = this.strings[f[l + 1]];
        if (!run) continue;
        const want = `${pixels}px "${faceFamily(f[l])}"`;
        if (want !== font) ctx.font = font = want;
        ctx.fillText(run, left + f[l + 2], y + ascent);
      }
      y += height;
    }
  }

  // The picture's colours multiplied by the tint, its own alpha kept (SDL's colour mod).
  tinted(name, img, r, g, b) {
    const key = name + '|' + r + ',' + g + ',' + b;
    let c = this.tints.get(key);
    if (!c) {
      c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const t = c.getContext('2d');
      t.drawImage(img, 0, 0);
      t.globalCompositeOperation = 'multiply';
      t.fillStyle = rgb(r, g, b);
      t.fillRect(0, 0, c.width, c.height);
      t.globalCompositeOperation = 'destination-in';
      t.drawImage(img, 0, 0);
      if (this.tints.size >= 32) this.tints.delete(this.tints.keys().next().value);
      this.tints.set(key, c);
    }
    return c;
  }

  // What a picture that cannot be read looks like: a magenta and black checker.
  missing() {
    if (!this.checker) {
      const c = document.createElement('canvas');
      c.width = c.height = 16;
      const t = c.getContext('2d');
      t.fillStyle = '#000'; t.fillRect(0, 0, 16, 16);
      t.fillStyle = '#f0f'; t.fillRect(0, 0, 8, 8); t.fillRect(8, 8, 8, 8);
      this.checker = c;
    }
    return this.checker;
  }
}

// Floats of the item at `at`: a text's lines follow its fixed part.
export function itemLength(f, at) { return ITEM_FLOATS + (f[at] === TEXT ? f[at + 21] : 0); }

// The lines of the text item at `at`, each the strings of its runs joined.
export function textLines(f, at, strings) {
  const out = [];
  if (f[at] !== TEXT) return out;
  for (let l = at + ITEM_FLOATS, end = at + itemLength(f, at); l < end;) {
    const runs = f[l + 3];
    let line = '';
    for (let k = 0; k < runs; ++k) line += strings[f[l + LINE_FLOATS + RUN_FLOATS * k + 1]] ?? '';
    out.push(line);
    l += LINE_FLOATS + RUN_FLOATS * runs;
  }
  return out;
}

// Whole pixels by rounding each edge, so neighbouring boxes meet without gaps or overlaps.
function pixelBox(x, y, w, h) {
  const x0 = Math.round(x), y0 = Math.round(y), x1 = Math.round(x + w), y1 = Math.round(y + h);
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
}

function isWhite(r, g, b) { return r >= 1 && g >= 1 && b >= 1; }

function rgb(r, g, b) {
  const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
  return `rgb(${c(r)},${c(g)},${c(b)})`;
}
