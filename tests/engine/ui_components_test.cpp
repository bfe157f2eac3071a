// A paging scroll view settles on the child nearest its middle, easing there over frames.
#include "engine/ui_components.h"

#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace bv {
namespace {

class PagingTest : public ::testing::Test {
 protected:
  // Three cards, each 800 wide, start at 0, 850 and 1700 in a view 1000 wide. A centred card has
  // 100 on either side, so the content must rest at 100 - 850 * i: 100, -750 or -1600.
  PagingTest() {
    view_object.set_rect_layout({1000, 200});
    content.set_rect_layout({2500, 200});
    for (int i = 0; i < 3; ++i) {
      SceneObject& card = t.object("Card" + std::to_string(i), &content);
      card.set_rect_layout({800, 200});
      card.transform().local_position.x = 850.0f * static_cast<float>(i);
    }
    view.content = ref_to(content);
    view.paging = true;
  }
  float x() const { return content.transform().local_position.x; }

  // Must stay the first member: the initializers of the three references below call it, and
  // members are initialized in the order of declaration.
  test::TestRuntime t;
  SceneObject& view_object = t.object("Carousel");
  SceneObject& content = t.object("Content", &view_object);
  ScrollView& view = t.add<ScrollView>(view_object);
};

TEST_F(PagingTest, ReleaseSettlesTheNearestCardInTheMiddleWithEasing) {
  struct Row {
    const char* name;
    float released_at;
    float settles_at;
  };
  for (const Row row : {Row{"a little past the first", -100.0f, 100.0f},
                        Row{"most of the way to the second", -650.0f, -750.0f},
                        Row{"beyond the last", -2400.0f, -1600.0f}}) {
    SCOPED_TRACE(row.name);
    content.transform().local_position.x = row.released_at;
    // Only starts the movement; the position changes as frames run. From -650 the second card is
    // 100 away and the first 750, so the second wins.
    view.settle();
    EXPECT_TRUE(view.settling());
    t.frame(1.0f / 60.0f);
    const float first_step = x();
    EXPECT_NE(first_step, row.released_at);
    EXPECT_NE(first_step, row.settles_at) << "eased, not a jump";
    t.frames(60, 1.0f / 60.0f);
    // Compared exactly, so the easing has to end on the target itself and not just near it.
    EXPECT_EQ(x(), row.settles_at);
    EXPECT_FALSE(view.settling());
  }
}

TEST_F(PagingTest, AViewThatDoesNotPageStaysWhereTheDragLeftIt) {
  view.paging = false;
  content.transform().local_position.x = -650.0f;
  view.settle();
  t.frames(30, 1.0f / 60.0f);
  EXPECT_EQ(x(), -650.0f);
}

}  // namespace
}  // namespace bv
