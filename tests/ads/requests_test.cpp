// The watch-video commands: playvideo records the slot and asks for the rewarded video, the three
// playlists ask without a slot or only log.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/admanager.h"
#include "ads/playlists.h"
#include "ads/playvideo.h"
#include "core/type_list.h"
#include "tests/support/ad_scene.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

using Lines = std::vector<std::string>;

class PlayVideoTest : public ::testing::Test {
 protected:
  // Slot 5 is wired to a real lock object, so a test can see that a press alone does not unlock
  // it.
  PlayVideoTest() {
    s.t.add<video_button>(s.t.object("Buttons")).playvideo_button5 = ref_to(lock);
    control = &s.t.add<playvideo>(s.t.object("Controls"));
    s.start();
  }

  test::AdScene s;
  SceneObject& lock = s.t.object("Lock5");
  playvideo* control = nullptr;
};

// "video show" is logged whether or not a video was shown. A press with nothing loaded also asks
// for no new load, but the slot is still recorded.
TEST_F(PlayVideoTest, NoVideoLoadedLogsBothLinesInOrderAndKeepsTheSlot) {
  s.call(*control, "Play_video", std::int64_t{5});
  EXPECT_EQ(s.take_log(), (Lines{"rewarded ad not laoded", "video show"}));
  EXPECT_EQ(s.manager->videoNumber, 5);
  EXPECT_TRUE(lock.active_self());
  EXPECT_TRUE(s.sdk.calls.empty());
}

// The number is stored as given, even 34, and the second press simply overwrites it with 7.
TEST_F(PlayVideoTest, LoadedVideoIsShownForAnyNumberAndTheLatestPressWins) {
  s.sdk.rewarded().finish_loading();
  s.call(*control, "Play_video", std::int64_t{34});  // no range test at the press
  EXPECT_EQ(s.sdk.take_calls(), Lines{"rewarded show"});
  EXPECT_EQ(s.take_log(), Lines{"video show"});
  EXPECT_EQ(s.manager->videoNumber, 34);

  s.call(*control, "Play_video", std::int64_t{7});
  EXPECT_EQ(s.manager->videoNumber, 7);
}

// The missing manager ends the command before its "video show" line, so the error is the only
// output.
TEST_F(PlayVideoTest, NoAdManagerIsAMissingReferenceAndTheRestIsSkipped) {
  s.t.world().destroy(*s.manager);
  s.call(*control, "Play_video", std::int64_t{5});
  EXPECT_EQ(s.take_log(), Lines{"Error: playvideo on Controls: 'Admanager.instance' is not set"});
}

// The typed suite walks the same list the registry adds.
template <class List>
struct GTestTypes;
// Unpacks the TypeList into the type list GoogleTest expects. The primary template has no
// definition, so passing anything but a TypeList fails to compile.
template <class... Ts>
struct GTestTypes<TypeList<Ts...>> {
  using type = ::testing::Types<Ts...>;
};

// The slot is preset to 7 so that a playlist that wrote to it would be noticed.
template <class T>
class PlaylistTest : public ::testing::Test {
 protected:
  PlaylistTest() {
    control = &s.t.add<T>(s.t.object("Controls"));
    s.start();
    s.manager->videoNumber = 7;
  }

  test::AdScene s;
  T* control = nullptr;
};
// A type added to Playlists gets both tests below without a change here.
TYPED_TEST_SUITE(PlaylistTest, GTestTypes<Playlists>::type);

// The fixture is a base class that depends on the type parameter, so its members need this-> to be
// found.
TYPED_TEST(PlaylistTest, PlayVideoAsksForTheVideoAndLeavesTheSlot) {
  test::AdScene& s = this->s;
  s.call(*this->control, "Play_video");
  EXPECT_EQ(s.take_log(), (Lines{"rewarded ad not laoded", "video show"}));

  s.sdk.rewarded().finish_loading();
  s.call(*this->control, "Play_video");
  EXPECT_EQ(s.take_log(), Lines{"video show"});
  EXPECT_EQ(s.sdk.take_calls(), Lines{"rewarded show"});
  EXPECT_EQ(s.manager->videoNumber, 7);
}

TYPED_TEST(PlaylistTest, PlayVideo1OnlyLogs) {
  test::AdScene& s = this->s;
  // With a video ready to show, the empty call list proves that Play_video1 never asks for it.
  s.sdk.rewarded().finish_loading();
  s.call(*this->control, "Play_video1");
  EXPECT_EQ(s.take_log(), Lines{"video show"});
  EXPECT_TRUE(s.sdk.calls.empty());
}

}  // namespace
}  // namespace bv
