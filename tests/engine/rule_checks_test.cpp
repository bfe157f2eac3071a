// The rules the engine's headers state in prose, checked in debug builds: each violation stops
// the program with an assertion naming the rule.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>

#include "tests/support/test_runtime.h"

namespace bv {
namespace {

class Flusher final : public Component {
 public:
  static constexpr std::string_view type_name = "Flusher";
  template <class B>
  static void declare(B&) {}
  void every_frame() override { world->flush(); }
  World* world = nullptr;
};

class Idle final : public Component {
 public:
  static constexpr std::string_view type_name = "Idle";
  template <class B>
  static void declare(B&) {}
  Routine wait() { co_await next_frame(); }
  using Component::start_routine;
};

void on_another_thread(const std::function<void()>& fn) {
  std::thread thread(fn);
  thread.join();
}

struct Violation {
  const char* name;
  std::function<void(test::TestRuntime&)> act;
  const char* rule;  // the assertion's words
};

void PrintTo(const Violation& row, std::ostream* out) {
  *out << row.name;
}

class RuleCheckTest : public ::testing::TestWithParam<Violation> {};

TEST_P(RuleCheckTest, ViolationStopsTheProgramNamingTheRule) {
#ifdef NDEBUG
  GTEST_SKIP() << "the rules are checked in debug builds only";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Violation& row = GetParam();
  test::TestRuntime t;
  EXPECT_DEATH(row.act(t), row.rule);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RuleCheckTest,
    ::testing::Values(Violation{"RefResolvedOffTheMainLoop",
                                [](test::TestRuntime& rt) {
                                  const Ref<SceneObject> ref = ref_to(rt.object("A"));
                                  on_another_thread([ref] { (void)ref.get(); });
                                },
                                "Ref::get: main loop only"},
                      Violation{"QueueRunOffTheMainLoop",
                                [](test::TestRuntime& rt) {
                                  on_another_thread([&rt] {
                                    rt.runtime().queue().run_pending(rt.runtime().guard());
                                  });
                                },
                                "run_pending: main loop only"},
                      Violation{"TreeChangedOffTheMainLoop",
                                [](test::TestRuntime& rt) {
                                  on_another_thread([&rt] { rt.object("B"); });
                                },
                                "World: main loop only"},
                      Violation{"RoutineStartedOffTheMainLoop",
                                [](test::TestRuntime& rt) {
                                  Idle& idle = rt.add<Idle>(rt.object("I"));
                                  on_another_thread([&idle] { idle.start_routine(idle.wait()); });
                                },
                                "RoutineScheduler: main loop only"},
                      Violation{"FreedDuringAPass",
                                [](test::TestRuntime& rt) {
                                  rt.add<Flusher>(rt.object("F")).world = &rt.world();
                                  rt.frame(0.02f);
                                },
                                "World::flush: between frames only"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace bv
