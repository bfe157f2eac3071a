// Adding to the home screen and starting offline: Chromium finds the site installable, and once the
// service worker holds the site, the app starts with the server gone. Each test serves its own
// copy of the site, so it can stop the server. The worker a build writes is a new one exactly when
// a file of the site changed, so that browsers take the new build.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launch, openPage, serve, siteDir, sourceDir, waitForScreen} from './harness.mjs';
import {part, parts, screens} from './screens.mjs';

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
                         '-P', path.join(sourceDir, 'web/write_service_worker.cmake')],
               {stdio: 'pipe', encoding: 'utf8'});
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

// The app has started when its title screen shows; the page says which build it came from.
async function started(page) {
  await waitForScreen(page, 'the title screen', screens.title, {region: parts.titleLogo, ...part});
  return page.evaluate(() => document.documentElement.dataset.testBuild ?? 'first');
}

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
      await started(page);
      if (starts) await heldByWorker(page);
      else await new Promise((resolve) => setTimeout(resolve, 500));
      await server.close();
      const reload = await page.reload({waitUntil: 'load'}).then(() => null, (error) => error);
      if (starts) {
        assert.equal(reload, null);
        assert.equal(await started(page), 'first');
      } else {
        assert.match(String(reload?.message ?? (await page.content())),
                     /ERR_CONNECTION_REFUSED|refused/);
      }
      await page.close();
    });
  }

});

describe('the worker as written after a build', () => {
  // What a browser compares to find a new build: the worker's own bytes.
  function written(files) {
    const site = fs.mkdtempSync(path.join(scratch, 'written-'));
    for (const [name, text] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(site, name)), {recursive: true});
      fs.writeFileSync(path.join(site, name), text);
    }
    rewriteWorker(site);
    const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
    return {version: worker.match(/const VERSION = '([0-9a-f]{16})';/)?.[1],
            files: JSON.parse(worker.match(/const FILES = (\[[^\]]*\]);/)[1].replace(/'/g, '"')
                                .replace(/,\s*\]/, ']'))};
  }
  const first = {'index.html': 'page', 'beatvolt.wasm': 'code', 'data/a.txt': 'a'};
  const cases = [
    ['the same files again', first, true],
    ['one file changed', {...first, 'beatvolt.wasm': 'code2'}, false],
    ['one file more', {...first, 'icon-192.png': 'icon'}, false],
    ['a file renamed', {'index.html': 'page', 'beatvolt.wasm': 'code', 'data/b.txt': 'a'}, false],
  ];
  const before = written(first);
  it('lists every file of the site but itself and compressed copies', () => {
    const listed = written({...first, 'beatvolt.wasm.gz': 'zz'}).files;
    assert.deepEqual(listed, ['beatvolt.wasm', 'data/a.txt', 'index.html']);
  });
  for (const [name, files, same] of cases) {
    it(`${name}: ${same ? 'the same worker' : 'a new worker'}`, () => {
      assert.equal(written(files).version === before.version, same);
    });
  }
  it('a file name the list cannot hold stops the build', () => {
    assert.throws(() => written({"it's.js": 'x'}), (error) => /cannot hold/.test(error.stderr));
  });
});
