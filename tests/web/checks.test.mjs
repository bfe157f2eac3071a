// The browser tests' own checkers, both ways, on small pages made here: a clean page shows no
// problem and each kind of broken page shows its own; the screenshot compare takes the same
// picture and refuses a wrong one. Also what the site server must give a browser: WebAssembly
// streamed with its type, compressed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {compareImages, launch, openPage, readPng, serve, sourceDir} from './harness.mjs';

// Every page names its icon: a browser asks for /favicon.ico otherwise, a 404 like any other.
const head = '<!doctype html><link rel="icon" href="data:,"><title>x</title>';
const pages = {
  'clean.html': head + '<p>fine</p><script>console.log("hello")</script>',
  'console_error.html': head + '<script>console.error("it broke")</script>',
  'throws.html': head + '<script>null.field</script>',
  'missing_script.html': head + '<script src="gone.js"></script>',
  'unhandled_rejection.html':
      head + '<script>Promise.reject(new Error("late"))</script>',
  'wasm.html': `${head}<script>
    WebAssembly.instantiateStreaming(fetch('empty.wasm'))
      .then(() => { document.title = 'instantiated'; })
      .catch((error) => { document.title = 'refused: ' + error.message; });
  </script>`,
};

let browser, server, scratch;
before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'beatvolt-web-checks-'));
  for (const [name, text] of Object.entries(pages)) fs.writeFileSync(path.join(scratch, name), text);
  fs.writeFileSync(path.join(scratch, 'index.html'), pages['clean.html']);
  // The smallest valid module, padded with a custom section so that compression has work.
  const custom = Buffer.concat([Buffer.from([0, 0x80, 0x40, 1, 0x78]), Buffer.alloc(8190)]);
  fs.writeFileSync(path.join(scratch, 'empty.wasm'),
                   Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), custom]));
  [browser, server] = await Promise.all([launch(), serve(scratch)]);
});
after(async () => {
  await Promise.all([browser?.close(), server?.close()]);
  fs.rmSync(scratch, {recursive: true, force: true});
});

describe('a page\'s problems', {timeout: 60000}, () => {
  const cases = [
    ['clean.html', null],
    ['console_error.html', /console error: it broke/],
    ['throws.html', /uncaught: .*null/],
    ['missing_script.html', /HTTP 404: .*gone\.js/],
    ['unhandled_rejection.html', /uncaught: late/],
  ];
  for (const [file, expected] of cases) {
    it(`${file}: ${expected ? 'reported' : 'none'}`, async () => {
      const {page, problems, console: lines} = await openPage(browser);
      await page.goto(server.url + file, {waitUntil: 'load'});
      await new Promise((resolve) => setTimeout(resolve, 100));
      await page.close();
      if (expected) {
        assert.ok(problems.some((line) => expected.test(line)), problems.join('\n') || 'no problem');
      } else {
        assert.deepEqual(problems, []);
        assert.deepEqual(lines, ['hello']);
      }
    });
  }
});

describe('the site server and a browser', {timeout: 60000}, () => {
  it('streams WebAssembly with its type, compressed', async () => {
    const {page, problems} = await openPage(browser);
    const wasm = page.waitForResponse((response) => response.url().endsWith('empty.wasm'));
    await page.goto(server.url + 'wasm.html', {waitUntil: 'load'});
    const response = await wasm;
    await page.waitForFunction(() => document.title !== 'x');
    assert.equal(await page.title(), 'instantiated');
    assert.equal(response.headers()['content-type'], 'application/wasm');
    assert.equal(response.headers()['content-encoding'], 'gzip');
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('the screenshot compare', () => {
  const reference = readPng(path.join(sourceDir, 'docs/screens/song_list.png'));
  const changed = (edit) => {
    const copy = {width: reference.width, height: reference.height,
                  data: Buffer.from(reference.data)};
    edit(copy);
    return copy;
  };
  const each = (image, from, to, change) => {
    for (let i = from * 4; i < to * 4; i += 4) change(image.data, i);
  };
  const cases = [
    ['the same picture', reference, true],
    ['every pixel off by a little', changed((image) =>
       each(image, 0, image.width * image.height, (d, i) => { d[i] = Math.min(255, d[i] + 10); })),
     true],
    ['a few pixels far off', changed((image) =>
       each(image, 0, 200, (d, i) => { d[i] = 255 - d[i]; })), true],
    ['a band of rows far off', changed((image) =>
       each(image, 400 * image.width, 460 * image.width, (d, i) => { d[i + 1] = 255 - d[i + 1]; })),
     false],
    ['another size', {width: 540, height: 900, data: reference.data.subarray(0, 540 * 900 * 4)},
     false],
  ];
  for (const [name, image, same] of cases) {
    it(`${name}: ${same ? 'matches' : 'differs'}`, () => {
      const result = compareImages(image, reference);
      assert.equal(result.ok, same, result.message);
    });
  }
});
