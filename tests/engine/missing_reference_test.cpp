// Using an unset reference is a scene mistake: one log line, the rest of that callback skipped,
// everything else goes on.
#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace bv {
namespace {

class Switcher final : public Component {
 public:
  static constexpr std::string_view type_name = "Switcher";
  static inline Ref<SceneObject> shared;
  Ref<SceneObject> target;
  int before = 0;
  int after = 0;
  template <class B>
  static void declare(B& c) {
    c.field("target", &Switcher::target);
    c.class_value("shared", &shared);
  }
  void every_frame() override {
    ++before;
    target->set_active(false);
    ++after;
  }
  void use_shared() { shared->set_active(true); }
};

class Counter final : public Component {
 public:
  static constexpr std::string_view type_name = "Counter";
  template <class B>
  static void declare(B&) {}
  int frames = 0;
  void every_frame() override { ++frames; }
};

TEST(MissingReferenceTest, OneLineNamesClassPathAndFieldAndTheFrameGoesOn) {
  test::TestRuntime t;
  SceneObject& songs = t.object("Songs");
  SceneObject& timer = t.object("Timer", &songs);
  Switcher& switcher = t.add<Switcher>(timer);
  Counter& counter = t.add<Counter>(t.object("Other"));
  t.frames(2, 0.02f);

  EXPECT_EQ(t.log,
            (std::vector<std::string>{"Error: Switcher on Songs/Timer: 'target' is not set",
                                      "Error: Switcher on Songs/Timer: 'target' is not set"}));
  EXPECT_EQ(switcher.before, 2);
  EXPECT_EQ(switcher.after, 0);  // the rest of that callback was skipped
  EXPECT_EQ(counter.frames, 2);  // the rest of the frame ran
}

TEST(MissingReferenceTest, DestroyedTargetReadsAsUnsetAndClassWideValuesAreNamed) {
  test::TestRuntime t;
  SceneObject& gone = t.object("Gone");
  SceneObject& host = t.object("Host");
  Switcher& switcher = t.add<Switcher>(host);
  switcher.target = ref_to(gone);
  t.world().destroy(gone);
  t.frame(0.02f);
  t.runtime().guard().run(&switcher, [&] { switcher.use_shared(); });
  EXPECT_EQ(t.log,
            (std::vector<std::string>{"Error: Switcher on Host: 'target' is not set",
                                      "Error: Switcher on Host: 'Switcher.shared' is not set"}));
}

}  // namespace
}  // namespace bv
