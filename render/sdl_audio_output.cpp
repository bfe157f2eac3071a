/*
 * Plays clips through SDL's mixer: play() fetches or converts the clip's chunk, starts it on a
 * free channel and notes the voice id against that channel, which is how stop() and is_playing()
 * find it again. Meanwhile after_mix() runs on the audio thread, limits each mixed buffer in place
 * and exchanges focus, counts and latency marks with the main loop through the atomics in MixTap.
 * Construction goes from subsystem to device to tap; teardown unhooks the tap and silences the
 * channels before the chunks are freed and the device closes.
 */
#include "render/sdl_audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "render/stderr_capture.h"

namespace bv {
namespace {

constexpr int output_channels = 2;
constexpr float limiter_release_seconds = 0.1f;

// The driver's own complaints go to `lines`; what the app says is the exception's reason.
SdlSubsystem start_audio(std::vector<std::string>& lines) {
  StderrCapture capture;
  std::optional<SdlSubsystem> first;
  try {
    first.emplace(SDL_INIT_AUDIO);
  } catch (const std::runtime_error& error) {
    throw AudioUnavailable(std::string("no sound device (") + error.what() + ")", capture.take());
  }
  lines = capture.take();
  // SDL counts starts: this one finds the subsystem up, and `first` ends only after it.
  return SdlSubsystem(SDL_INIT_AUDIO);
}

}  // namespace

SdlAudioOutput::Device::Device(const AudioOptions& options,
                               std::vector<std::string>& library_lines) {
  StderrCapture capture;
  // Float mixing: voices add up beyond full scale and the limiter brings the sum back.
  const int opened = Mix_OpenAudioDevice(
      options.frequency, AUDIO_F32SYS, output_channels, options.buffer_frames, nullptr,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  std::vector<std::string> lines = capture.take();
  library_lines.insert(library_lines.end(), lines.begin(), lines.end());
  if (opened != 0) {
    throw AudioUnavailable(std::string("no sound device (") + Mix_GetError() + ")",
                           std::move(library_lines));
  }
  Uint16 format = 0;
  int channels = 0;
  // The flags above let the device choose another rate, so the real one is read back; the limiter
  // is built with it.
  Mix_QuerySpec(&m_frequency, &format, &channels);
}

SdlAudioOutput::Device::~Device() {
  Mix_CloseAudio();
}

SdlAudioOutput::MixTap::MixTap(const AudioOptions& options, int frequency)
    : limiter(options.ceiling, limiter_release_seconds, frequency, output_channels) {}

void SdlAudioOutput::MixTap::after_mix(void* opaque, Uint8* stream, int bytes) {
  auto& tap = *static_cast<MixTap*>(opaque);
  // Format and channel count were not allowed to change on opening, so the bytes are interleaved
  // stereo floats: 2048 bytes are 512 samples, or 256 frames.
  const std::span<float> samples(reinterpret_cast<float*>(stream),
                                 static_cast<std::size_t>(bytes) / sizeof(float));
  tap.limiter.process(samples, tap.focus.load(std::memory_order_relaxed));
  tap.buffer_frames.store(static_cast<int>(samples.size() / output_channels),
                          std::memory_order_relaxed);
  tap.limited_buffers.store(tap.limiter.limited_buffers(), std::memory_order_relaxed);
  // Plays take the mixer's lock, so a voice noted before this buffer began is in it.
  if (const std::uint64_t input = tap.pending_input.exchange(0); input != 0) {
    // Stored before the count goes up, so a main loop that sees the new count reads a time at
    // least that new.
    tap.latency_ticks.store(SDL_GetPerformanceCounter() - input);
    tap.latencies.fetch_add(1);
  }
}

SdlAudioOutput::SdlAudioOutput(AudioOptions options)
    : m_audio(start_audio(m_library_lines)),
      m_device(options, m_library_lines),
      m_options(options),
      m_tap(options, m_device.frequency()) {
  // One entry for each channel the mixer really made; 0 means no voice.
  m_channel_voices.assign(static_cast<std::size_t>(Mix_AllocateChannels(options.channels)), 0);
  Mix_SetPostMix(&MixTap::after_mix, &m_tap);
}

SdlAudioOutput::~SdlAudioOutput() {
  // The tap must be unhooked first: m_tap is destroyed before m_device closes, and the audio
  // thread would otherwise still call into it.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  m_clips.clear();
}

std::optional<double> SdlAudioOutput::take_latency() {
  const std::uint64_t measured = m_tap.latencies.load();
  // Only the count is compared, so when several plays were measured between two calls, the latest
  // time is returned once.
  if (measured == m_latencies_taken) return std::nullopt;
  m_latencies_taken = measured;
  return static_cast<double>(m_tap.latency_ticks.load()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

AudioDeviceFacts SdlAudioOutput::facts() const {
  return {m_device.frequency(), m_tap.buffer_frames.load(std::memory_order_relaxed),
          m_tap.limited_buffers.load(std::memory_order_relaxed)};
}

AudioOutput::Voice SdlAudioOutput::play(const ClipHandle& clip, float volume, bool loop) {
  const Voice voice = m_next_voice++;
  Mix_Chunk* chunk = chunk_of(clip);
  if (chunk == nullptr) return voice;  // nothing to hear; the voice id still stands for the play
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && channel_count() < m_options.max_channels) {
    // Doubling from the default 16 gives 32, then 64; with all of those busy the play is dropped.
    const int grown = std::min(m_options.max_channels, channel_count() * 2);
    m_channel_voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return voice;
  // A mixer channel keeps its volume from the voice before, so each play sets its own: 0.5 becomes
  // 64 of 128.
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // The mark is used up by the first play that gets a channel, so later plays are not measured
  // against the same input.
  if (m_input_counter != 0) m_tap.pending_input.store(std::exchange(m_input_counter, 0));
  // Overwrites the ended voice's id, so a late stop() for that one finds no channel and cannot cut
  // off this voice.
  m_channel_voices[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

void SdlAudioOutput::stop(Voice voice) {
  const int channel = channel_of(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  m_channel_voices[static_cast<std::size_t>(channel)] = 0;
}

bool SdlAudioOutput::is_playing(Voice voice) const {
  const int channel = channel_of(voice);
  // An id stays in its entry after the sound ends, so the mixer is asked as well.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlAudioOutput::channel_of(Voice voice) const {
  // Unused entries hold 0, so looking it up would wrongly find one.
  if (voice == 0) return -1;
  const auto found = std::find(m_channel_voices.begin(), m_channel_voices.end(), voice);
  return found == m_channel_voices.end() ? -1 : static_cast<int>(found - m_channel_voices.begin());
}

Mix_Chunk* SdlAudioOutput::chunk_of(const ClipHandle& clip) {
  if (!clip || clip->samples.empty() || clip->channels <= 0 || clip->sample_rate <= 0)
    return nullptr;
  if (auto found = m_clips.find(clip.get()); found != m_clips.end())
    return found->second.chunk.get();
  release_unheld_clips();

  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  SDL_AudioCVT convert{};
  if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(clip->channels),
                        clip->sample_rate, format, static_cast<Uint8>(channels), frequency) < 0) {
    return nullptr;
  }
  const auto bytes = clip->samples.size() * sizeof(std::int16_t);
  // SDL converts in place and needs len * len_mult bytes of room; the surplus is cut off
  // afterwards. Mono 16-bit at 24 kHz grows about eightfold for stereo float at 48 kHz.
  CachedClip cached{clip, std::vector<Uint8>(bytes * static_cast<std::size_t>(convert.len_mult)),
                    nullptr};
  std::memcpy(cached.samples.data(), clip->samples.data(), bytes);
  convert.buf = cached.samples.data();
  convert.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&convert) != 0) return nullptr;
  cached.samples.resize(static_cast<std::size_t>(convert.len_cvt));
  // The chunk borrows the samples; the vector's buffer does not move with the map entry.
  cached.chunk.reset(
      Mix_QuickLoad_RAW(cached.samples.data(), static_cast<Uint32>(convert.len_cvt)));
  if (!cached.chunk) return nullptr;
  return m_clips.emplace(clip.get(), std::move(cached)).first->second.chunk.get();
}

void SdlAudioOutput::release_unheld_clips() {
  for (auto it = m_clips.begin(); it != m_clips.end();) {
    // Held by the cache alone: no player has the clip any more, so none will stop its voice.
    // Freeing the chunk halts any channel still playing it.
    if (it->second.clip.use_count() == 1) {
      // Members are destroyed in reverse order, so the chunk goes before the samples it borrows.
      it = m_clips.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bv
