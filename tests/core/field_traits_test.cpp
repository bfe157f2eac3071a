#include "core/field_traits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace bv {
namespace {

// Per kind: two different values and the text a query shows for the first.
template <class M>
struct Sample;
template <>
struct Sample<bool> {
  static bool a() { return true; }
  static bool b() { return false; }
  static constexpr const char* text = "true";
  static constexpr FieldKind kind = FieldKind::boolean;
};
template <>
struct Sample<int> {
  static int a() { return -42; }
  static int b() { return 7; }
  static constexpr const char* text = "-42";
  static constexpr FieldKind kind = FieldKind::integer;
};
template <>
struct Sample<std::int64_t> {
  static std::int64_t a() { return 9'000'000'000; }
  static std::int64_t b() { return 0; }
  static constexpr const char* text = "9000000000";
  static constexpr FieldKind kind = FieldKind::integer;
};
template <>
struct Sample<float> {
  static float a() { return 0.1f; }  // shortest text that reads back to the same float
  static float b() { return 2.5f; }
  static constexpr const char* text = "0.1";
  static constexpr FieldKind kind = FieldKind::real;
};
template <>
struct Sample<double> {
  static double a() { return 1e-7; }
  static double b() { return -3.0; }
  static constexpr const char* text = "1e-07";
  static constexpr FieldKind kind = FieldKind::real;
};
template <>
struct Sample<std::string> {
  static std::string a() { return "Play now"; }
  static std::string b() { return ""; }
  static constexpr const char* text = "Play now";
  static constexpr FieldKind kind = FieldKind::text;
};
template <>
struct Sample<Color> {
  static Color a() { return {0x12, 0xab, 0xff, 0x80}; }
  static Color b() { return {}; }
  static constexpr const char* text = "#12abff80";
  static constexpr FieldKind kind = FieldKind::color;
};
template <>
struct Sample<ClipHandle> {
  static ClipHandle a() {
    static const ClipHandle clip = [] {
      AudioClip kick;
      kick.name = "sounds/kick.wav";
      return std::make_shared<const AudioClip>(std::move(kick));
    }();
    return clip;
  }
  static ClipHandle b() { return nullptr; }
  static constexpr const char* text = "sounds/kick.wav";
  static constexpr FieldKind kind = FieldKind::clip;
};

template <class M>
class EditableKind : public ::testing::Test {};
using Kinds =
    ::testing::Types<bool, int, std::int64_t, float, double, std::string, Color, ClipHandle>;
TYPED_TEST_SUITE(EditableKind, Kinds);

TYPED_TEST(EditableKind, IsCheckedAsItsKind) {
  EXPECT_EQ(FieldTraits<TypeParam>::kind, Sample<TypeParam>::kind);
}

TYPED_TEST(EditableKind, RoundTripsThroughTheRegistrysValue) {
  using Traits = FieldTraits<TypeParam>;
  for (const TypeParam& value : {Sample<TypeParam>::a(), Sample<TypeParam>::b()}) {
    EXPECT_EQ(Traits::from_value(Traits::to_value(value)), value);
  }
}

TYPED_TEST(EditableKind, CopiesItsValueAndAsksNoRemap) {
  TypeParam to = Sample<TypeParam>::b();
  int remaps = 0;
  FieldTraits<TypeParam>::copy(Sample<TypeParam>::a(), to, [&remaps](const Ref<SceneObject>& r) {
    ++remaps;
    return r;
  });
  EXPECT_EQ(to, Sample<TypeParam>::a());
  EXPECT_EQ(remaps, 0);
}

TYPED_TEST(EditableKind, ShowsItsQueryText) {
  EXPECT_EQ(FieldTraits<TypeParam>::text(Sample<TypeParam>::a()), Sample<TypeParam>::text);
}

TEST(FieldTraits, ListsAndUnsetClipsReadAsQueriesShowThem) {
  EXPECT_EQ(FieldTraits<ClipHandle>::text(nullptr), "none");
  EXPECT_EQ(FieldTraits<std::vector<ClipHandle>>::text({Sample<ClipHandle>::a(), nullptr}),
            "[sounds/kick.wav, none]");
  EXPECT_EQ(FieldTraits<std::vector<int>>::text({1, -2}), "[1, -2]");
}

}  // namespace
}  // namespace bv
