// The web build's figures for docs/web.md, in Chromium headless on this machine:
//   bash tools/measure_web.sh [--runs N] [--desktop BINARY]
// - what the site transfers, compressed as the site server sends it, file by file;
// - the time from navigation to the app's first frame (its first animation-frame callback done);
// - the page's frame CPU time: the median time the app's animation-frame callback runs, on the
//   song list, over 600 frames;
// - the walk-through through ?script=, in the page, against `beatvolt play` of the same script.
// Each figure is the median of --runs fresh browsers (default 5).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {parseArgs} from 'node:util';
import zlib from 'node:zlib';

import {launch, openPage, serve, siteDir, sourceDir} from './harness.mjs';

const {values: options} = parseArgs({options: {
  runs: {type: 'string', default: '5'},
  desktop: {type: 'string', default: path.join(sourceDir, 'build/release/app/beatvolt')},
}});
const runs = Number(options.runs);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// Wraps requestAnimationFrame before the page's own scripts run: each callback's run time, and
// when the first one ended.
function timeFrames() {
  const frames = [];
  window.__frames = frames;
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => original((stamp) => {
    const start = performance.now();
    callback(stamp);
    frames.push({start, took: performance.now() - start});
  });
}

// In a context of its own, so that no service worker or cache of an earlier run serves it.
async function loadOnce(context, url) {
  const {page, problems} = await openPage(context);
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', {cacheDisabled: true});
  const transferred = new Map();
  const urls = new Map();
  session.on('Network.responseReceived', (event) => urls.set(event.requestId, event.response.url));
  session.on('Network.loadingFinished', (event) => {
    const name = new URL(urls.get(event.requestId) ?? 'http://x/?').pathname.slice(1) || 'index.html';
    transferred.set(name, (transferred.get(name) ?? 0) + event.encodedDataLength);
  });
  await page.evaluateOnNewDocument(timeFrames);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.__frames.length >= 1, {timeout: 30000, polling: 20});
  const firstFrame = await page.evaluate(() => window.__frames[0].start + window.__frames[0].took);
  return {page, problems, transferred, firstFrame};
}

const browser = await launch();
const server = await serve(siteDir);
const results = {firstFrame: [], frameCpu: [], pageScript: [], pageScriptTotal: []};
let transferred;
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();
    const load = await loadOnce(context, server.url);
    transferred ??= load.transferred;
    results.firstFrame.push(load.firstFrame);
    // The song list, once the title has gone (2 s) and the banner is in: 600 frames.
    await new Promise((resolve) => setTimeout(resolve, 4500));
    const from = await load.page.evaluate(() => window.__frames.length);
    await load.page.waitForFunction((n) => window.__frames.length >= n + 600, {timeout: 60000},
                                    from);
    const took = await load.page.evaluate((n) => window.__frames.slice(n, n + 600)
                                                   .map((frame) => frame.took), from);
    results.frameCpu.push(median(took));
    await context.close();
  }

  // The walk-through in the page: from the app's start to the result, and from navigation.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'beatvolt-web-measure-'));
  fs.cpSync(fs.realpathSync(siteDir), scratch, {recursive: true, dereference: true});
  fs.copyFileSync(path.join(sourceDir, 'docs/examples/walkthrough.script'),
                  path.join(scratch, 'walkthrough.script'));
  const scriptServer = await serve(scratch);
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();
    const {page} = await openPage(context);
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('DOMContentLoaded', () => {
        const status = document.getElementById('status');
        new MutationObserver(() => {
          if (status.textContent.startsWith('Playing')) window.__playing ??= performance.now();
        }).observe(status, {childList: true, characterData: true, subtree: true});
      });
    });
    await page.goto(`${scriptServer.url}index.html?script=walkthrough.script`, {waitUntil: 'load'});
    await page.waitForFunction(() => document.getElementById('result').dataset.status !== undefined,
                               {timeout: 120000, polling: 10});
    const [playing, done, text] = await page.evaluate(() => [window.__playing, performance.now(),
                                                             document.getElementById('result').textContent]);
    if (!/ 0 failed/.test(text)) throw new Error(`the walk-through failed in the page: ${text}`);
    results.pageScript.push(done - playing);
    results.pageScriptTotal.push(done);
    await context.close();
  }
  await scriptServer.close();
  fs.rmSync(scratch, {recursive: true, force: true});
} finally {
  await browser.close();
  await server.close();
}

const desktop = [];
if (fs.existsSync(options.desktop)) {
  for (let run = 0; run < runs; ++run) {
    const start = process.hrtime.bigint();
    const play = spawnSync(options.desktop,
                           ['play', path.join(sourceDir, 'docs/examples/walkthrough.script')],
                           {encoding: 'utf8'});
    desktop.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (play.status !== 0) throw new Error(`beatvolt play failed: ${play.stderr}`);
  }
}

// What the data file holds, from the package list in beatvolt.js: each group compressed alone.
function dataGroups() {
  const script = fs.readFileSync(path.join(siteDir, 'beatvolt.js'), 'utf8');
  const data = fs.readFileSync(path.join(siteDir, 'beatvolt.data'));
  const groups = new Map();
  for (const match of script.matchAll(/\{"filename":"([^"]+)","start":(\d+),"end":(\d+)/g)) {
    const [, name, start, end] = match;
    const parts = name.split('/').filter(Boolean);
    const group = parts[0] === 'content' ? parts.slice(0, parts[1] === 'sounds' ? 3 : 2).join('/')
                                         : parts.at(-1);
    const bytes = data.subarray(Number(start), Number(end));
    const entry = groups.get(group) ?? {files: 0, raw: 0, compressed: 0};
    entry.files += 1;
    entry.raw += bytes.length;
    entry.compressed += zlib.gzipSync(bytes, {level: 9}).length;
    groups.set(group, entry);
  }
  return groups;
}

const version = await (async () => {
  const b = await launch();
  const v = await b.version();
  await b.close();
  return v;
})();
const total = [...transferred.values()].reduce((a, b) => a + b, 0);
console.log(`${version}, site ${siteDir}, ${runs} runs, medians`);
console.log(`transfer (compressed, headers included): ${kib(total)}`);
for (const [name, bytes] of [...transferred].sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(24)} ${kib(bytes).padStart(12)}`);
}
console.log('beatvolt.data by part (each gzipped alone):');
for (const [group, {files, raw, compressed}] of [...dataGroups()].sort((a, b) => b[1].compressed - a[1].compressed)) {
  console.log(`  ${group.padEnd(32)} ${String(files).padStart(3)} files ${kib(raw).padStart(12)} ` +
              `-> ${kib(compressed).padStart(12)}`);
}
console.log(`first frame after navigation: ${median(results.firstFrame).toFixed(0)} ms`);
console.log(`frame CPU time on the song list: ${median(results.frameCpu).toFixed(2)} ms`);
console.log(`walk-through in the page: ${median(results.pageScript).toFixed(0)} ms from the app's start, ` +
            `${median(results.pageScriptTotal).toFixed(0)} ms from navigation`);
if (desktop.length) {
  console.log(`walk-through with ${options.desktop} play: ${median(desktop).toFixed(0)} ms (whole process)`);
}
