// The bound parts show what another component or a service holds: a player's state as words, a
// time as m:ss, a bar's share, a dot's colour, a video's readiness; a wrong field is one log line.
#include "engine/bound_parts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/audio.h"
#include "core/label.h"
#include "engine/live_edit.h"
#include "engine/ui_components.h"
#include "tests/support/fake_ad_sdk.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

// Drives the bound parts through whole frames of a test runtime and checks what their label or
// panel then shows. The fixture holds one object with an 80-second audio player; bound() makes a
// separate object carrying a label, a panel and the part under test, and points the part at the
// player's object. A test sets the part's remaining fields, changes the source, runs a frame and
// then reads the result, since a part writes during the frame and not at the moment of the change.
// Two tests build their own runtime: one for a controllable ad SDK, one for a fresh scene per row.
class BoundPartsTest : public ::testing::Test {
 protected:
  BoundPartsTest() {
    auto clip = std::make_shared<AudioClip>();
    clip->length_seconds = 80.0f;
    player.clip = clip;
  }
  // The part's type is given and its reference returned, so a test can still set fields before the
  // first frame. The source is set to the music object here; a test of a value that needs no
  // source clears it afterwards. The 200 by 10 rect gives the bar test a known height to compare
  // with.
  template <class Part>
  Part& bound(const char* name, std::string field) {
    SceneObject& shown = t.object(name);
    shown.set_rect_layout({200, 10});
    t.add<Label>(shown);
    t.add<Panel>(shown);
    Part& part = t.add<Part>(shown);
    part.source = ref_to(music);
    part.field = std::move(field);
    return part;
  }
  std::string text_of(const Component& part) {
    return part.object().find_component<Label>()->get_text();
  }

  // Must stay ahead of the two references below, which are initialised from it in declaration
  // order.
  test::TestRuntime t;
  SceneObject& music = t.object("Music");
  AudioPlayer& player = t.add<AudioPlayer>(music);
};

TEST_F(BoundPartsTest, TextShowsTheValueMappedOrAsAClock) {
  BoundText& button = bound<BoundText>("Toggle", "AudioPlayer.playing");
  button.texts = "true=Stop|false=Play";
  BoundText& elapsed = bound<BoundText>("Elapsed", "AudioPlayer.time");
  elapsed.format = "clock";
  BoundText& raw = bound<BoundText>("Raw", "AudioPlayer.loop");
  t.frame(0.02f);
  EXPECT_EQ(text_of(button), "Play");
  EXPECT_EQ(text_of(elapsed), "0:00");
  EXPECT_EQ(text_of(raw), "false") << "a value not listed shows as it reads";

  player.Play();
  // 3755 frames of 0.02 s are 75.1 s, one minute and 15.1 s, and the clock drops the fraction. The
  // clip lasts 80 s, so the player is still playing and the button reads Stop.
  t.frames(3755, 0.02f);  // 75.1 s
  EXPECT_EQ(text_of(button), "Stop");
  EXPECT_EQ(text_of(elapsed), "1:15");
}

TEST_F(BoundPartsTest, BarTakesTheValuesShareOrFillsOverItsSeconds) {
  BoundBar& progress = bound<BoundBar>("Progress", "AudioPlayer.time");
  progress.maxField = "AudioPlayer.length";
  progress.width = 400.0f;
  BoundBar& splash = bound<BoundBar>("Splash", "");
  // With no source and with seconds set, this bar fills by its own running time, whatever the
  // player does.
  splash.source = {};
  splash.seconds = 2.0f;
  splash.width = 100.0f;
  player.Play();
  t.frames(1000, 0.02f);  // 20 s of 80; the splash is full after 2
  // 20 s of 80 is a quarter, and a quarter of 400 is 100. The splash has run ten times its 2 s and
  // must stop at its full width, also 100.
  EXPECT_FLOAT_EQ(progress.object().rect_layout()->size().x, 100.0f);
  EXPECT_FLOAT_EQ(splash.object().rect_layout()->size().x, 100.0f);
  // A bar drives the width alone; the height is still the one bound() gave.
  EXPECT_FLOAT_EQ(progress.object().rect_layout()->size().y, 10.0f);
}

