/*
 * Scales each buffer in place by a loudness gain and a focus gain, and carries both end values
 * into the next buffer, where the ramps go on from them. The buffers of one mix must therefore
 * pass through the same object in playing order.
 */
#include "render/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace bv {

// A release shorter than one frame is raised to one frame, which also avoids dividing by zero.
MixLimiter::MixLimiter(float ceiling, float release_seconds, int sample_rate, int channels)
    : m_ceiling(ceiling),
      m_release_per_frame(1.0f / std::max(1.0f, release_seconds * static_cast<float>(sample_rate))),
      m_channels(std::max(1, channels)) {}

void MixLimiter::process(std::span<float> samples, float focus) {
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  const float needed = peak > m_ceiling ? m_ceiling / peak : 1.0f;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(m_channels);
  if (needed < m_gain) ++m_limited_buffers;
  // Attack at once; release as a ramp that stays under what this buffer needs.
  const float start = std::min(m_gain, needed);
  // With a ceiling of 0.8, a peak of 1.6 needs 0.5, so start and end are both 0.5. If a quiet
  // buffer of 480 frames follows and the release lasts 48000 frames, it climbs from 0.5 to 0.51.
  const float end = std::min(needed, start + m_release_per_frame * static_cast<float>(frames));
  const float focus_start = m_focus;
  const float focus_end = std::clamp(focus, 0.0f, 1.0f);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const float along =
        frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 1.0f;
    const float gain =
        (start + (end - start) * along) * (focus_start + (focus_end - focus_start) * along);
    for (int channel = 0; channel < m_channels; ++channel) {
      float& sample =
          samples[frame * static_cast<std::size_t>(m_channels) + static_cast<std::size_t>(channel)];
      sample = std::clamp(sample * gain, -1.0f, 1.0f);
    }
  }
  m_gain = end;
  m_focus = focus_end;
}

}  // namespace bv
