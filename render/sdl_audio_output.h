#pragma once
// SdlAudioOutput: real sound for the window host, through SDL's mixer.
//
// The device is opened at 48 kHz with 256-frame buffers where it allows (about 5 ms each), and
// the mixer mixes in floating point, so voices add up without clipping; a limiter on the mixed
// buffer then holds the sum under full scale (render/mix_limiter.h). Each clip is converted once
// to the device's format and kept as a chunk while anyone holds the clip; chunks no one else holds
// are let go when a new clip arrives. Every play takes a free mixer channel (adding channels when
// all are busy, up to max_channels), so pads overlap; stop() ends that voice only, and a voice
// that has ended or whose channel went to a later voice is left alone.
//
// Audio focus: while the app does not hold it (a full-screen ad is on screen), its sound fades
// to silence within a buffer, and comes back when it is given back. Latency: a host that marks
// an input with note_input() before the play it causes gets, through take_latency(), the time
// from that input to the end of mixing the first buffer that carries the voice.
//
// What the sound library prints while the device opens is kept (library_lines()), not shown.
// The mixer's channels are process-wide: keep one SdlAudioOutput at a time. Main loop only (the
// mixer mixes on SDL's audio thread, where only the post-mix tap runs).
#include <SDL_mixer.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/audio.h"
#include "render/mix_limiter.h"
#include "render/sdl_handles.h"

namespace bv {

class AudioUnavailable : public std::runtime_error {
 public:
  AudioUnavailable(const std::string& reason, std::vector<std::string> lines)
      : std::runtime_error(reason), library_lines(std::move(lines)) {}
  std::vector<std::string> library_lines;  // what the sound library printed meanwhile
};

struct AudioOptions {
  int frequency = 48000;
  int buffer_frames = 256;
  int channels = 16;      // mixer channels at start
  int max_channels = 64;  // beyond this, a play with every channel busy is dropped
  float ceiling = 0.98f;  // of full scale: the limiter's most
};

// What the device gave and what the mixer saw.
struct AudioDeviceFacts {
  int frequency = 0;
  int buffer_frames = 0;              // of the last mixed buffer
  std::uint64_t limited_buffers = 0;  // buffers the limiter turned down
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

  void set_focus(bool app_has_focus) { m_tap.focus.store(app_has_focus ? 1.0f : 0.0f); }
  bool app_has_focus() const { return m_tap.focus.load() > 0.0f; }
  // The next play answers the input read at this SDL performance-counter value.
  void note_input(std::uint64_t counter) { m_input_counter = counter; }
  // Seconds from a noted input to its voice's first mixed buffer, once per measured play.
  std::optional<double> take_latency();
  AudioDeviceFacts facts() const;
  const std::vector<std::string>& library_lines() const { return m_library_lines; }

  bool is_playing(Voice voice) const;
  int voices_playing() const { return Mix_Playing(-1); }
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
  // State the audio thread's post-mix tap shares with the main loop.
  struct MixTap {
    MixTap(const AudioOptions& options, int frequency);
    static void after_mix(void* tap, Uint8* stream, int bytes);

    MixLimiter limiter;  // audio thread only
    std::atomic<float> focus{1.0f};
    std::atomic<std::uint64_t> pending_input{0};
    std::atomic<std::uint64_t> latency_ticks{0};
    std::atomic<std::uint64_t> latencies{0};
    std::atomic<int> buffer_frames{0};
    std::atomic<std::uint64_t> limited_buffers{0};
  };

  Mix_Chunk* chunk_of(const ClipHandle& clip);
  void release_unheld_clips();
  int channel_of(Voice voice) const;

  class Device {
   public:
    Device(const AudioOptions& options, std::vector<std::string>& library_lines);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    int frequency() const { return m_frequency; }

   private:
    int m_frequency = 0;
  };

  std::vector<std::string> m_library_lines;  // first: the device's opening fills it
  SdlSubsystem m_audio;                      // outlives the device
  Device m_device;                           // before the chunks: closing it comes last
  AudioOptions m_options;
  MixTap m_tap;
  std::unordered_map<const AudioClip*, CachedClip> m_clips;
  std::vector<Voice> m_channel_voices;  // the voice each channel plays or played last
  Voice m_next_voice = 1;
  std::uint64_t m_input_counter = 0;
  std::uint64_t m_latencies_taken = 0;
};

}  // namespace bv
