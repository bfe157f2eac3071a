// The music player: its four commands in their orders, the banner calls through a real ad
// manager (its SDK records them), and the audio player as the frame clock plays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/admanager.h"
#include "music/audio_manager.h"
#include "core/class_info.h"
#include "tests/music/recording_ad_sdk.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

constexpr float frame_seconds = 1.0f / 60.0f;

ClipHandle make_clip(std::string name, float length_seconds) {
  AudioClip clip;  // no samples: the player plays for the length on the frame clock
  clip.name = std::move(name);
  clip.length_seconds = length_seconds;
  return std::make_shared<const AudioClip>(std::move(clip));
}

std::vector<ClipHandle> four_clips(float length_seconds = 30.0f) {
  return {make_clip("clip0", length_seconds), make_clip("clip1", length_seconds),
          make_clip("clip2", length_seconds), make_clip("clip3", length_seconds)};
}

// An ad manager on its own object, and the player's object with an audio player holding the
// scene's clip, the manager and its two labels; one frame run so every component has started.
struct PlayerScene {
  explicit PlayerScene(std::vector<ClipHandle> clips,
                       ClipHandle scene_clip = make_clip("intro", 30.0f))
      : ads(t.object("Ads")), player_object(t.object("Player")) {
    t.runtime().set_ad_sdk(sdk);
    t.add<Admanager>(ads);
    title = &t.add<Label>(t.object("Title"));
    time = &t.add<Label>(t.object("Time"));
    time->set_text("0:00");
    player = &t.add<AudioPlayer>(player_object);
    player->set_clip(std::move(scene_clip));
    manager = &t.add<AudioManager>(player_object);
    manager->musicClips = std::move(clips);
    manager->clipTitleText = ref_to(*title);
    manager->clipTimeText = ref_to(*time);
    t.frame(frame_seconds);
    sdk.banner_calls.clear();  // the ad manager's own first request
  }

  std::string field(std::string_view name) const {
    for (const FieldInfo& info : manager->class_info().fields) {
      if (info.name == name) return info.text(*manager);
    }
    return "no field " + std::string(name);
  }
  std::string track() const { return field("currentTrack"); }
  std::string clip() const { return player->clip_handle() ? player->clip_handle()->name : "none"; }
  // As a control bound to the command would call it: under the engine's guard.
  void press(std::string_view command) {
    for (const CommandInfo& info : manager->class_info().commands) {
      if (info.name == command) return t.runtime().call(*manager, info, CommandArg{});
    }
    ADD_FAILURE() << "no command " << command;
  }

  test::RecordingAdSdk sdk;  // outlives the runtime that holds it
  test::TestRuntime t;
  SceneObject& ads;
  SceneObject& player_object;
  Label* title = nullptr;
  Label* time = nullptr;
  AudioPlayer* player = nullptr;
  AudioManager* manager = nullptr;
};

TEST(AudioManagerTest, WorkedSequenceWithFourClips) {
  PlayerScene scene(four_clips());
  struct Row {
    std::string_view command;
    bool playing;
    std::string clip;
    std::string track;
    std::string label;
  };
  const std::vector<Row> rows = {
      {"PlayMusic", true, "intro", "3", "intro"},
      {"NextTitle", true, "clip1", "1", "clip1"},
      {"NextTitle", true, "clip2", "2", "clip2"},
      {"NextTitle", true, "clip3", "3", "clip3"},
      {"NextTitle", true, "clip1", "1", "clip1"},
      {"PreviousTitle", true, "clip0", "0", "clip0"},
      {"PreviousTitle", true, "clip3", "3", "clip3"},
      {"PlayMusic", false, "clip3", "2", "clip3"},
      {"PlayMusic", true, "clip3", "1", "clip3"},
      {"NextTitle", true, "clip2", "2", "clip2"},
  };
  int row_number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(++row_number) + ": " + std::string(row.command));
    scene.press(row.command);
    EXPECT_EQ(scene.player->is_playing(), row.playing);
    EXPECT_EQ(scene.clip(), row.clip);
    EXPECT_EQ(scene.track(), row.track);
    EXPECT_EQ(scene.title->get_text(), row.label);
    scene.t.frame(frame_seconds);  // the watchers look once between commands
  }
  EXPECT_TRUE(scene.t.log.empty());
}

TEST(AudioManagerTest, TwoPlayMusicInARowStartThenStopAndBothShowTheBanner) {
  PlayerScene scene(four_clips());
  scene.press("PlayMusic");
  EXPECT_TRUE(scene.player->is_playing());
  EXPECT_EQ(scene.field("isPlaying"), "true");
  scene.press("PlayMusic");
  EXPECT_FALSE(scene.player->is_playing());
  EXPECT_EQ(scene.field("isPlaying"), "false");

  EXPECT_EQ(scene.track(), "2");  // 0, wrapped to 3, then 2
  EXPECT_EQ(scene.clip(), "intro");
  EXPECT_EQ(scene.title->get_text(), "intro");
  EXPECT_EQ(scene.sdk.banner_calls, (std::vector<std::string>{"show 1", "show 1"}));
}

TEST(AudioManagerTest, NextWrapsToIndexOneAndPreviousToTheLastIndex) {
  struct Row {
    std::string_view command;
    std::vector<std::string> tracks;  // after each press, from creation
  };
  for (const Row& row : {Row{"NextTitle", {"1", "2", "3", "1", "2", "3", "1"}},
                         Row{"PreviousTitle", {"3", "2", "1", "0", "3", "2"}}}) {
    SCOPED_TRACE(row.command);
    PlayerScene scene(four_clips());
    for (const std::string& track : row.tracks) {
      scene.press(row.command);
      EXPECT_EQ(scene.track(), track);
      EXPECT_EQ(scene.clip(), "clip" + track);
      EXPECT_TRUE(scene.player->is_playing());
    }
  }
}

