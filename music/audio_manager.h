#pragma once
// AudioManager: the background-music player. A play/stop toggle, next and previous through the
// scene's track list, a stop command, and a label with the name of the clip the player holds.
// The toggle shows the banner ad and the stop command hides it, through the registered ad
// manager. Its commands run on the main loop, bound to on-screen controls.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/audio.h"
#include "core/component.h"
#include "core/label.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

class AudioManager final : public Component {
 public:
  static constexpr std::string_view type_name = "AudioManager";
  static constexpr std::string_view watcher_name = "WaitForMusicEnd";

  std::vector<ClipHandle> musicClips;
  Ref<Label> clipTitleText;
  Ref<Label> clipTimeText;      // set in scenes, used by no code
  Ref<SceneObject> beatscreen;  // set in scenes, used by no code

  void before_first_frame() override;

  void PlayMusic();
  void NextTitle();
  void PreviousTitle();
  void StopMusic();

  template <class Builder>
  static void declare(Builder& c) {
    c.field("musicClips", &AudioManager::musicClips);
    c.private_field("currentTrack", &AudioManager::currentTrack);
    c.private_field("source", &AudioManager::source);
    c.private_field("isPlaying", &AudioManager::isPlaying);
    c.field("clipTitleText", &AudioManager::clipTitleText);
    c.field("clipTimeText", &AudioManager::clipTimeText);
    c.field("beatscreen", &AudioManager::beatscreen);
    c.private_field("fullLength", &AudioManager::fullLength);
    c.command("PlayMusic", &AudioManager::PlayMusic);
    c.command("NextTitle", &AudioManager::NextTitle);
    c.command("PreviousTitle", &AudioManager::PreviousTitle);
    c.command("StopMusic", &AudioManager::StopMusic);
    c.template requires_companion<AudioPlayer>();
  }

 private:
  void ShowCurrentTitle();
  Routine WaitForMusicEnd();
  // Puts clip currentTrack on the player, plays it, titles it and starts a watcher; a track
  // list without that index gets a log line instead.
  void play_current_track();

  std::int32_t currentTrack = 0;
  Ref<AudioPlayer> source;
  bool isPlaying = false;       // nothing reads it
  std::int32_t fullLength = 0;  // nothing reads it
};

}  // namespace bv
