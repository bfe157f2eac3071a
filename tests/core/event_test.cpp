// An outside service's event: who a raise calls, also while another thread subscribes (run under
// ThreadSanitizer in CI).
#include "core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace bv {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, ARaiseCallsTheHandlersSubscribedBeforeItInOrderOnlyOnce) {
  Event<int> event;
  std::vector<std::string> calls;
  event.subscribe([&](int n) {
    calls.push_back("a" + std::to_string(n));
    // Subscribed during the raise: called from the next one on.
    if (n == 1) event.subscribe([&](int m) { calls.push_back("late" + std::to_string(m)); });
  });
  event.subscribe([&](int n) { calls.push_back("b" + std::to_string(n)); });
  event.raise(1);
  event.raise(2);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2", "b2", "late2"));
  EXPECT_EQ(event.subscriber_count(), 3u);
}

TEST(EventTest, RaisesOnOneThreadWhileAnotherSubscribesCallEveryHandlerOnceARaise) {
  constexpr int raises = 2000;
  constexpr int late_handlers = 50;
  Event<> event;
  std::atomic<int> first_calls{0};
  std::atomic<int> late_calls{0};
  event.subscribe([&] { ++first_calls; });
  std::thread raiser([&] {
    for (int i = 0; i < raises; ++i) event.raise();
  });
  for (int i = 0; i < late_handlers; ++i) event.subscribe([&] { ++late_calls; });
  raiser.join();
  EXPECT_EQ(first_calls.load(), raises);
  EXPECT_LE(late_calls.load(), raises * late_handlers);
  event.raise();
  EXPECT_EQ(first_calls.load(), raises + 1);
  EXPECT_EQ(event.subscriber_count(), 1u + late_handlers);
}

}  // namespace
}  // namespace bv
