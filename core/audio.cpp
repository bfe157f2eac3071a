#include "core/audio.h"

#include <cmath>

#include "core/engine.h"

namespace bv {

void AudioPlayer::Play() {
  // A play starts the clip from its beginning, also when it is playing already.
  if (m_playing) engine().audio_output().stop(m_voice);
  m_playing = clip != nullptr;
  m_started_at = engine().time();
  if (m_playing) m_voice = engine().audio_output().play(clip, volume, loop);
}

AudioPlayer::~AudioPlayer() {
  // A voice exists only after a Play, which found the engine.
  if (m_playing && m_voice != 0) engine().audio_output().stop(m_voice);
}

float AudioPlayer::time_seconds() const {
  if (!is_playing()) return 0.0f;
  const double elapsed = engine().time() - m_started_at;
  const double length = length_seconds();
  return static_cast<float>(loop && length > 0.0 ? std::fmod(elapsed, length) : elapsed);
}

void AudioPlayer::Stop() {
  if (m_playing) engine().audio_output().stop(m_voice);
  m_playing = false;
}

bool AudioPlayer::is_playing() const {
  if (!m_playing || !clip) return false;
  if (loop) return true;
  // Plays for the clip's length on the frame clock.
  return engine().time() < m_started_at + static_cast<double>(clip->length_seconds);
}

}  // namespace bv
