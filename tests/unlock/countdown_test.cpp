// Frame timings of the countdowns: when the label changes and to what, and on which frame the
// timer gives the song back to its lock button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/unlock/song_scene.h"
#include "unlock/countdown_family.h"
#include "unlock/countdown_timer.h"

namespace bv {
namespace {

using test::LabelWiring;
using test::MyselfTarget;
using test::Song;
using test::TestRuntime;

// The component under test and the label it writes.
struct Watched {
  // Both are references into the runtime's scene, so a Watched must not outlive the TestRuntime it
  // came from.
  Component& timer;
  const Label& label;
};
using AttachFn = Watched (*)(TestRuntime&, const Song&, test::Wiring);

// Instantiated per countdown class, it gives the table a plain function pointer. It watches
// song.label even when the wiring leaves timerText unset, so such a row proves that the label
// stays empty.
template <class C>
Watched attach_family(TestRuntime& t, const Song& song, test::Wiring wiring) {
  return {test::attach_countdown<C>(t, song, wiring), song.label};
}

// Ignores the wiring and watches a second label on the timer object itself, not song.label. That
// label goes on before the timer, so it is already there when the timer looks for it.
Watched attach_seconds_timer(TestRuntime& t, const Song& song, test::Wiring) {
  const Label& own_label = t.add<Label>(song.timer);  // it reads the label on its own object
  return {t.add<CountdownTimer>(song.timer), own_label};
}

struct FrameRun {
  float delta_seconds;
  int frames;
};
struct Shown {
  int frame;
  std::string text;
};
// The runs are played one after another on a single timer. shown may list a sample of the changes,
// because label_changes counts them in full, including the first text that appears.
struct TimingRow {
  std::string name;
  AttachFn attach;
  test::Wiring wiring = {};
  std::vector<FrameRun> runs = {};
  std::vector<Shown> shown = {};  // label changes that must happen on exactly these frames
  int label_changes = 0;          // in the whole run
  int expiry_frame = 0;           // first frame after which the lock button is active; 0: never
  std::vector<std::pair<std::string, std::string>> fields_after = {};
};

constexpr float kSixtieth = 1.0f / 60.0f;
const std::string kStart = "Time Left: 20:00:000";

// The expected numbers follow from a count of 60 that loses the frame's delta every frame and,
// when a labelled timer displays, loses it once more after the text is set. At 0.02 s frame 51
// shows 60 - 51 * 0.02 = 58.98, its seconds rounded to 59; frame 101 shows 60 - 102 * 0.02 =
// 57.96. By frame 2942 there have been 58 displays, and (2942 + 58) * 0.02 = 60.
std::vector<TimingRow> timing_rows() {
  // With Myself elsewhere the timer object stays active and counts past zero. In that row frame 2
  // shows 60 - 0.5 - 29.75 = 29.75, then the second subtraction brings the count to 0 and it
  // expires; frame 3 shows -5.5 and leaves -11.
  const test::Wiring elsewhere{LabelWiring::wired, MyselfTarget::elsewhere};
  // Without a label there is no display, and so no second subtraction.
  const test::Wiring unlabelled{LabelWiring::unwired, MyselfTarget::timer_object};
  // label_changes is the start text plus the displays: 1 + 58 at 0.02 s, 1 + 59 at 1/60 s. A long
  // first frame displays at once, so its start text is not seen and the total is 1.
  return {
      {.name = "steady 0.02 s: a display every 50 frames, expiry after 58.84 s",
       .attach = &attach_family<c1>,
       .runs = {{0.02f, 2942}},
       .shown = {{1, kStart},
                 {51, "Time Left: 00:59:098"},
                 {101, "Time Left: 00:58:096"},
                 {151, "Time Left: 00:57:094"},
                 {2901, "Time Left: 00:01:084"}},
       .label_changes = 59,
       .expiry_frame = 2942},
      {.name = "the same in another class of the family",
       .attach = &attach_family<Countdowntimer>,
       .runs = {{0.02f, 2942}},
       .shown = {{51, "Time Left: 00:59:098"}, {2901, "Time Left: 00:01:084"}},
       .label_changes = 59,
       .expiry_frame = 2942},
      {.name = "CountdownScript with its label starts from 60 s like the others",
       .attach = &attach_family<CountdownScript>,
       .runs = {{0.02f, 2942}},
       .shown = {{1, kStart}, {51, "Time Left: 00:59:098"}, {2901, "Time Left: 00:01:084"}},
       .label_changes = 59,
       .expiry_frame = 2942},
      {.name = "steady 1/60 s: a display every 60 frames, the 59th is the last",
       .attach = &attach_family<c29>,
       .runs = {{kSixtieth, 3542}},
       .shown = {{61, "Time Left: 00:59:098"},
                 {121, "Time Left: 00:58:097"},
                 {181, "Time Left: 00:57:095"},
                 {3541, "Time Left: 00:00:002"}},
       .label_changes = 60,
       .expiry_frame = 3542},
      {.name = "30.7 s left at a display: the seconds are rounded, not cut",
       .attach = &attach_family<c2>,
       .runs = {{29.3f, 1}},
       .shown = {{1, "Time Left: 00:31:070"}},
       .label_changes = 1},
      {.name = "a display below zero, expiring in the same frame",
       .attach = &attach_family<c3>,
       .runs = {{0.5f, 1}, {59.7f, 1}},
       .shown = {{1, kStart}, {2, "Time Left: -01:00:-020"}},
       .label_changes = 2,
       .expiry_frame = 2},
      {.name = "a 3.5 s frame: one display, the fraction stays in elapsed",
       .attach = &attach_family<c4>,
       .runs = {{3.5f, 1}},
       .shown = {{1, "Time Left: 00:57:050"}},
       .label_changes = 1,
       .fields_after = {{"elapsed", "0.5"}, {"time", "53"}}},
      {.name = "Myself elsewhere: frames go on after expiry with negative displays",
       .attach = &attach_family<c5>,
       .wiring = elsewhere,
       .runs = {{0.5f, 1}, {29.75f, 1}, {5.5f, 1}},
       .shown = {{1, kStart}, {2, "Time Left: 00:30:075"}, {3, "Time Left: -01:-06:-050"}},
       .label_changes = 3,
       .expiry_frame = 2,
       .fields_after = {{"time", "-11"}}},
      {.name = "CountdownScript without a label: no text, a single subtraction from 900 s",
       .attach = &attach_family<CountdownScript>,
       .wiring = unlabelled,
       .runs = {{0.02f, 44988}},
       .label_changes = 0,
       .expiry_frame = 44988},
      {.name = "CountdownTimer: f2 text every frame, no end",
       .attach = &attach_seconds_timer,
       .runs = {{0.02f, 251}},
       .shown = {{1, "4.98"}, {2, "4.96"}, {250, "0.00"}, {251, "-0.02"}},
       .label_changes = 251},
  };
}

TEST(CountdownTimingTest, LabelChangesAndExpiryComeOnTheirFrames) {
  for (const TimingRow& row : timing_rows()) {
    SCOPED_TRACE(row.name);
    TestRuntime t;
    const Song song = test::make_song(t, "Song");
    const Watched watched = row.attach(t, song, row.wiring);

    std::vector<Shown> changes;
    int expired_on = 0;
    int frame = 0;
    for (const FrameRun& run : row.runs) {
      for (int i = 0; i < run.frames; ++i) {
        t.frame(run.delta_seconds);
        ++frame;
        const std::string& text = watched.label.get_text();
        // An empty label before the first text is no change; after that, a text counts when it
        // differs from the last one recorded. The label is read after the frame, so a text set and
        // replaced within one frame goes unseen.
        if (changes.empty() ? !text.empty() : text != changes.back().text) {
          changes.push_back({frame, text});
        }
        // make_song leaves the lock button inactive, so the first frame that finds it active is
        // the expiry.
        if (expired_on == 0 && song.lock.active_self()) expired_on = frame;
      }
    }

    for (const Shown& expected : row.shown) {
      const bool found = std::any_of(changes.begin(), changes.end(), [&](const Shown& change) {
        return change.frame == expected.frame && change.text == expected.text;
      });
      EXPECT_TRUE(found) << "frame " << expected.frame << ": " << expected.text;
    }
    EXPECT_EQ(static_cast<int>(changes.size()), row.label_changes);
    EXPECT_EQ(expired_on, row.expiry_frame);
    if (row.expiry_frame != 0) {
      const SceneObject& myself =
          row.wiring.myself == MyselfTarget::timer_object ? song.timer : song.elsewhere;
      EXPECT_FALSE(myself.active_self());
    }
    for (const auto& [field, value] : row.fields_after) {
      EXPECT_EQ(test::field_of(watched.timer, field), value) << field;
    }
    EXPECT_EQ(t.log, std::vector<std::string>{});
  }
}

// After expiry with `Myself` elsewhere, every frame hides `Myself` and shows the lock again.
TEST(CountdownTimingTest, ExpiryRepeatsEveryFrameWhileTheTimerStillGetsFrames) {
  TestRuntime t;
  const Song song = test::make_song(t, "Song");
  test::attach_countdown<c6>(t, song, {LabelWiring::wired, MyselfTarget::elsewhere});
  // A single 60 s frame uses up the whole count.
  t.frame(60.0f);
  ASSERT_TRUE(song.lock.active_self());

  // The timer object itself stays active and goes on getting frames. Undoing both effects before
  // the frame means the checks pass only if that frame applied them again.
  for (int i = 0; i < 3; ++i) {
    song.elsewhere.set_active(true);
    song.lock.set_active(false);
    t.frame(0.02f);
    EXPECT_FALSE(song.elsewhere.active_self());
    EXPECT_TRUE(song.lock.active_self());
  }
}

}  // namespace
}  // namespace bv
