#pragma once
// Audio clips and the audio player component.
//
// A clip is immutable once loaded and shared by every player that holds it; its name is its file
// name without the extension. The player "plays" for the clip's length on the frame clock, so its
// state is the same headless and in a window; the window host also sends the sound to the device.
// Its voice stops when its object stops being active in the hierarchy and when it is destroyed
// (a scene change), as a sound source in a scene does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/component.h"

namespace bv {

struct AudioClip {
  std::string name;
  float length_seconds = 0.0f;
  int sample_rate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved
};
using ClipHandle = std::shared_ptr<const AudioClip>;

// Where sound goes: nowhere headless, the sound device in a window.
class AudioOutput {
 public:
  using Voice = std::uint64_t;
  virtual ~AudioOutput() = default;
  virtual Voice play(const ClipHandle& clip, float volume, bool loop) = 0;
  virtual void stop(Voice voice) = 0;
};

class AudioPlayer final : public Component {
 public:
  static constexpr std::string_view type_name = "AudioPlayer";
  AudioPlayer() = default;
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;
  ~AudioPlayer() override;

  void on_deactivation() override { Stop(); }

  void Play();
  void Stop();
  bool is_playing() const;
  // Seconds into the clip (wrapping when it loops); 0 when stopped. Floats: their query text is
  // short enough to be read every frame without allocating.
  float time_seconds() const;
  float length_seconds() const { return clip ? clip->length_seconds : 0.0f; }
  const ClipHandle& clip_handle() const { return clip; }
  void set_clip(ClipHandle new_clip) { clip = std::move(new_clip); }

  ClipHandle clip;
  float volume = 1.0f;
  bool loop = false;

  template <class Builder>
  static void declare(Builder& c) {
    c.field("clip", &AudioPlayer::clip);
    c.field("volume", &AudioPlayer::volume).range(0.0, 1.0);
    c.field("loop", &AudioPlayer::loop);
    c.computed("playing", &AudioPlayer::is_playing);
    c.computed("time", &AudioPlayer::time_seconds);
    c.computed("length", &AudioPlayer::length_seconds);
    c.command("Play", &AudioPlayer::Play);
    c.command("Stop", &AudioPlayer::Stop);
  }

 private:
  bool m_playing = false;
  double m_started_at = 0.0;
  AudioOutput::Voice m_voice = 0;
};

}  // namespace bv
