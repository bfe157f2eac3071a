// Every class of the folder with a class-wide `instance`: known to the registry by its scene
// name, and a second live component of the class destroys itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_runtime.h"
#include "unlock/countdown_family.h"
#include "unlock/countdown_timer.h"
#include "unlock/register_unlock.h"
#include "unlock/timer_holder.h"
#include "unlock/video_button.h"

namespace bv {
namespace {

// The folder's type lists, joined, as the suite's types.
template <class... As, class... Bs, class... Cs>
::testing::Types<As..., Bs..., Cs...> gtest_types(TypeList<As...>, TypeList<Bs...>,
                                                  TypeList<Cs...>);
using SingletonClasses =
    decltype(gtest_types(CountdownFamily{}, TimerHolders{}, TypeList<video_button>{}));

// GoogleTest calls GetName for each type, so a failure is reported under the class's scene name
// instead of a bare index.
struct SceneName {
  template <class T>
  static std::string GetName(int /*index*/) {
    return std::string(T::type_name);
  }
};

// GoogleTest builds a new fixture per test, so each class starts with its own fresh runtime. The
// tests reach it through this->t, because a member of a dependent base class is not found by its
// plain name.
template <class T>
class UnlockSingletonTest : public ::testing::Test {
 protected:
  test::TestRuntime t;
};
TYPED_TEST_SUITE(UnlockSingletonTest, SingletonClasses, SceneName);

TYPED_TEST(UnlockSingletonTest, SecondLiveComponentOfSameClassDestroysItself) {
  test::TestRuntime& t = this->t;
  SceneObject& first_object = t.object("First");
  SceneObject& second_object = t.object("Second");
  TypeParam& first = t.template add<TypeParam>(first_object);
  TypeParam& second = t.template add<TypeParam>(second_object);

  // The slot still points at the first component: the newcomer gives way and does not take over.
  EXPECT_EQ(TypeParam::instance.get(), &first);
  EXPECT_TRUE(second.is_destroyed());
  EXPECT_FALSE(second_object.is_destroyed());  // the component goes, not its object

  // Once the first is gone its slot counts as empty.
  t.world().destroy(first_object);
  t.frame(0.02f);
  TypeParam& next = t.template add<TypeParam>(t.object("Third"));
  EXPECT_EQ(TypeParam::instance.get(), &next);
}

// The probe is built on its own and not added to an object, so it can show that the registry entry
// fits the C++ class without claiming the slot, which has to read none afterwards.
TYPED_TEST(UnlockSingletonTest, RegisteredUnderItsSceneNameWithAnEmptySlot) {
  test::TestRuntime& t = this->t;
  register_unlock(t.registry());
  const ClassInfo* info = t.registry().find(TypeParam::type_name);
  ASSERT_NE(info, nullptr);
  TypeParam probe;
  EXPECT_TRUE(info->is_instance(probe));
  ASSERT_NE(info->find_class_value("instance"), nullptr);
  EXPECT_EQ(info->find_class_value("instance")->text(), "none");
}

// Keeps the declared order and puts private in front of a field whose access is not editor, so one
// list comparison covers names, order and access.
std::vector<std::string> field_names(const ClassInfo& info) {
  std::vector<std::string> names;
  for (const FieldInfo& field : info.fields) {
    names.push_back((field.access == Access::editor ? "" : "private ") + field.name);
  }
  return names;
}

// Scenes and queries name the fields; their declared order is part of each class.
TEST(UnlockClassesTest, FieldsAreDeclaredByTheirOwnNamesInTheirOwnOrder) {
  test::TestRuntime t;
  register_unlock(t.registry());
  // An unknown name gives a list that matches no expectation, so the test reports it instead of
  // following a null pointer.
  const auto fields_of = [&](std::string_view name) {
    const ClassInfo* info = t.registry().find(name);
    return info != nullptr ? field_names(*info) : std::vector<std::string>{"<not registered>"};
  };

  const std::vector<std::string> family = {"timerText", "private elapsed", "private time", "Myself",
                                           "Playvide_bu"};
  EXPECT_EQ(fields_of("c1"), family);
  EXPECT_EQ(fields_of("c29"), family);
  EXPECT_EQ(fields_of("Countdowntimer"), family);
  // The same five fields as the family, but with elapsed last and time straight after the label,
  // so this class needs its own list.
  EXPECT_EQ(fields_of("CountdownScript"),
            (std::vector<std::string>{"timerText", "private time", "Myself", "Playvide_bu",
                                      "private elapsed"}));
  // CountdownTimer and Countdowntimer are different classes whose names differ in the case of one
  // letter.
  EXPECT_EQ(fields_of("CountdownTimer"),
            (std::vector<std::string>{"levelToLoad", "private timer", "private timerSeconds"}));
  EXPECT_EQ(fields_of("UImanager"), std::vector<std::string>{"timer"});
  EXPECT_EQ(fields_of("UImanager33"), std::vector<std::string>{"timer"});

  // The unnumbered button comes first, then 1 to 33, which makes 34 names.
  std::vector<std::string> buttons = {"playvideo_button"};
  for (int slot = 1; slot <= 33; ++slot)
    buttons.push_back("playvideo_button" + std::to_string(slot));
  EXPECT_EQ(fields_of("video_button"), buttons);
}

}  // namespace
}  // namespace bv