TEST_F(BoundPartsTest, ColourLightsWhileTheValueEqualsItsOwn) {
  BoundColor& dot = bound<BoundColor>("Dot", "AudioPlayer.playing");
  // Compared with the value as text: a player not yet started reads false, so the first frame must
  // give otherColor.
  dot.equals = "true";
  t.frame(0.02f);
  EXPECT_EQ(dot.object().find_component<Panel>()->color, dot.otherColor);
  player.Play();
  t.frame(0.02f);
  EXPECT_EQ(dot.object().find_component<Panel>()->color, dot.color);
}

TEST_F(BoundPartsTest, ActiveReadsTheSourcesOwnFlag) {
  // A card's notice shows while its lock button is down, and only then.
  BoundText& notice = bound<BoundText>("Notice", "active");
  // A listed value may map to nothing and then blanks the label. That differs from an unlisted
  // value, which shows as it reads.
  notice.texts = "true=|false=Unlocked";
  t.frame(0.02f);
  EXPECT_EQ(text_of(notice), "");
  // This hides the source, not the object that carries the part, so the part still runs and can
  // report the change.
  music.set_active(false);
  t.frame(0.02f);
  EXPECT_EQ(text_of(notice), "Unlocked");
  EXPECT_TRUE(t.log.empty());
}

TEST_F(BoundPartsTest, TheRewardedVideosReadinessIsAServiceValue) {
  BoundText& lock = bound<BoundText>("Lock", "ads.rewarded");
  // The value comes from the ad service, so the part must work without any source object.
  lock.source = {};
  lock.texts = "loading=Loading video…|ready=Watch video";
  t.frame(0.02f);
  EXPECT_EQ(text_of(lock), "Loading video…") << "the stand-in SDK never loads";
}

TEST(BoundPartsReadiness, TheLabelFollowsTheVideoAsItLoadsAndIsShown) {
  test::TestRuntime t;
  test::FakeAdSdk sdk;
  t.runtime().set_ad_sdk(sdk);
  SceneObject& lock = t.object("Lock");
  const Label& label = t.add<Label>(lock);
  BoundText& part = t.add<BoundText>(lock);
  part.field = "ads.rewarded";
  part.texts = "loading=Loading|ready=Watch";
  t.frame(0.02f);
  EXPECT_EQ(label.get_text(), "Loading");
  sdk.rewarded().finish_loading();
  t.frame(0.02f);
  EXPECT_EQ(label.get_text(), "Watch");
  // Showing uses up the loaded video, so the readiness falls back to loading until another one is
  // there.
  sdk.rewarded().show();
  t.frame(0.02f);
  EXPECT_EQ(label.get_text(), "Loading");
}

// Parts on one label or one panel: the one made last shows, every frame, whichever changed.
TEST_F(BoundPartsTest, OnOneLabelOrPanelTheLastPartShows) {
  player.clip = std::make_shared<AudioClip>(AudioClip{"clip", 80.0f, 44100, 1, {}});
  SceneObject& flag = t.object("Flag");
  SceneObject& shared = t.object("Shared");
  const Label& label = t.add<Label>(shared);
  const Panel& panel = t.add<Panel>(shared);
  BoundText& first_text = t.add<BoundText>(shared);
  first_text.source = ref_to(flag);
  first_text.field = "active";
  first_text.texts = "true=On|false=Off";
  BoundColor& first_color = t.add<BoundColor>(shared);
  first_color.source = ref_to(flag);
  first_color.field = "active";
  first_color.equals = "true";
  // The four colours differ, so the panel's colour tells which part wrote it and in which state.
  first_color.color = Color{1, 1, 1, 255};
  first_color.otherColor = Color{2, 2, 2, 255};
  BoundText& last_text = t.add<BoundText>(shared);
  last_text.source = ref_to(music);
  last_text.field = "AudioPlayer.playing";
  last_text.texts = "true=Stop|false=Play";
  BoundColor& last_color = t.add<BoundColor>(shared);
  last_color.source = ref_to(music);
  last_color.field = "AudioPlayer.playing";
  last_color.equals = "true";
  last_color.color = Color{3, 3, 3, 255};
  last_color.otherColor = Color{4, 4, 4, 255};
  // The rows run in order on one scene and build on each other: the flag goes off, on, then off
  // again while the player is already playing.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing yet", [] {}},
      {"the first parts' flag", [&] { flag.set_active(false); }},
      {"and back", [&] { flag.set_active(true); }},
      {"the last parts' player plays", [&] { player.Play(); }},
      {"the first parts' flag again", [&] { flag.set_active(false); }},
  };
  // When the flag flips, the first parts have something new to write and the last parts do not,
  // yet the last parts must still win. The second frame checks that this holds when nothing
  // changed at all.
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    for (int frame = 0; frame < 2; ++frame) {
      t.frame(0.02f);
      EXPECT_EQ(label.get_text(), player.is_playing() ? "Stop" : "Play");
      EXPECT_EQ(panel.color, player.is_playing() ? last_color.color : last_color.otherColor);
    }
  }
}

