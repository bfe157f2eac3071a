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

// Reaches into another component, as the reward road does into the buttons and the holders.
class Caller final : public Component {
 public:
  static constexpr std::string_view type_name = "Caller";
  Switcher* other = nullptr;
  template <class B>
  static void declare(B&) {}
  void every_frame() override { other->every_frame(); }
};

TEST(MissingReferenceTest, AFieldUsedByAnotherComponentsCodeNamesItsOwnComponent) {
  test::TestRuntime t;
  SceneObject& app = t.object("App");
  Switcher& switcher = t.add<Switcher>(t.object("Reg", &app));
  switcher.target = ref_to(app);
  Caller& caller = t.add<Caller>(t.object("Ads", &app));
  caller.other = &switcher;
  switcher.target = {};
  t.runtime().guard().run(&caller, [&] { caller.every_frame(); });
  EXPECT_EQ(t.log, (std::vector<std::string>{"Error: Switcher on App/Reg: 'target' is not set"}));

  t.log.clear();
  t.runtime().guard().run(&caller, [] { throw UnsetReference{nullptr, "handle", nullptr}; });
  EXPECT_EQ(t.log, (std::vector<std::string>{"Error: Caller on App/Ads: 'handle' is not set"}));
}

}  // namespace
}  // namespace bv
