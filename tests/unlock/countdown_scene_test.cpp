// Several songs unlocked at different moments in one scene, each with a timer of its own class:
// every timer counts from its own first frame and locks only its own song.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unlock/song_scene.h"
#include "unlock/countdown_family.h"
#include "unlock/countdown_timer.h"

namespace bv {
namespace {

using test::Song;
using test::TestRuntime;

constexpr float kDelta = 0.02f;
constexpr int kFramesToExpiry = 2942;

struct Unlocked {
  Song song;
  int first_frame;  // the frame its timer object is active in first
  int locked_on = 0;
};

TEST(CountdownSceneTest, TimersOfDifferentClassesCountIndependently) {
  TestRuntime t;
  std::vector<Unlocked> songs = {
      {test::make_song(t, "SongA", false), 1},
      {test::make_song(t, "SongB", false), 101},
      {test::make_song(t, "SongC", false), 102},
      {test::make_song(t, "SongD", false), 900},
  };
  test::attach_countdown<c1>(t, songs[0].song);
  test::attach_countdown<c17>(t, songs[1].song);
  test::attach_countdown<Countdowntimer>(t, songs[2].song);
  test::attach_countdown<CountdownScript>(t, songs[3].song);
  SceneObject& seconds = t.object("Seconds");
  const Label& seconds_label = t.add<Label>(seconds);
  t.add<CountdownTimer>(seconds);
  for (Unlocked& u : songs) u.song.lock.set_active(true);

  const int last_frame = songs.back().first_frame + kFramesToExpiry;
  for (int frame = 1; frame <= last_frame; ++frame) {
    for (Unlocked& u : songs) {
      if (u.first_frame == frame) {
        u.song.lock.set_active(false);
        u.song.timer.set_active(true);
      }
    }
    t.frame(kDelta);
    for (Unlocked& u : songs) {
      if (u.locked_on == 0 && u.first_frame <= frame && u.song.lock.active_self()) {
        u.locked_on = frame;
      }
    }
    if (frame == 151) {  // each shows its own time
      EXPECT_EQ(songs[0].song.label.get_text(), "Time Left: 00:57:094");
      EXPECT_EQ(songs[1].song.label.get_text(), "Time Left: 00:59:098");
      EXPECT_EQ(songs[2].song.label.get_text(), "Time Left: 20:00:000");  // no display yet
      EXPECT_EQ(songs[3].song.label.get_text(), "");                      // not unlocked yet
      EXPECT_EQ(seconds_label.get_text(), "1.98");
    }
  }

  for (const Unlocked& u : songs) {
    SCOPED_TRACE(u.song.timer.parent()->name());
    EXPECT_EQ(u.locked_on, u.first_frame + kFramesToExpiry - 1);
    EXPECT_FALSE(u.song.timer.active_self());
  }
  EXPECT_EQ(t.log, std::vector<std::string>{});
}

}  // namespace
}  // namespace bv
