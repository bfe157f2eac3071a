#include "core/field_traits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/label.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

// A subtree being cloned: `original` with a Label, its `clone` with its own, and an object
// `outside` it that a clone keeps pointing at.
struct Scene {
  test::TestRuntime t;
  SceneObject& original = t.object("Original");
  Label& original_label = t.add<Label>(original);
  SceneObject& clone = t.object("Clone");
  Label& clone_label = t.add<Label>(clone);
  SceneObject& outside = t.object("Outside");

  Ref<SceneObject> remap(const Ref<SceneObject>& from) const {
    return from.get() == &original ? ref_to(clone) : from;
  }
};

ClipHandle kick() {
  static const ClipHandle clip = [] {
    AudioClip sound;
    sound.name = "sounds/kick.wav";
    return std::make_shared<const AudioClip>(std::move(sound));
  }();
  return clip;
}

// Per kind (and per member type that shares one): two different values, the text a query shows
// for the first, and what a clone of the subtree holds for it.
template <class M>
struct Sample;
template <>
struct Sample<bool> {
  static bool a(Scene&) { return true; }
  static bool b(Scene&) { return false; }
  static constexpr const char* text = "true";
  static constexpr FieldKind kind = field_kind<bool>;
};
template <>
struct Sample<int> {
  static int a(Scene&) { return -42; }
  static int b(Scene&) { return 7; }
  static constexpr const char* text = "-42";
  static constexpr FieldKind kind = field_kind<std::int64_t>;
};
template <>
struct Sample<std::int64_t> {
  static std::int64_t a(Scene&) { return 9'000'000'000; }
  static std::int64_t b(Scene&) { return 0; }
  static constexpr const char* text = "9000000000";
  static constexpr FieldKind kind = field_kind<std::int64_t>;
};
template <>
struct Sample<float> {
  static float a(Scene&) { return 0.1f; }  // shortest text that reads back to the same float
  static float b(Scene&) { return 2.5f; }
  static constexpr const char* text = "0.1";
  static constexpr FieldKind kind = field_kind<double>;
};
template <>
struct Sample<double> {
  static double a(Scene&) { return 1e-7; }
  static double b(Scene&) { return -3.0; }
  static constexpr const char* text = "1e-07";
  static constexpr FieldKind kind = field_kind<double>;
};
template <>
struct Sample<std::string> {
  static std::string a(Scene&) { return "Play now"; }
  static std::string b(Scene&) { return ""; }
  static constexpr const char* text = "Play now";
  static constexpr FieldKind kind = field_kind<std::string>;
};
template <>
struct Sample<Color> {
  static Color a(Scene&) { return {0x12, 0xab, 0xff, 0x80}; }
  static Color b(Scene&) { return {}; }
  static constexpr const char* text = "#12abff80";
  static constexpr FieldKind kind = field_kind<Color>;
};
template <>
struct Sample<Ref<SceneObject>> {
  static Ref<SceneObject> a(Scene& s) { return ref_to(s.original); }
  static Ref<SceneObject> b(Scene&) { return {}; }
  static Ref<SceneObject> cloned(Scene& s) { return ref_to(s.clone); }
  static constexpr const char* text = "Original";
  static constexpr FieldKind kind = field_kind<Ref<SceneObject>>;
};
template <>
struct Sample<Ref<Label>> {
  static Ref<Label> a(Scene& s) { return ref_to(s.original_label); }
  static Ref<Label> b(Scene&) { return {}; }
  static Ref<Label> cloned(Scene& s) { return ref_to(s.clone_label); }
  static constexpr const char* text = "Original";
  static constexpr FieldKind kind = field_kind<Ref<Label>>;
};
template <>
struct Sample<ClipHandle> {
  static ClipHandle a(Scene&) { return kick(); }
  static ClipHandle b(Scene&) { return nullptr; }
  static constexpr const char* text = "sounds/kick.wav";
  static constexpr FieldKind kind = field_kind<ClipHandle>;
};
template <>
struct Sample<std::vector<ClipHandle>> {
  static std::vector<ClipHandle> a(Scene&) { return {kick(), nullptr}; }
  static std::vector<ClipHandle> b(Scene&) { return {}; }
  static constexpr const char* text = "[sounds/kick.wav, none]";
  static constexpr FieldKind kind = field_kind<std::vector<ClipHandle>>;
};
template <>
struct Sample<std::vector<ButtonAction>> {
  static std::vector<ButtonAction> a(Scene& s) {
    return {{ref_to(s.original), "Label", "SetText", std::string("go"), std::nullopt},
            {ref_to(s.outside), "", "", {}, false}};
  }
  static std::vector<ButtonAction> b(Scene&) { return {}; }
  static std::vector<ButtonAction> cloned(Scene& s) {
    return {{ref_to(s.clone), "Label", "SetText", std::string("go"), std::nullopt},
            {ref_to(s.outside), "", "", {}, false}};
  }
  static constexpr const char* text = "2 actions";
  static constexpr FieldKind kind = field_kind<std::vector<ButtonAction>>;
};

// What a clone holds: the sample's own answer where it points into the subtree, else a copy.
template <class M>
M cloned(Scene& scene) {
  if constexpr (requires { Sample<M>::cloned(scene); })
    return Sample<M>::cloned(scene);
  else
    return Sample<M>::a(scene);
}

// Every kind of the list, and member types that share a kind with another: a kind added to the
// list without a sample here does not compile.
template <class... Kinds, class... Members>
::testing::Types<Kinds..., Members...> gtest_types(TypeList<Kinds...>, TypeList<Members...>);
using Kinds = decltype(gtest_types(FieldKinds{}, TypeList<int, float>{}));

template <class M>
class EditableKind : public ::testing::Test {
 protected:
  Scene scene;
};
TYPED_TEST_SUITE(EditableKind, Kinds);

TYPED_TEST(EditableKind, IsCheckedAsItsKindWhoseValueHoldsItsPlace) {
  using Traits = FieldTraits<TypeParam>;
  EXPECT_EQ(Traits::kind, Sample<TypeParam>::kind);
  // FieldValue and FieldKind follow one list: a kind's value sits at the kind's own index.
  const FieldValue value = Traits::to_value(Sample<TypeParam>::a(this->scene));
  EXPECT_EQ(value.index(), static_cast<std::size_t>(Traits::kind));
}

TYPED_TEST(EditableKind, RoundTripsThroughTheRegistrysValue) {
  using Traits = FieldTraits<TypeParam>;
  for (const TypeParam& value :
       {Sample<TypeParam>::a(this->scene), Sample<TypeParam>::b(this->scene)}) {
    EXPECT_EQ(Traits::from_value(Traits::to_value(value)), value);
  }
}

TYPED_TEST(EditableKind, ACloneHoldsTheCopyOfItsSubtree) {
  Scene& scene = this->scene;
  TypeParam to = Sample<TypeParam>::b(scene);
  int remaps = 0;
  FieldTraits<TypeParam>::copy(Sample<TypeParam>::a(scene), to, [&](const Ref<SceneObject>& from) {
    ++remaps;
    return scene.remap(from);
  });
  EXPECT_EQ(to, cloned<TypeParam>(scene));
  // A value whose clone holds the same copies without asking where an object went.
  if constexpr (!requires { Sample<TypeParam>::cloned(scene); }) {
    EXPECT_EQ(remaps, 0);
  }
}

TYPED_TEST(EditableKind, ShowsItsQueryText) {
  EXPECT_EQ(FieldTraits<TypeParam>::text(Sample<TypeParam>::a(this->scene)),
            Sample<TypeParam>::text);
}

// The readers, the live editor and the inspector reach a field's type through visit_kind.
TEST(FieldKinds, EachKindIsVisitedWithItsOwnValueType) {
  const auto value_type = [](auto kind) {
    return std::string(typeid(typename decltype(kind)::type).name());
  };
  EXPECT_EQ(visit_kind(FieldKind::other, value_type), typeid(void).name());
  for_each_type(FieldKinds{}, [&]<class Value>() {
    EXPECT_EQ(visit_kind(field_kind<Value>, value_type), typeid(Value).name());
  });
  EXPECT_TRUE(names_an_object(field_kind<Ref<Label>>));
  EXPECT_FALSE(names_an_object(field_kind<std::string>));
  EXPECT_FALSE(names_an_object(FieldKind::other));
}

TEST(FieldTraits, ListsAndUnsetClipsReadAsQueriesShowThem) {
  EXPECT_EQ(FieldTraits<ClipHandle>::text(nullptr), "none");
  EXPECT_EQ(FieldTraits<std::vector<int>>::text({1, -2}), "[1, -2]");
}

}  // namespace
}  // namespace bv
