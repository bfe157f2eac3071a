// Adding to the home screen and starting offline: Chromium finds the site installable, and once the
// service worker holds the site, the page starts with the server gone; a new build replaces what
// it holds. Each test serves its own copy of the site, so it can stop the server or rebuild.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launch, openPage, serve, siteDir, sourceDir} from './harness.mjs';

let browser;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'beatvolt-web-offline-'));
before(async () => { browser = await launch(); });
after(async () => {
  await browser?.close();
  fs.rmSync(scratch, {recursive: true, force: true});
});

function copySite(name, edit = () => {}) {
  const copy = path.join(scratch, name);
  // Files, never links into the real site: the edits below must not reach it.
  fs.cpSync(fs.realpathSync(siteDir), copy, {recursive: true, dereference: true});
  edit(copy);
  return copy;
}

// As the build does after every change of the site.
function rewriteWorker(site) {
  execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${path.join(sourceDir, 'web/service-worker.js')}`,
                         '-P', path.join(sourceDir, 'web/write_service_worker.cmake')]);
}

async function heldByWorker(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) =>
        navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true}));
    }
  });
}

// What the page says it is once it has started: the build it came from and whether it runs.
const pageState = (page) => page.evaluate(() => ({
  title: document.title,
  build: document.documentElement.dataset.testBuild ?? 'first',
  started: !!document.querySelector('canvas'),
}));

describe('home screen', {timeout: 60000}, () => {
  it('Chromium finds the site installable, with the manifest and its icons', async () => {
    const server = await serve(siteDir);
    const {page, problems} = await openPage(browser);
    await page.goto(server.url, {waitUntil: 'load'});
    await heldByWorker(page);
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    const {errors, url} = await session.send('Page.getAppManifest');
    const manifest = await page.evaluate(async (address) => (await fetch(address)).json(), url);
    await page.close();
    await server.close();
    assert.deepEqual(installabilityErrors, []);
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, 'Beatvolt');
    assert.equal(manifest.orientation, 'portrait');
    assert.deepEqual(problems, []);
  });
});

describe('offline start', {timeout: 120000}, () => {
  const cases = [
    ['with the service worker', (site) => {}, true],
    // The check's other way: without the worker, nothing keeps the site.
    ['without it', (site) => {
      fs.writeFileSync(path.join(site, 'offline.js'), '// nothing kept\n');
    }, false],
  ];
  for (const [name, edit, starts] of cases) {
    it(`${name}: ${starts ? 'starts' : 'does not start'} with the server gone`, async () => {
      const server = await serve(copySite(name.replaceAll(' ', '_'), edit));
      const {page} = await openPage(browser);
      await page.goto(server.url, {waitUntil: 'load'});
      const online = await pageState(page);
      if (starts) await heldByWorker(page);
      else await new Promise((resolve) => setTimeout(resolve, 500));
      await server.close();
      const reload = await page.reload({waitUntil: 'load'}).then(() => null, (error) => error);
      if (starts) {
        assert.equal(reload, null);
        assert.deepEqual(await pageState(page), online);
      } else {
        assert.match(String(reload?.message ?? (await page.content())),
                     /ERR_CONNECTION_REFUSED|refused/);
      }
      await page.close();
    });
  }

  it('a new build replaces the one kept, whole', async () => {
    const site = copySite('rebuilt');
    const server = await serve(site);
    const {page} = await openPage(browser);
    await page.goto(server.url, {waitUntil: 'load'});
    await heldByWorker(page);
    const before = await page.evaluate(() => caches.keys());
    // The next build: its page says so.
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                     .replace('<html', '<html data-test-build="second"'));
    rewriteWorker(site);
    await page.reload({waitUntil: 'load'});
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (worker) {
        await new Promise((resolve) => worker.addEventListener('statechange', () => {
          if (worker.state === 'activated') resolve();
        }));
      }
    });
    const kept = await page.evaluate(() => caches.keys());
    await server.close();
    await page.reload({waitUntil: 'load'});
    const offline = await pageState(page);
    await page.close();
    assert.equal(before.length, 1);
    assert.equal(kept.length, 1);
    assert.notEqual(kept[0], before[0]);
    assert.equal(offline.build, 'second');
  });
});
