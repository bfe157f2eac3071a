#pragma once
// SdlAudioOutput: real sound for the window host, through SDL's mixer.
//
// Each clip is converted once from its 16-bit samples, rate and channels to the device's format
// and kept as a chunk while anyone holds the clip; chunks no one else holds are let go when a new
// clip arrives. Every play takes a free mixer channel (adding channels when all are busy, up to
// max_channels), so pads overlap; stop() ends that voice only, and a voice that has ended or
// whose channel went to a later voice is left alone. The mixer's channels are process-wide: keep
// one SdlAudioOutput at a time. Main loop only (the mixer mixes on SDL's audio thread).
#include <SDL_mixer.h>

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "render/sdl_handles.h"

namespace bv {

class AudioUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AudioOptions {
  int frequency = 44100;
  int channels = 16;      // mixer channels at start
  int max_channels = 64;  // beyond this, a play with every channel busy is dropped
  int buffer_frames = 1024;
};

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the default sound device; throws AudioUnavailable with SDL's reason when there is none.
  explicit SdlAudioOutput(AudioOptions options = {});
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  Voice play(const ClipHandle& clip, float volume, bool loop) override;
  void stop(Voice voice) override;

  bool is_playing(Voice voice) const;
  std::size_t cached_clip_count() const { return m_clips.size(); }
  int channel_count() const { return static_cast<int>(m_channel_voices.size()); }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };
  struct CachedClip {
    ClipHandle clip;  // held, so no other clip can take its address while cached
    std::vector<Uint8> samples;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };

  Mix_Chunk* chunk_of(const ClipHandle& clip);
  void release_unheld_clips();
  int channel_of(Voice voice) const;

  class Device {
   public:
    explicit Device(const AudioOptions& options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
  };

  SdlSubsystem m_audio;  // first: outlives the device
  Device m_device;       // before the chunks: closing it comes last
  AudioOptions m_options;
  std::unordered_map<const AudioClip*, CachedClip> m_clips;
  std::vector<Voice> m_channel_voices;  // the voice each channel plays or played last
  Voice m_next_voice = 1;
};

}  // namespace bv
