// Scenario scripts in the page (index.html?script=URL): the runner's closing line, its failing
// lines and its exit status in <pre id="result">, the same as `beatvolt play` gives for the same
// script: the shipped walk-through passes, a failing script and an invalid one are told apart.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launch, openPage, serve, siteDir, sourceDir} from './harness.mjs';

const scripts = {
  'walkthrough.script': fs.readFileSync(path.join(sourceDir, 'docs/examples/walkthrough.script')),
  'still_title.script': 'seconds 2.5\nexpect Title.active true\n',
  'bad_number.script': 'frames 1\nframes x\n',
};
const cases = [
  // script, exit status, the closing line, the failing lines
  ['walkthrough.script', 0, /^[1-9]\d* passed, 0 failed$/, []],
  ['still_title.script', 1, /^0 passed, 1 failed$/,
   [/^still_title\.script:2: expect Title\.active true failed: expected "true", actual "false"$/]],
  ['bad_number.script', 2, /^0 passed, 0 failed$/, [/^bad_number\.script:2: frames takes .*"x"$/]],
];

let browser, server, scratch;
before(async () => {
  // The site with the scripts beside it, so that they are its own files.
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'beatvolt-web-script-'));
  fs.cpSync(fs.realpathSync(siteDir), scratch, {recursive: true, dereference: true});
  fs.mkdirSync(path.join(scratch, 'scripts'));
  for (const [name, text] of Object.entries(scripts)) {
    fs.writeFileSync(path.join(scratch, 'scripts', name), text);
  }
  [browser, server] = await Promise.all([launch(), serve(scratch)]);
});
after(async () => {
  await Promise.all([browser?.close(), server?.close()]);
  fs.rmSync(scratch, {recursive: true, force: true});
});

async function playInPage(name) {
  const {page, problems, console: lines} = await openPage(browser);
  await page.goto(`${server.url}index.html?script=scripts/${name}`, {waitUntil: 'load'});
  await page.waitForFunction(() => document.getElementById('result').dataset.status !== undefined,
                             {timeout: 60000, polling: 100});
  const result = await page.evaluate(() => {
    const pre = document.getElementById('result');
    return {status: Number(pre.dataset.status), lines: pre.textContent.trimEnd().split('\n')};
  });
  await page.close();
  return {...result, problems, console: lines};
}

// The desktop's answer to the same script, from the build this tree made.
function playOnDesktop(name) {
  const binary = process.env.BEATVOLT_BINARY;
  assert.ok(binary, 'BEATVOLT_BINARY names the desktop beatvolt');
  const run = spawnSync(binary, ['play', `scripts/${name}`], {cwd: scratch, encoding: 'utf8'});
  return {status: run.status, stderr: run.stderr};
}

describe('?script= in the page', {timeout: 180000}, () => {
  for (const [name, status, closing, failing] of cases) {
    it(`${name}: exit status ${status}, as beatvolt play says`, async () => {
      const page = await playInPage(name);
      assert.equal(page.status, status, page.lines.join('\n'));
      assert.match(page.lines.at(-1), closing);
      const failingLines = page.lines.slice(0, -1);
      assert.equal(failingLines.length, failing.length, failingLines.join('\n'));
      failing.forEach((pattern, i) => assert.match(failingLines[i], pattern));
      // The console has them too.
      for (const line of page.lines) assert.ok(page.console.includes(line), line);
      assert.deepEqual(page.problems, []);

      const desktop = playOnDesktop(name);
      assert.equal(desktop.status, page.status);
      const desktopLines = desktop.stderr.trimEnd().split('\n');
      assert.equal(desktopLines.at(-1), page.lines.at(-1));
      for (const line of failingLines) {
        assert.ok(desktopLines.some((other) => other.endsWith(line)), `${line}\n${desktop.stderr}`);
      }
    });
  }
});