// A part looks its source up once and writes only what changed; each row changes the scene in a
// way that must still show in the next frame.
TEST(BoundPartsLookAgain, WhatChangesAfterTheFirstFrameShowsInTheNext) {
  struct Scene {
    test::TestRuntime t;
    SceneObject& music = t.object("Music");
    // A pointer and not a reference, because one row destroys this player and adds another.
    AudioPlayer* player = &t.add<AudioPlayer>(music);
    SceneObject& shown = t.object("Toggle");
    Label& label = t.add<Label>(shown);
    BoundText& part = t.add<BoundText>(shown);
    ClipHandle clip = std::make_shared<AudioClip>(AudioClip{"clip", 80.0f, 44100, 1, {}});
  };
  // Edits through the class's field table and the text parser, not by assigning the member, so the
  // part has to notice a field changed under it.
  const auto edit = [](Scene& s, const char* field, const char* value) {
    const FieldInfo* info = s.part.class_info().find_field(field);
    ASSERT_TRUE(set_field_from_text(s.part, *info, value, s.t.registry()));
  };
  struct Case {
    const char* change;
    std::function<void(Scene&)> apply;
    const char* shows;
  };
  const std::vector<Case> cases = {
      {"the player plays", [](Scene& s) { s.player->Play(); }, "Stop"},
      {"another writer's text is put right", [](Scene& s) { s.label.set_text("Stale"); }, "Play"},
      {"another writer's joined text is put right",
       [](Scene& s) {
         // The pieces join to "Played", which is not the mapped word, so the part must write again
         // although its own value never changed.
         s.label.set_text_joined({"Pl", "ay", "ed"});
       },
       "Play"},
      {"the watched player replaced by a playing one",
       [](Scene& s) {
         // The part's source is the object, which stays; the component found on it in earlier
         // frames is gone and has to be looked up anew.
         s.t.world().destroy(*s.player);
         AudioPlayer& other = s.t.add<AudioPlayer>(s.music);
         other.clip = s.clip;
         other.Play();
       },
       "Stop"},
      {"texts edited in place", [&](Scene& s) { edit(s, "texts", "false=Start"); }, "Start"},
      {"the field edited in place", [&](Scene& s) { edit(s, "field", "AudioPlayer.length"); },
       "80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scene s;
    s.player->clip = s.clip;
    s.part.source = ref_to(s.music);
    s.part.field = "AudioPlayer.playing";
    s.part.texts = "true=Stop|false=Play";
    // Two frames let the part find its source and settle, so the change meets a part with nothing
    // left to do.
    s.t.frames(2, 0.02f);
    ASSERT_EQ(s.label.get_text(), "Play");
    c.apply(s);
    s.t.frame(0.02f);
    EXPECT_EQ(s.label.get_text(), c.shows);
  }
}

TEST_F(BoundPartsTest, AFieldThatIsNotThereIsOneLogLine) {
  // The name is misspelt on purpose. Three frames must give one entry, and comparing the whole log
  // rules out any other message.
  bound<BoundText>("Typo", "AudioPlayer.plaing");
  t.frames(3, 0.02f);
  EXPECT_EQ(t.log,
            std::vector<std::string>{"Error: BoundText on Typo: no AudioPlayer.plaing on Music"});
}

}  // namespace
}  // namespace bv
