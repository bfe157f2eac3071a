// The limiter on the mixed buffer: many voices at once stay under the ceiling, quiet mixes pass
// untouched, the gain comes back after a loud burst, and the audio focus silences without a jump.
#include "render/mix_limiter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace bv {
namespace {

constexpr int rate = 48000;
constexpr int frames = 256;

// `voices` full-scale-ish sines of different pitches summed, as float mixing leaves them.
std::vector<float> mix_of(int voices, float amplitude, int buffer_index = 0) {
  std::vector<float> samples(frames * 2);
  for (int frame = 0; frame < frames; ++frame) {
    float sum = 0.0f;
    const int t = buffer_index * frames + frame;
    for (int voice = 0; voice < voices; ++voice)
      sum += amplitude * std::sin(0.01f * static_cast<float>((voice + 1) * t) + 0.3f * voice);
    samples[frame * 2] = sum;
    samples[frame * 2 + 1] = sum;
  }
  return samples;
}

float peak_of(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

struct Loudness {
  const char* name;
  int voices;
  float amplitude;
};

TEST(MixLimiterTest, ManyVoicesNeverPassTheCeiling) {
  for (const Loudness row :
       {Loudness{"one pad", 1, 0.9f}, Loudness{"four pads", 4, 0.9f},
        Loudness{"sixteen pads", 16, 0.9f}, Loudness{"sixty-four", 64, 1.0f}}) {
    SCOPED_TRACE(row.name);
    MixLimiter limiter(0.98f, 0.1f, rate, 2);
    for (int buffer = 0; buffer < 40; ++buffer) {
      std::vector<float> samples = mix_of(row.voices, row.amplitude, buffer);
      limiter.process(samples, 1.0f);
      EXPECT_LE(peak_of(samples), 0.98f + 1e-6f) << "buffer " << buffer;
    }
  }
}

TEST(MixLimiterTest, AQuietMixPassesUntouched) {
  MixLimiter limiter(0.98f, 0.1f, rate, 2);
  std::vector<float> samples = mix_of(2, 0.3f);
  const std::vector<float> before = samples;
  limiter.process(samples, 1.0f);
  EXPECT_EQ(samples, before);
  EXPECT_EQ(limiter.limited_buffers(), 0u);
}

TEST(MixLimiterTest, TheGainComesBackAfterABurst) {
  MixLimiter limiter(0.98f, 0.1f, rate, 2);
  std::vector<float> loud = mix_of(16, 0.9f);
  limiter.process(loud, 1.0f);
  EXPECT_LT(limiter.gain(), 0.5f);
  EXPECT_EQ(limiter.limited_buffers(), 1u);
  // 0.1 s of quiet buffers: back to full gain.
  for (int buffer = 0; buffer < rate / 10 / frames + 1; ++buffer) {
    std::vector<float> quiet = mix_of(1, 0.1f, buffer);
    limiter.process(quiet, 1.0f);
  }
  EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(MixLimiterTest, LosingTheFocusFadesToSilenceWithinABufferAndBack) {
  MixLimiter limiter(0.98f, 0.1f, rate, 2);
  std::vector<float> fading(frames * 2, 0.5f);
  limiter.process(fading, 0.0f);
  EXPECT_FLOAT_EQ(fading.front(), 0.5f) << "no jump at the buffer's start";
  EXPECT_FLOAT_EQ(fading.back(), 0.0f);
  std::vector<float> silent(frames * 2, 0.5f);
  limiter.process(silent, 0.0f);
  EXPECT_EQ(peak_of(silent), 0.0f);
  std::vector<float> back(frames * 2, 0.5f);
  limiter.process(back, 1.0f);
  EXPECT_FLOAT_EQ(back.front(), 0.0f);
  EXPECT_FLOAT_EQ(back.back(), 0.5f);
}

}  // namespace
}  // namespace bv
