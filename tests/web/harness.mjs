// What the browser tests share: the site's server, Chromium headless (Debian's, found on PATH or
// in BEATVOLT_CHROMIUM) driven by puppeteer-core, a page that records every problem it shows, and
// a screenshot compare with a tolerance.
//
// Environment (tests/web/CMakeLists.txt sets it): BEATVOLT_WEB_SITE, the site folder;
// BEATVOLT_WEB_MODULES, the node_modules folder `npm ci` filled; BEATVOLT_SOURCE_DIR.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const modules = createRequire(path.join(process.env.BEATVOLT_WEB_MODULES ?? '.', 'package.json'));
const load = async (name) => (await import(pathToFileURL(modules.resolve(name)).href)).default;
const puppeteer = await load('puppeteer-core');
const {PNG} = await load('pngjs');

export const sourceDir = process.env.BEATVOLT_SOURCE_DIR ?? path.resolve('.');
export const siteDir = process.env.BEATVOLT_WEB_SITE ?? path.join(sourceDir, 'build/web/site');

// A phone's screen: 540x960 points (the size of the window's pictures) at two pixels a point.
export const phoneViewport = {width: 540, height: 960, deviceScaleFactor: 2, isMobile: true,
                              hasTouch: true};

export function findChromium() {
  const named = process.env.BEATVOLT_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (tools/install-deps.sh installs it; or set BEATVOLT_CHROMIUM)');
}

// Serves `root` with tools/web_server.py on a free port; `close()` stops it.
export async function serve(root = siteDir) {
  // Its standard input is ours: it stops when this process ends, however that happens.
  const child = spawn('python3', [path.join(sourceDir, 'tools/web_server.py'), '--quiet',
                                  '--until-stdin-closes', '--port', '0', root],
                      {stdio: ['pipe', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.split('\n')[0].trim());
    });
    child.on('exit', (code) => reject(new Error(`web_server.py ended with ${code} before serving`)));
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {url, close: () => (child.kill('SIGTERM'), exited)};
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'beatvolt-chromium-'));
  const args = [
    // The machine's network is closed: no background connections, no lookups at start.
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-default-apps',
    // WebGL on the CPU, the same on every machine.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Sound may start without a gesture only where a test says so; no device is needed.
    '--mute-audio',
  ];
  // Chromium's sandbox refuses root; users of this script are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args,
                                          userDataDir, protocolTimeout: 60000});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return browser;
}

// A page whose console errors, uncaught exceptions, failed requests and error answers are kept in
// `problems`, and whose other console lines are kept in `console`.
export async function openPage(browser, viewport = phoneViewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  const consoleLines = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    else consoleLines.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) =>
    problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return {page, problems, console: consoleLines};
}

// Polls `probe` in the page until it returns a truthy value; fails naming `what` after `seconds`.
export async function waitFor(page, what, probe, arg, seconds = 20) {
  try {
    const handle = await page.waitForFunction(probe, {timeout: seconds * 1000, polling: 50}, arg);
    return await handle.jsonValue();
  } catch (error) {
    if (error.name === 'TimeoutError') throw new Error(`not within ${seconds} s: ${what}`);
    throw error;
  }
}

