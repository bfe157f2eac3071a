// The site as a person on a phone meets it, in Chromium headless: the page starts with no error,
// the title gives way to the song list as the window draws it, a touch starts the sound, and a
// touch on a song's "Watch video" plays the rewarded video whose reward unlocks the song and
// starts its countdown. What the page shows is compared with the window's pictures
// (docs/screens/, docs/screenshot.png), in the phone screen's 540x960 points.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {compareImages, crop, launch, openPage, serve, waitForLine, waitForScreen} from './harness.mjs';
import {part, parts, screens, wrong} from './screens.mjs';

const taps = {
  playerPlay: [270, 336],
  song2WatchVideo: [425, 496],
  videoClose: [450, 66],
};
const rewardLine = 'HandleRewardBasedVideoRewarded event received for 10 coins';

let browser, server, page, problems, lines;
before(async () => {
  [browser, server] = await Promise.all([launch(), serve()]);
  ({page, problems, console: lines} = await openPage(browser));
  await page.goto(server.url, {waitUntil: 'load'});
});
after(async () => Promise.all([browser?.close(), server?.close()]));

async function tap([x, y]) {
  await page.touchscreen.tap(x, y);
}

describe('the page on a phone', {timeout: 120000}, () => {
  it('starts with the title and no console error', async () => {
    await waitForScreen(page, 'the title screen', screens.title, {region: parts.titleLogo, ...part});
    assert.deepEqual(problems, []);
  });

  it('the title gives way to the song list', async () => {
    for (const region of [parts.listTop, parts.listRows]) {
      await waitForScreen(page, 'the song list', screens.songList, {region, ...part}, 5);
    }
  });

  it('a touch starts the sound', async () => {
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await tap(taps.playerPlay);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running',
                               {timeout: 5000});
    assert.ok(lines.some((line) => /^audio: running at \d+ Hz, base latency/.test(line)),
              lines.join('\n'));
  });

  it('the song list, music playing and banner shown, is the window\'s picture', async () => {
    // As docs/screens/song_list.png was made: 2.5 s after the banner shows.
    await waitForScreen(page, 'the banner', screens.songList, {region: parts.banner, ...part}, 6);
    await new Promise((resolve) => setTimeout(resolve, 2500));
    await waitForScreen(page, 'the song list as the window draws it', screens.songList, {}, 2);
  });

  it('"Watch video" plays the rewarded video; the reward unlocks the song, its countdown starts',
     async () => {
       await tap(taps.song2WatchVideo);
       await waitForScreen(page, 'the rewarded video', screens.rewardedVideo,
                           {region: parts.videoTitle, ...part}, 3);
       await waitForLine(lines, rewardLine, 8);
       await tap(taps.videoClose);
       await waitForScreen(page, 'song 02 unlocked (its Play button)', screens.unlocked,
                           {region: parts.song2Button, ...part}, 3);
       // The countdown begins 10 s after the reward.
       await waitForScreen(page, 'song 02 counting down ("Time Left")', screens.unlocked,
                           {region: parts.song2Countdown, ...part}, 13);
       assert.deepEqual(problems, []);
     });
});

describe('the parts compared', () => {
  for (const [name, right, other] of wrong) {
    it(`${name} tells its screen from another`, () => {
      const region = parts[name];
      assert.ok(compareImages(crop(right, region), crop(right, region), part).ok);
      const result = compareImages(crop(other, region), crop(right, region), part);
      assert.ok(!result.ok, result.message);
    });
  }
});

describe('a page that cannot start', {timeout: 60000}, () => {
  // The other way for the first check: the same site with its data file gone is noticed.
  it('is noticed: the data file missing', async () => {
    // A context of its own: the service worker the first page left would serve the file.
    const context = await browser.createBrowserContext();
    const broken = await openPage(context);
    await broken.page.setRequestInterception(true);
    broken.page.on('request', (request) => {
      if (request.url().endsWith('/beatvolt.data')) request.respond({status: 404, body: ''});
      else request.continue();
    });
    await broken.page.goto(server.url, {waitUntil: 'load'});
    await assert.rejects(waitForScreen(broken.page, 'no title', screens.title,
                                       {region: parts.titleLogo, ...part}, 2), /not within 2 s/);
    await context.close();
    assert.ok(broken.problems.some((line) => /404: .*beatvolt\.data/.test(line)),
              broken.problems.join('\n'));
  });
});