TEST(AudioManagerTest, StopMusicStopsThePlayerAndHidesTheBannerWhateverPlays) {
  for (std::string_view before : {"", "NextTitle", "PlayMusic"}) {
    SCOPED_TRACE(before.empty() ? "nothing playing" : before);
    PlayerScene scene(four_clips());
    if (!before.empty()) scene.press(before);
    const std::string track = scene.track();
    const std::string clip = scene.clip();
    scene.sdk.banner_calls.clear();

    scene.press("StopMusic");
    EXPECT_FALSE(scene.player->is_playing());
    EXPECT_EQ(scene.track(), track);
    EXPECT_EQ(scene.clip(), clip);
    // hidebanner: hide and destroy the banner, then a new banner view starts loading.
    EXPECT_EQ(scene.sdk.banner_calls,
              (std::vector<std::string>{"hide 1", "destroy 1", "create 2", "load 2"}));
    scene.t.frames(3, frame_seconds);
    EXPECT_TRUE(scene.t.log.empty());
  }
}

TEST(AudioManagerTest, AClipThatPlaysToItsEndMovesNothingOn) {
  PlayerScene scene(four_clips(0.5f));
  scene.press("NextTitle");
  scene.t.frames(60, frame_seconds);  // one second, twice the clip
  EXPECT_FALSE(scene.player->is_playing());
  EXPECT_EQ(scene.clip(), "clip1");
  EXPECT_EQ(scene.track(), "1");
  EXPECT_EQ(scene.title->get_text(), "clip1");
  EXPECT_TRUE(scene.t.log.empty());
}

TEST(AudioManagerTest, PlayingAgainAfterAStopStartsTheClipFromItsBeginning) {
  PlayerScene scene(four_clips(1.0f));
  scene.press("NextTitle");
  scene.t.frames(30, frame_seconds);  // half the clip
  scene.press("PlayMusic");           // stops
  scene.press("PlayMusic");           // plays clip 1 again, from 0
  scene.t.frames(45, frame_seconds);  // 1.25 s after the first start, 0.75 s after the second
  EXPECT_TRUE(scene.player->is_playing());
  scene.t.frames(20, frame_seconds);
  EXPECT_FALSE(scene.player->is_playing());
}

TEST(AudioManagerTest, FullLengthIsTheClipsLengthTruncated) {
  struct Row {
    float length_seconds;
    std::string full_length;
  };
  for (Row row : {Row{59.99f, "59"}, Row{187.9f, "187"}, Row{0.4f, "0"}, Row{60.0f, "60"}}) {
    SCOPED_TRACE(row.length_seconds);
    PlayerScene scene(four_clips(), make_clip("intro", row.length_seconds));
    scene.press("PlayMusic");
    EXPECT_EQ(scene.field("fullLength"), row.full_length);
  }
}

TEST(AudioManagerTest, TheTitleIsTheClipsOwnNameAndTheTimeLabelIsLeftAlone) {
  const std::string name = "Neon Drive \xe2\x80\x93 128 BPM (final)";
  PlayerScene scene({make_clip("clip0", 30.0f), make_clip(name, 30.0f)});
  scene.press("NextTitle");
  EXPECT_EQ(scene.title->get_text(), name);
  scene.press("PlayMusic");
  scene.press("PreviousTitle");
  scene.press("StopMusic");
  EXPECT_EQ(scene.time->get_text(), "0:00");
}

// What a scene that breaks the player's conditions gets: one log line each, and no crash.
TEST(AudioManagerTest, SceneMistakesAreLoggedAndPassedOver) {
  {
    SCOPED_TRACE("a track list of one clip");
    PlayerScene scene({make_clip("only", 30.0f)});
    scene.press("NextTitle");  // wraps to index 1, which is not there
    EXPECT_EQ(
        scene.t.log,
        (std::vector<std::string>{"AudioManager on Player: musicClips holds no clip at index 1"}));
    EXPECT_FALSE(scene.player->is_playing());
    EXPECT_EQ(scene.clip(), "intro");
  }
  {
    SCOPED_TRACE("a player without a clip");
    PlayerScene scene(four_clips(), nullptr);
    scene.press("PlayMusic");
    EXPECT_EQ(scene.t.log,
              (std::vector<std::string>{"AudioManager on Player: the audio player holds no clip"}));
    EXPECT_EQ(scene.sdk.banner_calls, (std::vector<std::string>{"show 1"}));
    EXPECT_FALSE(scene.player->is_playing());
    EXPECT_EQ(scene.track(), "3");
  }
  {
    SCOPED_TRACE("no ad manager registered");
    PlayerScene scene(four_clips());
    scene.t.world().destroy(scene.ads);
    scene.press("PlayMusic");
    ASSERT_EQ(scene.t.log.size(), 1u);
    EXPECT_EQ(scene.t.log[0], "Error: AudioManager on Player: 'Admanager.instance' is not set");
    EXPECT_EQ(scene.title->get_text(), "intro");  // shown before the banner call
    EXPECT_FALSE(scene.player->is_playing());     // the rest of the command was skipped
  }
}

TEST(AudioManagerTest, WithoutAnAudioPlayerEveryCommandMeetsAnUnsetSource) {
  test::TestRuntime t;
  AudioManager& manager = t.add<AudioManager>(t.object("Player"));
  manager.musicClips = four_clips();
  t.frame(frame_seconds);
  for (const CommandInfo& command : manager.class_info().commands) {
    t.runtime().call(manager, command, CommandArg{});
  }
  EXPECT_EQ(t.log,
            std::vector<std::string>(4, "Error: AudioManager on Player: 'source' is not set"));
}

}  // namespace
}  // namespace bv
