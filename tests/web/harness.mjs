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

// The phone screen at half its pixels: the song list's reference pictures are this size.
export const phoneViewport = {width: 540, height: 960, deviceScaleFactor: 1, isMobile: true,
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
  const child = spawn('python3', [path.join(sourceDir, 'tools/web_server.py'), '--quiet',
                                  '--port', '0', root], {stdio: ['ignore', 'pipe', 'inherit']});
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

// Pixels whose channels differ by more than `channel` (0-255); the image fails when more than
// `fraction` of them differ. A failed compare writes the actual image and a diff (differing pixels
// red) under `keep` when given.
export function compareImages(actual, reference, {channel = 24, fraction = 0.01, keep} = {}) {
  if (actual.width !== reference.width || actual.height !== reference.height) {
    return {ok: false, message: `size ${actual.width}x${actual.height}, reference ` +
                                `${reference.width}x${reference.height}`};
  }
  const diff = new PNG({width: actual.width, height: actual.height});
  let differing = 0;
  for (let i = 0; i < actual.data.length; i += 4) {
    let far = false;
    for (let c = 0; c < 3; ++c) {
      if (Math.abs(actual.data[i + c] - reference.data[i + c]) > channel) far = true;
    }
    const grey = reference.data[i] / 4;
    diff.data.set(far ? [255, 0, 0, 255] : [grey, grey, grey, 255], i);
    if (far) ++differing;
  }
  const share = differing / (actual.width * actual.height);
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

export async function screenshot(page) {
  return PNG.sync.read(Buffer.from(await page.screenshot({type: 'png'})));
}
