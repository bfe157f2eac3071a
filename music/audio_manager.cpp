#include "music/audio_manager.h"

#include <string>

#include "ads/admanager.h"

namespace bv {

void AudioManager::before_first_frame() {
  // The loader adds the player as the required companion; a hand-built object may lack it, and
  // then every command meets an unset 'source' under the engine's guard.
  if (AudioPlayer* player = find_component<AudioPlayer>()) source = ref_to(*player);
}

void AudioManager::ShowCurrentTitle() {
  const ClipHandle& clip = source->clip_handle();
  if (!clip) {
    log("AudioManager on " + object().path() + ": the audio player holds no clip");
    return;
  }
  clipTitleText->set_text(clip->name);
  fullLength = static_cast<std::int32_t>(clip->length_seconds);  // truncates toward zero
}

void AudioManager::PlayMusic() {
  ShowCurrentTitle();  // first, so the label names the clip the player holds now
  Admanager::instance->showbanner();
  // A stop, not a pause: the next play starts the clip from its beginning.
  if (source->is_playing()) {
    source->Stop();
    isPlaying = false;
  } else {
    source->Play();
    isPlaying = true;
  }
  // The track index moves back although the player's clip stays: the next NextTitle or
  // PreviousTitle starts from there.
  --currentTrack;
  if (currentTrack < 0) currentTrack = static_cast<std::int32_t>(musicClips.size()) - 1;
  start_routine(watcher_name, WaitForMusicEnd());
}

void AudioManager::NextTitle() {
  source->Stop();
  ++currentTrack;
  // Wraps to index 1, never to 0: clip 0 is reached through PreviousTitle only.
  if (currentTrack > static_cast<std::int32_t>(musicClips.size()) - 1) currentTrack = 1;
  play_current_track();
}

void AudioManager::PreviousTitle() {
  source->Stop();
  --currentTrack;
  if (currentTrack < 0) currentTrack = static_cast<std::int32_t>(musicClips.size()) - 1;
  play_current_track();
}

void AudioManager::play_current_track() {
  if (currentTrack < 0 || currentTrack >= static_cast<std::int32_t>(musicClips.size())) {
    log("AudioManager on " + object().path() + ": musicClips holds no clip at index " +
        std::to_string(currentTrack));
    return;
  }
  source->set_clip(musicClips[static_cast<std::size_t>(currentTrack)]);
  source->Play();
  ShowCurrentTitle();
  start_routine(watcher_name, WaitForMusicEnd());
}

void AudioManager::StopMusic() {
  stop_routine(watcher_name);  // every run this component started
  source->Stop();
  Admanager::instance->hidebanner();
}

Routine AudioManager::WaitForMusicEnd() {
  while (source->is_playing()) co_await next_frame();
}

}  // namespace bv
