// The title screen: hidden once, two seconds of frame time after the component's first frame.
#include <gtest/gtest.h>

#include <string>

#include "screens/titlescreen.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

constexpr float frame_seconds = 1.0f / 60.0f;

class DeactivationCounter final : public Component {
 public:
  static constexpr std::string_view type_name = "DeactivationCounter";
  template <class B>
  static void declare(B& /*c*/) {}
  void on_deactivation() override { ++deactivations; }
  int deactivations = 0;
};

TEST(TitlescreenTest, HidesTheTitleOnceTwoSecondsAfterItsFirstFrame) {
  struct Row {
    std::string_view name;
    int first_frame;   // the frame in which the component's object is first active
    int hidden_frame;  // the first frame whose time is 2 s past that frame's time
  };
  for (Row row : {Row{"active from the start", 1, 121}, Row{"activated later", 31, 151}}) {
    SCOPED_TRACE(row.name);
    test::TestRuntime t;
    SceneObject& title = t.object("Title");
    auto& counter = t.add<DeactivationCounter>(title);
    SceneObject& screen = t.object("Screen", nullptr, row.first_frame == 1);
    t.add<titlescreen>(screen).tile_screen = ref_to(title);

    for (int frame = 1; frame < row.hidden_frame; ++frame) {
      if (frame == row.first_frame) screen.set_active(true);  // input of that frame
      t.frame(frame_seconds);
      ASSERT_TRUE(title.active_self()) << "hidden early, in frame " << frame;
    }
    t.frame(frame_seconds);
    EXPECT_FALSE(title.active_self());

    title.set_active(true);  // shown again by something else: the title screen leaves it
    t.frames(300, frame_seconds);
    EXPECT_TRUE(title.active_self());
    EXPECT_EQ(counter.deactivations, 1);
    EXPECT_TRUE(t.log.empty());
  }
}

}  // namespace
}  // namespace bv
