// The main-loop queue fed from real threads (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/test_runtime.h"

namespace bv {
namespace {

// Posts tasks to the main loop's queue, from eight threads at once and from inside a running task,
// and checks when they run and for whom. A task is aimed at a component through a Ref and gets the
// live component as its argument in a later frame; if the component is gone by then, the task is
// dropped. The order of tasks is checked within each posting thread, not between threads.
class Receiver final : public Component {
 public:
  static constexpr std::string_view type_name = "Receiver";
  template <class B>
  static void declare(B&) {}
  std::vector<std::pair<int, int>> received;  // (thread, sequence)
  std::int64_t last_frame = -1;
};

TEST(MainLoopQueueTest, EightThreadsAreDeliveredNextFrameEachInItsOwnOrder) {
  test::TestRuntime t;
  Receiver& receiver = t.add<Receiver>(t.object("R"));
  const Ref<Receiver> target = ref_to(receiver);
  MainLoop& loop = t.runtime().main_loop();
  constexpr int thread_count = 8;
  constexpr int per_thread = 500;

  std::vector<std::thread> threads;
  for (int id = 0; id < thread_count; ++id) {
    // Each thread holds its own copy of the Ref and never touches the component. The loop is
    // captured by reference, which holds because the threads are joined before the test ends.
    threads.emplace_back([&loop, target, id] {
      for (int n = 0; n < per_thread; ++n) {
        post_to(loop, target, [id, n](Receiver& r) { r.received.emplace_back(id, n); });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(receiver.received.empty());  // nothing runs off the main loop

  t.frame(0.02f);
  ASSERT_EQ(receiver.received.size(), static_cast<std::size_t>(thread_count * per_thread));
  std::vector<int> next(thread_count, 0);
  for (auto [id, n] : receiver.received) {
    // Each thread's numbers must count up from 0 without a gap, however the threads interleave.
    // With the total of 8 × 500 = 4000, that rules out lost and doubled tasks.
    EXPECT_EQ(n, next[static_cast<std::size_t>(id)]++) << "thread " << id;
  }
}

TEST(MainLoopQueueTest, TaskForADestroyedReceiverIsDropped) {
  test::TestRuntime t;
  Receiver& receiver = t.add<Receiver>(t.object("R"));
  int ran = 0;
  post_to(t.runtime().main_loop(), ref_to(receiver), [&ran](Receiver&) { ++ran; });
  // The receiver was alive at the post, so the task is queued and the check has to happen at
  // delivery.
  t.world().destroy(receiver);
  t.frame(0.02f);
  EXPECT_EQ(ran, 0);
}

// A receiver already gone when the task is posted never comes back: the task is not even queued.
TEST(MainLoopQueueTest, TaskForAReceiverGoneBeforeThePostIsNotQueued) {
  for (const bool ever_set : {true, false}) {
    SCOPED_TRACE(ever_set ? "destroyed" : "never set");
    test::TestRuntime t;
    Ref<Receiver> target;
    if (ever_set) {
      Receiver& receiver = t.add<Receiver>(t.object("R"));
      target = ref_to(receiver);
      t.world().destroy(receiver);
    }
    int ran = 0;
    post_to(t.runtime().main_loop(), target, [&ran](Receiver&) { ++ran; });
    EXPECT_EQ(t.runtime().queue().pending_count(), 0u);
    t.frame(0.02f);
    EXPECT_EQ(ran, 0);
  }
}

TEST(MainLoopQueueTest, TaskPostedWhileRunningWaitsForTheNextFrame) {
  test::TestRuntime t;
  Receiver& receiver = t.add<Receiver>(t.object("R"));
  std::vector<std::int64_t> frames;
  MainLoop& loop = t.runtime().main_loop();
  post_to(loop, ref_to(receiver), [&](Receiver& r) {
    frames.push_back(r.engine().frame());
    // The inner task is posted while the queue is being run. Running it in the same frame would
    // record 1 twice instead of 1 and 2.
    post_to(loop, ref_to(r), [&](Receiver& again) { frames.push_back(again.engine().frame()); });
  });
  t.frames(2, 0.02f);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

}  // namespace
}  // namespace bv
