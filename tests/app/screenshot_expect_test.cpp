// `expect screenshot` through the real executable: references are written and compared inside
// the script's folder only, and a failed compare's images never go through a planted link.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/script_folder.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using test::Outcome;
using test::slurp;
using ::testing::HasSubstr;

std::string door_scene(const std::string& text) {
  return R"([{ "name": "Door", "rect": [0, 0, 400, 200],
      "components": [ { "type": "Panel", "color": "#204060" },
                      { "type": "Label", "text": ")" +
         text + R"(", "size": 60 } ] }])";
}

class ExpectScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripts.content().single_scene(door_scene("closed"));
    std::filesystem::create_directories(scripts.path() / "shots");
    scripts.write("door.script", "frames 1\nexpect screenshot shots/door.png\n");
  }

  Outcome play(const std::string& args) { return scripts.play(args); }

  test::ScriptFolder scripts{BEATVOLT_BINARY};
  test::TempDir elsewhere;
};

// Written, held, then failed once the scene changed: the actual image replaces a link planted
// where it goes, and the link's target keeps its bytes.
TEST_F(ExpectScreenshotTest, AFailedCompareWritesItsImagesBesideTheReferenceNeverThroughALink) {
  ASSERT_EQ(play("--update-screenshots door.script").status, 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(scripts.path() / "shots/door.png"));
  ASSERT_EQ(play("door.script").status, 0);

  const auto victim = elsewhere.write("victim.txt", "precious");
  std::filesystem::create_symlink(victim, scripts.path() / "shots/door.actual.png");
  scripts.content().single_scene(door_scene("open"));
  const Outcome failed = play("door.script");
  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_THAT(failed.err, HasSubstr("pixels ("));
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(scripts.path() / "shots/door.actual.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(scripts.path() / "shots/door.actual.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(scripts.path() / "shots/door.diff.png"));
}

// A folder inside the script's folder that is a link out of it: nothing is written there.
TEST_F(ExpectScreenshotTest, AReferenceFolderThatLinksOutsideIsRefusedBeforeTheRun) {
  std::filesystem::create_directory_symlink(elsewhere.path(), scripts.path() / "out");
  scripts.write("out.script", "frames 1\nexpect screenshot out/door.png\n");
  const Outcome refused = play("--update-screenshots out.script");
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("out.script:2: expect screenshot: \"out/door.png\" is "
                                     "outside the script's folder through a link"));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

}  // namespace
}  // namespace bv
