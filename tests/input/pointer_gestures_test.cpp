// Turning presses into taps and drags, and wheel turns into scrolls, for one pointer or several.
#include "input/pointer_gestures.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

using Kind = Gesture::Kind;

// Keeps the order of the pending gestures and drops all but their kinds.
std::vector<Kind> kinds(const PointerGestures& gestures) {
  std::vector<Kind> out;
  for (const Gesture& g : gestures.pending()) out.push_back(g.kind);
  return out;
}

TEST(PointerGesturesTest, PressReleasedNearWhereItBeganIsATapThere) {
  PointerGestures gestures(24.0f);
  gestures.down(mouse_pointer, {100, 200}, 42);
  gestures.move({110, 210});
  // The release is (15, 12) from the press, about 19 in a straight line and so inside the slop of
  // 24.
  gestures.up({115, 212});
  EXPECT_EQ(kinds(gestures), (std::vector{Kind::press, Kind::tap, Kind::release}));
  EXPECT_EQ(gestures.pending()[0].input_counter, 42u) << "the press carries its input's time";
  // A tap is placed where the press began, not at the release point (115, 212).
  EXPECT_EQ(gestures.pending()[1].position, (Vec2{100, 200}));

  // Pending gestures stay until cleared; without this the first three would still be there for the
  // check below.
  gestures.clear();
  gestures.move({300, 300});  // moving with no press is nothing
  gestures.up({300, 300});
  EXPECT_TRUE(gestures.pending().empty());
}

TEST(PointerGesturesTest, PressThatStraysIsADragThatFollowsThePointerExactly) {
  PointerGestures gestures(24.0f);
  gestures.down({500, 900});
  gestures.move({490, 900});  // within the slop: nothing yet
  // Now 40 from the press, so the drag begins, and its delta must also carry the 10 held back by
  // the move before.
  gestures.move({460, 905});
  gestures.move({400, 905});
  gestures.up({380, 910});  // back near the start would still be no tap: it was a drag

  EXPECT_EQ(kinds(gestures),
            (std::vector{Kind::press, Kind::drag, Kind::drag, Kind::drag, Kind::release}));
  const auto pending = gestures.pending();
  Vec2 total;
  // Skips the press and takes the three drags. Two come from the moves past the slop and the third
  // from the release, which had moved on to (380, 910).
  for (const Gesture& g : pending.subspan(1, 3)) {
    // Each drag reports the point where the press began; the movement is in its delta alone.
    EXPECT_EQ(g.position, (Vec2{500, 900}));
    total.x += g.delta.x;
    total.y += g.delta.y;
  }
  EXPECT_TRUE(pending[1].begins);
  EXPECT_FALSE(pending[2].begins);
  EXPECT_FALSE(pending[3].begins);
  // The sum equals the whole path from (500, 900) to (380, 910), so no movement is lost to the
  // slop.
  EXPECT_EQ(total, (Vec2{-120, 10}));
}

TEST(PointerGesturesTest, WheelTurnsAndCancelledPressesKeepTheirOrder) {
  PointerGestures gestures;
  gestures.down({10, 10});
  // Cancelling ends the press with a release and no tap, and the up that follows adds nothing.
  gestures.cancel();
  gestures.up({10, 10});
  gestures.wheel({50, 60}, {0, -80});
  gestures.down({20, 20});
  gestures.up({20, 20});
  EXPECT_EQ(kinds(gestures), (std::vector{Kind::press, Kind::release, Kind::wheel, Kind::press,
                                          Kind::tap, Kind::release}));
  EXPECT_EQ(gestures.pending()[2].delta, (Vec2{0, -80}));
}

TEST(PointerGesturesTest, FingersDownTogetherAreTapsOfTheirOwn) {
  PointerGestures gestures(24.0f);
  gestures.down(1, {100, 100});
  gestures.down(2, {600, 100});
  // Slop is measured for each pointer separately, so this drag leaves the first finger's press
  // free to become a tap.
  gestures.move(2, {700, 100});  // the second finger drags; the first still taps
  gestures.up(1, {102, 101});
  // The finger lifts where it last moved to, so no further drag comes before its release.
  gestures.up(2, {700, 100});
  std::vector<std::pair<Kind, PointerId>> seen;
  for (const Gesture& g : gestures.pending()) seen.emplace_back(g.kind, g.pointer);
  // Gestures stand in the order they happened, not grouped by pointer, and the pointer id tells
  // them apart.
  EXPECT_EQ(seen, (std::vector<std::pair<Kind, PointerId>>{{Kind::press, 1},
                                                           {Kind::press, 2},
                                                           {Kind::drag, 2},
                                                           {Kind::tap, 1},
                                                           {Kind::release, 1},
                                                           {Kind::release, 2}}));
}

}  // namespace
}  // namespace bv
