// The audio player's voice follows its object: it stops when the object leaves the active
// hierarchy and when the player is destroyed, and a retrigger restarts it.
#include <gtest/gtest.h>

#include "core/audio.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

class RecordingOutput final : public AudioOutput {
 public:
  Voice play(const ClipHandle&, float, bool) override {
    playing.push_back(++last);
    return last;
  }
  void stop(Voice voice) override { std::erase(playing, voice); }

  std::vector<Voice> playing;
  Voice last = 0;
};

class AudioPlayerTest : public ::testing::Test {
 protected:
  AudioPlayerTest() {
    t.runtime().set_audio_output(output);
    auto clip = std::make_shared<AudioClip>();
    clip->length_seconds = 2.0f;
    player.clip = clip;
    player.loop = true;
  }

  RecordingOutput output;
  test::TestRuntime t;
  SceneObject& screen = t.object("Screen");
  SceneObject& pad = t.object("Pad", &screen);
  AudioPlayer& player = t.add<AudioPlayer>(pad);
};

TEST_F(AudioPlayerTest, ARetriggerRestartsTheOneVoice) {
  player.Play();
  player.Play();
  EXPECT_EQ(output.playing, std::vector<AudioOutput::Voice>{2});
}

TEST_F(AudioPlayerTest, LeavingTheActiveHierarchyStopsTheVoice) {
  player.Play();
  screen.set_active(false);
  EXPECT_TRUE(output.playing.empty());
  EXPECT_FALSE(player.is_playing());
}

TEST_F(AudioPlayerTest, DestroyingThePlayerStopsTheVoice) {
  player.Play();
  t.world().destroy(screen);
  t.world().flush();
  EXPECT_TRUE(output.playing.empty());
}

TEST_F(AudioPlayerTest, TimeRunsOnTheFrameClockAndWrapsWhenLooping) {
  player.Play();
  t.frames(150, 0.02f);  // 3 s of a 2 s loop
  EXPECT_NEAR(player.time_seconds(), 1.0, 1e-6);
  player.Stop();
  EXPECT_EQ(player.time_seconds(), 0.0);
}

}  // namespace
}  // namespace bv
