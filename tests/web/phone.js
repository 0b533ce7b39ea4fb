import { before, after } from 'node:test';
// Shared by the browser checks: the site served on 127.0.0.1 and headless chromium as a phone.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium, devices } from 'playwright-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.wav': 'audio/wav', '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.json': 'application/json',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
};

// A static server for the site folder on a free port of 127.0.0.1.
export async function serve(folder) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(folder, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(folder)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, bytes) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' }).end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// Headless chromium as an Android phone: about 390 × 844 points at 3 pixels a point, with touch.
// `more` adds context options (e.g. serviceWorkers: 'block', so that routes see every request).
export async function phone(locale = 'en-GB', more = {}) {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--autoplay-policy=no-user-gesture-required'],
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
    locale,
    ...more,
  });
  return { browser, context };
}

// The server and the phone that the tests of one file share: started before them, closed after.
// Read `session.server` and `session.context` inside the tests.
export function phoneSession(locale = 'en-GB', more = {}) {
  const session = {};
  before(async () => {
    session.server = await serve(site);
    ({ browser: session.browser, context: session.context } = await phone(locale, more));
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

export const site = path.resolve(process.env.VORN_SITE || new URL('../../build-web/site', import.meta.url).pathname);

export async function waitForScene(page, name, timeout = 15000) {
  await page.waitForFunction((n) => globalThis.vorn?.state.module && vorn.scene() === n, name, { timeout });
}

export async function waitForText(page, text, timeout = 8000) {
  await page.waitForFunction((t) => vorn.texts().some((l) => l.text === t), text, { timeout });
}

// How many distinct colours the canvas shows, sampled on a grid: a blank screen has one.
export async function colours(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const t = copy.getContext('2d');
    t.drawImage(c, 0, 0);
    const seen = new Set();
    for (let y = 0; y < c.height; y += 37) {
      for (let x = 0; x < c.width; x += 37) seen.add(t.getImageData(x, y, 1, 1).data.join(','));
    }
    return seen.size;
  });
}

// A tap in the middle of the text's box, as a finger would.
export async function tapText(page, text) {
  const box = (await page.evaluate(() => vorn.texts())).find((t) => t.text === text);
  if (!box) throw new Error(`"${text}" is not on screen`);
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
}

// A fresh page from cold start through the title's New game into the room, past the story and
// the help that a new game opens with.
export async function openRoom(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await waitForScene(page, 'vorntitle');
  await waitForText(page, 'New game');
  await page.waitForTimeout(800);
  await tapText(page, 'New game');
  await waitForScene(page, 'vornroom1');
  await page.waitForTimeout(1200);
  for (let i = 0; i < 4 && (await page.evaluate(() => vorn.texts().some((t) => t.text === 'OK'))); ++i) {
    await tapText(page, 'OK');
    await page.waitForTimeout(700);
  }
  return page;
}
