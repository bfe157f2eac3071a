#pragma once
// MixLimiter: keeps a float mix under its ceiling, so many voices at once never clip, and applies
// the app's audio focus (silent while an ad holds it), without clicks.
//
// Per buffer: the gain drops at once to what the buffer's loudest sample needs and recovers
// towards 1 over `release_seconds`; the focus gain glides to its target over one buffer. Pure:
// the audio thread calls process() on each mixed buffer; tests call it on made-up ones.
#include <cstdint>
#include <span>

namespace bv {

class MixLimiter {
 public:
  MixLimiter(float ceiling, float release_seconds, int sample_rate, int channels);

  // `focus`: 1 the app's sound plays, 0 it is silent (another holds the audio focus).
  void process(std::span<float> samples, float focus);

  float gain() const { return m_gain; }
  std::uint64_t limited_buffers() const { return m_limited_buffers; }

 private:
  float m_ceiling;
  float m_release_per_frame;
  int m_channels;
  float m_gain = 1.0f;
  float m_focus = 1.0f;
  std::uint64_t m_limited_buffers = 0;
};

}  // namespace bv