export function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// A pixel differs when no reference pixel within `shift` pixels of its place is within `channel`
// (0-255) of it in every channel: text placed half a pixel apart, or smoothed another way, still
// matches. The image fails when more than `fraction` of its pixels differ. A failed compare writes
// the actual image and a diff (differing pixels red) under `keep` when given.
export function compareImages(actual, reference,
                              {channel = 24, fraction = 0.01, shift = 1, keep} = {}) {
  if (actual.width !== reference.width || actual.height !== reference.height) {
    return {ok: false, message: `size ${actual.width}x${actual.height}, reference ` +
                                `${reference.width}x${reference.height}`};
  }
  const {width, height} = actual;
  const diff = new PNG({width: actual.width, height: actual.height});
  let differing = 0;
  for (let row = 0; row < height; ++row) {
    for (let column = 0; column < width; ++column) {
      const i = (row * actual.width + column) * 4;
      let far = true;
      for (let dy = -shift; dy <= shift && far; ++dy) {
        for (let dx = -shift; dx <= shift && far; ++dx) {
          const r = row + dy;
          const q = column + dx;
          if (r < 0 || q < 0 || r >= actual.height || q >= actual.width) continue;
          const j = (r * actual.width + q) * 4;
          far = [0, 1, 2].some((c) => Math.abs(actual.data[i + c] - reference.data[j + c]) > channel);
        }
      }
      const grey = reference.data[i] / 4;
      diff.data.set(far ? [255, 0, 0, 255] : [grey, grey, grey, 255], i);
      if (far) ++differing;
    }
  }
  const share = differing / (width * height);
  const ok = share <= fraction;
  let message = `${differing} pixels (${(share * 100).toFixed(2)}%) differ by more than ${channel}` +
                `, at most ${(fraction * 100).toFixed(2)}% may`;
  if (!ok && keep) {
    fs.mkdirSync(path.dirname(keep), {recursive: true});
    fs.writeFileSync(`${keep}.actual.png`, PNG.sync.write(actual));
    fs.writeFileSync(`${keep}.diff.png`, PNG.sync.write(diff));
    message += ` (see ${keep}.actual.png, ${keep}.diff.png)`;
  }
  return {ok, share, message};
}

// The page as shown, in its points, all of it or the `region` ({x, y, width, height}) of it: a
// device pixel ratio of 2 is averaged down, as the window's pictures were made from its twice as
// large frame.
export async function screenshot(page, region) {
  const clip = region && {...region, scale: 1};
  const shot = PNG.sync.read(Buffer.from(await page.screenshot({type: 'png', clip})));
  const ratio = Math.round(shot.width / (region ?? page.viewport()).width);
  return ratio === 1 ? shot : downscale(shot, ratio);
}

export function crop(image, {x, y, width, height}) {
  const out = new PNG({width, height});
  for (let row = 0; row < height; ++row) {
    image.data.copy(out.data, row * width * 4, ((y + row) * image.width + x) * 4,
                    ((y + row) * image.width + x + width) * 4);
  }
  return out;
}

export function downscale(image, ratio) {
  const width = Math.floor(image.width / ratio);
  const height = Math.floor(image.height / ratio);
  const out = new PNG({width, height});
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 4; ++c) {
        let sum = 0;
        for (let dy = 0; dy < ratio; ++dy) {
          for (let dx = 0; dx < ratio; ++dx) {
            sum += image.data[((y * ratio + dy) * image.width + x * ratio + dx) * 4 + c];
          }
        }
        out.data[(y * width + x) * 4 + c] = Math.round(sum / (ratio * ratio));
      }
    }
  }
  return out;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Takes screenshots (of `region` when given) until one matches `reference` (compareImages' other
// options); fails naming `what` after `seconds`, keeping the last one and its diff under failed/ in
// the working folder.
export async function waitForScreen(page, what, reference, {region, ...options} = {}, seconds = 10) {
  const expected = region ? crop(reference, region) : reference;
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const actual = await screenshot(page, region);
    const last = Date.now() >= end;
    const keep = last ? path.resolve('failed', what.replace(/[^A-Za-z0-9]+/g, '_')) : undefined;
    const result = compareImages(actual, expected, {...options, keep});
    if (result.ok) return actual;
    if (last) throw new Error(`not within ${seconds} s: ${what}: ${result.message}`);
    await sleep(50);
  }
}

// Waits until `lines` (a page's console lines, still filling) holds `text`.
export async function waitForLine(lines, text, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  while (!lines.includes(text)) {
    if (Date.now() >= end) {
      throw new Error(`not within ${seconds} s: the console line "${text}"; it has:\n` +
                      lines.join('\n'));
    }
    await sleep(50);
  }
}
