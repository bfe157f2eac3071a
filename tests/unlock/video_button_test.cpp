// The lock-button registry: a slot number deactivates its own lock button and nothing else; any
// other number is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_runtime.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

// A registry with all 33 lock buttons and its unused button, every one active.
struct LockButtons {
  explicit LockButtons(test::TestRuntime& t, const std::string& name = "Buttons")
      : unused(t.object("Unused")), registry(t.add<video_button>(t.object(name))) {
    registry.playvideo_button = ref_to(unused);
    SceneObject& parent = t.object(name + "Locks");
    for (int slot = 1; slot <= video_button::slot_count; ++slot) {
      SceneObject& lock = t.object("Lock" + std::to_string(slot), &parent);
      registry.*lock_button_of_slot[slot - 1] = ref_to(lock);
      locks.push_back(&lock);
    }
  }
  // The slots whose lock button is inactive.
  std::vector<int> unlocked() const {
    std::vector<int> slots;
    for (int slot = 1; slot <= video_button::slot_count; ++slot) {
      if (!locks[slot - 1]->active_self()) slots.push_back(slot);
    }
    return slots;
  }

  SceneObject& unused;
  video_button& registry;
  std::vector<SceneObject*> locks;
};

struct DisableRow {
  std::vector<std::int32_t> calls;
  std::vector<int> unlocked;
  int log_lines;
};

TEST(VideoButtonTest, DisableButtonDeactivatesOnlyTheLockButtonOfItsSlot) {
  const std::vector<DisableRow> rows = {
      {{1}, {1}, 0},            // the first slot
      {{33}, {33}, 0},          // the last slot
      {{0}, {}, 1},             // below the slots
      {{34}, {}, 1},            // above them
      {{-1}, {}, 1},            // negative
      {{5, 5}, {5}, 0},         // the second call changes nothing
      {{2, 40, 7}, {2, 7}, 1},  // a bad number between good ones
  };
  for (const DisableRow& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.calls));
    test::TestRuntime t;
    LockButtons buttons(t);
    for (std::int32_t nb : row.calls) buttons.registry.disable_button(nb);

    EXPECT_EQ(buttons.unlocked(), row.unlocked);
    EXPECT_TRUE(buttons.unused.active_self());
    EXPECT_EQ(t.log, std::vector<std::string>(row.log_lines, "full screen ad not loaded"));
  }
}

TEST(VideoButtonTest, CallsThroughTheInstanceReachTheFirstRegistry) {
  test::TestRuntime t;
  LockButtons first(t, "First");
  LockButtons second(t, "Second");
  ASSERT_TRUE(second.registry.is_destroyed());

  video_button::instance->disable_button(3);
  EXPECT_EQ(first.unlocked(), std::vector<int>{3});
  EXPECT_TRUE(second.unlocked().empty());
}

TEST(VideoButtonTest, AnUnsetLockButtonIsNamedInTheLog) {
  test::TestRuntime t;
  LockButtons buttons(t);
  buttons.registry.playvideo_button7.reset();
  const CommandInfo* command = buttons.registry.class_info().find_command("disable_button");
  ASSERT_NE(command, nullptr);

  t.runtime().call(buttons.registry, *command, std::int64_t{7});
  EXPECT_EQ(t.log, std::vector<std::string>{
                       "Error: video_button on Buttons: 'playvideo_button7' is not set"});
}

}  // namespace
}  // namespace bv
