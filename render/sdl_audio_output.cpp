#include "render/sdl_audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace bv {
namespace {

SdlSubsystem start_audio() {
  try {
    return SdlSubsystem(SDL_INIT_AUDIO);
  } catch (const std::runtime_error& error) {
    throw AudioUnavailable(std::string("no sound device (") + error.what() + ")");
  }
}

}  // namespace

SdlAudioOutput::Device::Device(const AudioOptions& options) {
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.buffer_frames) != 0) {
    throw AudioUnavailable(std::string("no sound device (") + Mix_GetError() + ")");
  }
}

SdlAudioOutput::Device::~Device() {
  Mix_CloseAudio();
}

SdlAudioOutput::SdlAudioOutput(AudioOptions options)
    : m_audio(start_audio()), m_device(options), m_options(options) {
  m_channel_voices.assign(static_cast<std::size_t>(Mix_AllocateChannels(options.channels)), 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  m_clips.clear();
}

AudioOutput::Voice SdlAudioOutput::play(const ClipHandle& clip, float volume, bool loop) {
  const Voice voice = m_next_voice++;
  Mix_Chunk* chunk = chunk_of(clip);
  if (chunk == nullptr) return voice;  // nothing to hear; the voice id still stands for the play
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && channel_count() < m_options.max_channels) {
    const int grown = std::min(m_options.max_channels, channel_count() * 2);
    m_channel_voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return voice;
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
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
  return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlAudioOutput::channel_of(Voice voice) const {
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
      it = m_clips.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bv
