// The navigation commands: back() brings its own object back; changeToScene hands the build
// index to the scene loader, and class-wide values live through the load.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <string>

#include "ads/admanager.h"
#include "engine/scene_source.h"
#include "core/class_info.h"
#include "screens/navigation.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

// Runs the navigation commands through the runtime by name, as a scene's control would, and looks
// at the world afterwards. BackToHome is tested on two loose objects, with this component counting
// activations. ChangeScene is tested on a source of two small scenes: the fixture loads scene 0, a
// command asks for another index, and the following frame carries the load out. Weak references
// taken before the command tell a rebuilt object from one that was left alone.
class ActivationCounter final : public Component {
 public:
  static constexpr std::string_view type_name = "ActivationCounter";
  template <class B>
  static void declare(B& /*c*/) {}
  void on_activation() override { ++activations; }
  int activations = 0;
};

// Throws on an unknown name, so a renamed command fails the test instead of calling something
// else. The reference points into the component's class info.
const CommandInfo& command_of(const Component& component, std::string_view name) {
  for (const CommandInfo& info : component.class_info().commands) {
    if (info.name == name) return info;
  }
  throw std::invalid_argument("no command " + std::string(name));
}

TEST(BackToHomeTest, BackActivatesItsOwnObjectOnly) {
  for (bool active_before : {false, true}) {
    SCOPED_TRACE(active_before ? "already active" : "inactive");
    test::TestRuntime t;
    SceneObject& category = t.object("Categories", nullptr, false);
    SceneObject& home = t.object("Home", nullptr, active_before);
    auto& counter = t.add<ActivationCounter>(home);
    auto& back = t.add<BackToHome>(home);
    back.cat_select = ref_to(category);
    // Setting up an object that starts active may already have counted an activation, so only the
    // difference across the call is compared.
    const int activations_before = counter.activations;

    t.runtime().call(back, command_of(back, "back"), CommandArg{});
    EXPECT_TRUE(home.active_self());
    EXPECT_EQ(counter.activations - activations_before, active_before ? 0 : 1);
    EXPECT_FALSE(category.active_self());  // cat_select plays no part
    EXPECT_TRUE(t.log.empty());
  }
}

// Two scenes built in code, each with an ad manager and a scene-change control named after the
// scene.
class TwoScenes final : public SceneSource {
 public:
  int scene_count() const override { return 2; }
  std::string scene_name(int build_index) const override {
    return names[static_cast<std::size_t>(build_index)];
  }
  void build(int build_index, World& world) override {
    world.add_component<Admanager>(world.create_object("Ads", nullptr));
    world.add_component<ChangeScene>(world.create_object(scene_name(build_index), nullptr));
    // Counting builds shows a reload of the same scene, which the scene index alone cannot.
    ++builds[static_cast<std::size_t>(build_index)];
  }

  std::array<std::string, 2> names{"Home", "Pads"};
  std::array<int, 2> builds{};
};

class ChangeSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source must be set before load_now, which builds scene 0 from it; the frame after that
    // lets the new components start.
    t.runtime().set_scene_source(scenes);
    ASSERT_TRUE(t.runtime().load_now(0));
    t.frame(frame_seconds);
  }
  ChangeScene& control(std::string_view scene) {
    // Dereferences without a check, so the named scene must be the one now loaded.
    return *t.world().find(scene)->find_component<ChangeScene>();
  }
  void change(std::string_view from_scene, std::int64_t build_index) {
    ChangeScene& change_scene = control(from_scene);
    t.runtime().call(change_scene, command_of(change_scene, "changeToScene"),
                     CommandArg{build_index});
  }

  static constexpr float frame_seconds = 1.0f / 60.0f;
  TwoScenes scenes;  // outlives the runtime that builds from it
  test::TestRuntime t;
};

TEST_F(ChangeSceneTest, TheNewSceneReplacesTheOldOneAndAdmanagerCounterStays) {
  // A value other than the starting one, so a reset during the load would show.
  Admanager::counter = 2;  // as two counting events of the cadence would leave it
  const Ref<Admanager> old_manager = Admanager::instance;
  change("Home", 1);
  EXPECT_NE(t.world().find("Home"), nullptr);  // the load takes effect before the next frame

  t.frame(frame_seconds);
  EXPECT_EQ(t.runtime().current_scene(), 1);
  EXPECT_EQ(t.world().find("Home"), nullptr);
  EXPECT_NE(t.world().find("Pads"), nullptr);
  EXPECT_FALSE(old_manager);
  EXPECT_TRUE(Admanager::instance);  // the new scene's manager registered
  EXPECT_EQ(Admanager::counter.get(), 2);
  EXPECT_TRUE(t.log.empty());
}

TEST_F(ChangeSceneTest, TheShowingScenesOwnIndexLoadsItAgain) {
  // The new object has the same name, so only a reference to the old one, false once that object
  // is destroyed, proves the replacement.
  const Ref<SceneObject> old_home = ref_to(*t.world().find("Home"));
  change("Home", 0);
  t.frame(frame_seconds);
  EXPECT_EQ(t.runtime().current_scene(), 0);
  EXPECT_FALSE(old_home);
  EXPECT_NE(t.world().find("Home"), nullptr);
  EXPECT_EQ(scenes.builds[0], 2);
  EXPECT_TRUE(t.log.empty());
}

TEST_F(ChangeSceneTest, AnIndexThatNamesNoSceneIsLoggedAndChangesNothing) {
  // With two scenes, 2 is the first index past the end; the others cover the negative side down to
  // the 32-bit limit.
  for (std::int64_t build_index : {std::int64_t{2}, std::int64_t{-1}, std::int64_t{INT32_MIN}}) {
    SCOPED_TRACE(build_index);
    t.log.clear();
    const Ref<SceneObject> home = ref_to(*t.world().find("Home"));
    change("Home", build_index);
    // A load takes effect with the next frame, so a wrongly accepted one would show by now. The
    // second frame also checks that the message is logged once, not repeated.
    t.frames(2, frame_seconds);
    ASSERT_EQ(t.log.size(), 1u);
    EXPECT_NE(t.log[0].find(std::to_string(build_index)), std::string::npos) << t.log[0];
    EXPECT_TRUE(home);
    EXPECT_EQ(t.runtime().current_scene(), 0);
    EXPECT_EQ(scenes.builds[0], 1);
  }
}

}  // namespace
}  // namespace bv
