// Turning presses into taps and drags, and wheel turns into scrolls.
#include "render/pointer_gestures.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

using Kind = Gesture::Kind;

TEST(PointerGesturesTest, PressReleasedNearWhereItBeganIsATapThere) {
  PointerGestures gestures(24.0f);
  gestures.down({100, 200});
  gestures.move({110, 210});
  gestures.up({115, 212});
  ASSERT_EQ(gestures.pending().size(), 1u);
  EXPECT_EQ(gestures.pending()[0].kind, Kind::tap);
  EXPECT_EQ(gestures.pending()[0].position, (Vec2{100, 200}));

  gestures.clear();
  gestures.move({300, 300});  // moving with no press is nothing
  gestures.up({300, 300});
  EXPECT_TRUE(gestures.pending().empty());
}

TEST(PointerGesturesTest, PressThatStraysIsADragThatFollowsThePointerExactly) {
  PointerGestures gestures(24.0f);
  gestures.down({500, 900});
  gestures.move({490, 900});  // within the slop: nothing yet
  gestures.move({460, 905});
  gestures.move({400, 905});
  gestures.up({380, 910});  // back near the start would still be no tap: it was a drag

  const auto pending = gestures.pending();
  ASSERT_EQ(pending.size(), 3u);
  Vec2 total;
  for (const Gesture& g : pending) {
    EXPECT_EQ(g.kind, Kind::drag);
    EXPECT_EQ(g.position, (Vec2{500, 900}));
    total.x += g.delta.x;
    total.y += g.delta.y;
  }
  EXPECT_TRUE(pending[0].begins);
  EXPECT_FALSE(pending[1].begins);
  EXPECT_FALSE(pending[2].begins);
  EXPECT_EQ(total, (Vec2{-120, 10}));
}

TEST(PointerGesturesTest, WheelTurnsAndCancelledPressesKeepTheirOrder) {
  PointerGestures gestures;
  gestures.down({10, 10});
  gestures.cancel();
  gestures.up({10, 10});
  gestures.wheel({50, 60}, {0, -80});
  gestures.down({20, 20});
  gestures.up({20, 20});
  const auto pending = gestures.pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].kind, Kind::wheel);
  EXPECT_EQ(pending[0].delta, (Vec2{0, -80}));
  EXPECT_EQ(pending[1].kind, Kind::tap);
}

}  // namespace
}  // namespace bv
