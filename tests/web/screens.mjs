// The window's pictures of the app (docs/screens/, docs/screenshot.png) and the parts of them the
// browser tests look at, in the phone screen's 540x960 points.
import path from 'node:path';

import {readPng, sourceDir} from './harness.mjs';

const picture = (name) => readPng(path.join(sourceDir, 'docs', name));
export const screens = {
  title: picture('screens/title.png'),
  songList: picture('screens/song_list.png'),
  rewardedVideo: picture('screens/rewarded_video.png'),
  // Song 02 unlocked by a video and counting down.
  unlocked: picture('screenshot.png'),
};
// Parts of the screen, in its points, each with a picture it must not match (what a wrong or
// blank screen would show there). The song list's parts leave out the music player and the
// banner, which change with time.
export const parts = {
  titleLogo: {x: 185, y: 388, width: 170, height: 44},
  listTop: {x: 0, y: 0, width: 540, height: 245},
  listRows: {x: 0, y: 370, width: 540, height: 500},
  banner: {x: 30, y: 885, width: 480, height: 75},
  videoTitle: {x: 115, y: 355, width: 310, height: 45},
  song2Button: {x: 380, y: 466, width: 134, height: 60},
  song2Countdown: {x: 75, y: 505, width: 90, height: 22},
};
export const wrong = [
  ['titleLogo', screens.title, screens.songList],
  ['listTop', screens.songList, screens.title],
  ['listRows', screens.songList, screens.title],
  ['banner', screens.songList, screens.title],
  ['videoTitle', screens.rewardedVideo, screens.songList],
  ['song2Button', screens.unlocked, screens.songList],
  ['song2Countdown', screens.unlocked, screens.songList],
];
// A part is mostly text, drawn by another build of the same face: its edges are smoothed a little
// otherwise, some a pixel further off than the compare forgives.
export const part = {channel: 48, fraction: 0.05};
