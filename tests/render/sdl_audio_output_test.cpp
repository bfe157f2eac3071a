// Real sound on SDL's dummy audio driver: voices at once, stop by voice, one chunk per clip.
#include "render/sdl_audio_output.h"

#include <gtest/gtest.h>

#include "tests/support/dummy_sdl_drivers.h"
#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

// The tests play short generated clips of constant samples on an output opened on the dummy
// device, then ask it about single voices. Each play() returns a voice, which stop() and
// is_playing() take, while the cache counts clips, however many voices share one. Clips loop where
// a test needs a voice to be still sounding when it is asked.
ClipHandle tone(int sample_rate, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sample_rate = sample_rate;
  clip->channels = channels;
  clip->samples.assign(static_cast<std::size_t>(sample_rate * channels) / 10, 1000);
  clip->length_seconds = 0.1f;
  return clip;
}

class SdlAudioOutputTest : public ::testing::Test {
 protected:
  static AudioOptions dummy_device() {
    // Has to come before the output is constructed; doing it while the options are made for the
    // member's initialiser ensures that.
    test::use_dummy_sdl_drivers();
    AudioOptions options;
    options.channels = 2;
    // The ceiling that the fifth voice runs into below.
    options.max_channels = 4;
    return options;
  }
  // Looping voices play until stopped, whatever the dummy device's pace.
  SdlAudioOutput audio{dummy_device()};
};

TEST_F(SdlAudioOutputTest, VoicesOfOneClipPlayAtOnceAndStopOneByOne) {
  const ClipHandle kick = tone(22050, 1);
  const auto first = audio.play(kick, 1.0f, true);
  const auto second = audio.play(kick, 0.5f, true);
  EXPECT_NE(first, second);
  EXPECT_TRUE(audio.is_playing(first));
  EXPECT_TRUE(audio.is_playing(second));
  EXPECT_EQ(audio.cached_clip_count(), 1u);

  audio.stop(first);
  EXPECT_FALSE(audio.is_playing(first));
  EXPECT_TRUE(audio.is_playing(second));
  audio.stop(first);  // stopped already: nothing happens to the others
  EXPECT_TRUE(audio.is_playing(second));
}

TEST_F(SdlAudioOutputTest, AddsChannelsWhenAllAreBusyUpToTheLimit) {
  const ClipHandle pad = tone(44100, 2);
  std::vector<AudioOutput::Voice> voices;
  voices.reserve(5);
  // The fifth call still returns a voice, but it neither plays nor takes a channel from the first
  // four.
  for (int i = 0; i < 5; ++i) voices.push_back(audio.play(pad, 1.0f, true));
  EXPECT_EQ(audio.channel_count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(audio.is_playing(voices[static_cast<std::size_t>(i)])) << i;
  EXPECT_FALSE(audio.is_playing(voices[4])) << "a fifth voice on four channels";
}

TEST_F(SdlAudioOutputTest, ClipsNoOneHoldsAreLetGoWhenANewClipArrives) {
  ClipHandle old_clip = tone(8000, 1);
  audio.play(old_clip, 1.0f, false);
  // Letting go alone does not shrink the cache; the old clip leaves when the next new one is
  // played.
  old_clip.reset();
  EXPECT_EQ(audio.cached_clip_count(), 1u);
  const ClipHandle kept = tone(8000, 1);
  audio.play(kept, 1.0f, false);
  EXPECT_EQ(audio.cached_clip_count(), 1u);
}

TEST_F(SdlAudioOutputTest, NothingToPlayStillGivesAVoice) {
  const auto voice = audio.play(nullptr, 1.0f, false);
  // Voice 0 is not handed out even without a clip, and stopping such a voice has to be harmless.
  EXPECT_NE(voice, 0u);
  EXPECT_FALSE(audio.is_playing(voice));
  audio.stop(voice);
  EXPECT_EQ(audio.cached_clip_count(), 0u);
}

}  // namespace
}  // namespace bv
