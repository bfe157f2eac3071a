// Timed routines on the frame clock: when waits end, stopping by name, and ownership.
#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace bv {
namespace {

class Waiter final : public Component {
 public:
  static constexpr std::string_view type_name = "Waiter";
  template <class B>
  static void declare(B&) {}

  std::vector<std::int64_t> resumed_frames;
  int ends_seen = 0;

  Routine wait_once(float seconds) {
    co_await wait_seconds(seconds);
    resumed_frames.push_back(engine().frame());
  }
  Routine watch_end_of_frame(bool* drawn) {
    co_await end_of_frame();
    if (*drawn) ++ends_seen;
  }
  using Component::start_routine;
};

// Counts live coroutine frames into a count of the test's own: a routine's locals die with its
// frame. The count must outlive the runtime (declared before it).
class FrameProbe {
 public:
  explicit FrameProbe(int* alive) : m_alive(alive) { ++*m_alive; }
  FrameProbe(const FrameProbe&) = delete;
  FrameProbe& operator=(const FrameProbe&) = delete;
  ~FrameProbe() { --*m_alive; }

 private:
  int* m_alive;
};

class Holder final : public Component {
 public:
  static constexpr std::string_view type_name = "RoutineHolder";
  template <class B>
  static void declare(B&) {}
  int steps = 0;
  Routine held(int* frames_alive) {
    FrameProbe probe(frames_alive);
    for (;;) {
      co_await next_frame();
      ++steps;
    }
  }
  using Component::start_routine;
};

// Counts the steps of each run into a counter of the caller's.
class Counter final : public Component {
 public:
  static constexpr std::string_view type_name = "RoutineCounter";
  template <class B>
  static void declare(B&) {}
  Routine count(int* steps, int* frames_alive) {
    FrameProbe probe(frames_alive);
    for (;;) {
      co_await next_frame();
      ++*steps;
    }
  }
  using Component::start_routine;
  using Component::stop_routine;
};

struct WaitRow {
  const char* name;
  float delta;
  float seconds;
  std::int64_t expected_frame;  // the frame whose step resumes the routine
};

class WaitSecondsTest : public ::testing::TestWithParam<WaitRow> {};

// Started in frame 1 at time = delta; resumes in the first frame whose time >= start + seconds.
TEST_P(WaitSecondsTest, ResumesInTheFirstFrameWhoseTimeIsReached) {
  const WaitRow row = GetParam();
  test::TestRuntime t;
  Waiter& waiter = t.add<Waiter>(t.object("W"));
  t.frame(row.delta);
  waiter.start_routine(waiter.wait_once(row.seconds));
  t.frames(static_cast<int>(row.expected_frame) + 5, row.delta);
  ASSERT_EQ(waiter.resumed_frames.size(), 1u);
  EXPECT_EQ(waiter.resumed_frames[0], row.expected_frame);
}

INSTANTIATE_TEST_SUITE_P(Table, WaitSecondsTest,
                         ::testing::Values(WaitRow{"two_seconds_at_60fps", 1.0f / 60.0f, 2.0f, 121},
                                           WaitRow{"ten_seconds_at_50fps_float_steps_fall_short",
                                                   0.02f, 10.0f, 502},
                                           WaitRow{"zero_seconds_waits_a_frame", 0.02f, 0.0f, 2},
                                           WaitRow{"longer_than_one_frame", 0.5f, 0.2f, 2},
                                           WaitRow{"exact_multiple", 0.25f, 1.0f, 5}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RoutineTest, EndOfFrameResumesAfterDrawing) {
  test::TestRuntime t;
  Waiter& waiter = t.add<Waiter>(t.object("W"));
  bool drawn = false;
  t.runtime().set_draw_phase([&] { drawn = true; });
  waiter.start_routine(waiter.watch_end_of_frame(&drawn));
  t.frame(0.02f);
  EXPECT_EQ(waiter.ends_seen, 1);
}

TEST(RoutineTest, StopByNameEndsEveryRunOfThatNameOnThatComponentOnly) {
  int alive = 0;
  test::TestRuntime t;
  Holder& other = t.add<Holder>(t.object("Other"));
  Counter& counter = t.add<Counter>(t.object("C"));
  int watch_steps = 0;
  int keep_steps = 0;
  counter.start_routine("Watch", counter.count(&watch_steps, &alive));
  counter.start_routine("Watch", counter.count(&watch_steps, &alive));
  counter.start_routine("Keep", counter.count(&keep_steps, &alive));
  other.start_routine("Watch", other.held(&alive));
  t.frame(0.02f);
  ASSERT_EQ(watch_steps, 2);
  ASSERT_EQ(alive, 4);

  counter.stop_routine("Watch");
  t.frames(2, 0.02f);
  EXPECT_EQ(watch_steps, 2);  // both runs of the name ended, and their frames are gone
  EXPECT_EQ(keep_steps, 3);
  EXPECT_EQ(other.steps, 3);  // the other component's run of the same name goes on
  EXPECT_EQ(alive, 2);
}

TEST(RoutineTest, DestroyedComponentsRoutineNeverResumesAndItsFrameIsFreed) {
  int alive = 0;
  test::TestRuntime t;
  SceneObject& object = t.object("H");
  Holder& holder = t.add<Holder>(object);
  holder.start_routine(holder.held(&alive));
  t.frames(3, 0.02f);
  EXPECT_EQ(holder.steps, 3);
  EXPECT_EQ(alive, 1);

  Ref<Holder> ref = ref_to(holder);
  t.world().destroy(holder);
  t.frames(3, 0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(alive, 0);
}

TEST(RoutineTest, DeactivatingTheObjectDoesNotStopItsRoutines) {
  int alive = 0;
  test::TestRuntime t;
  SceneObject& object = t.object("H");
  Holder& holder = t.add<Holder>(object);
  holder.start_routine(holder.held(&alive));
  object.set_active(false);
  t.frames(2, 0.02f);
  EXPECT_EQ(holder.steps, 2);
}

}  // namespace
}  // namespace bv
