// Finding the text face: the usual package places, anywhere below a fonts folder, and a clear
// message when it is not there.
#include "render/font_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace bv {
namespace {

TEST(FontFileTest, FindsTheInstalledFace) {
  const auto file = find_font_file();
  EXPECT_EQ(file.filename(), "DejaVuSans.ttf");
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(FontFileTest, FindsTheFaceAnywhereBelowAFontsFolder) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "fonts/opentype/some/where");
  const auto face = dir.write("fonts/opentype/some/where/DejaVuSans.ttf", "face");
  EXPECT_EQ(find_font_file({dir.path() / "missing", dir.path() / "fonts"}), face);
}

TEST(FontFileTest, MissingFaceNamesTheFoldersAndThePackage) {
  test::TempDir dir;
  try {
    find_font_file({dir.path()});
    FAIL() << "no error";
  } catch (const FontNotFound& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
    EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace bv
