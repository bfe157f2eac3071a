// Which scripts a suite plays: folders in path order, the filter, and shards that split the same
// way every time and together take each script once.
#include "testing/script_selection.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using ::testing::ElementsAre;

TEST(ParseShard, ReadsIOfNOnly) {
  // A shard is written index/count, with 1 <= index <= count. Both parts are plain digits: leading
  // zeros pass ("01/02"), while a sign, a space, an empty part or a third part is refused.
  // 2147483648 is 2^31, one more than a 32-bit int holds, so it must be refused rather than wrap.
  const std::pair<std::string, bool> rows[] = {
      {"1/1", true},           {"2/4", true},   {"4/4", true},   {"0/4", false},
      {"5/4", false},          {"1/0", false},  {"2", false},    {"a/b", false},
      {"1/2/3", false},        {"-1/2", false}, {"01/02", true}, {"+1/2", false},
      {"1/+2", false},         {" 1/2", false}, {"1/2 ", false}, {"-0/2", false},
      {"1/2147483648", false}, {"/2", false},   {"1/", false}};
  for (const auto& [text, valid] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_shard(text).has_value(), valid);
  }
}

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "deep");
    // Written out of path order, with one file that is not a script, so a test on the folder shows
    // both the sorting and the leaving out.
    for (const char* name : {"b.script", "a.script", "deep/c.script", "notes.txt", "e.script"})
      dir.write(name, "frames 1\n");
  }
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }
  test::TempDir dir;
};

TEST_F(SelectionTest, AFolderStandsForItsScriptsInPathOrder) {
  const ScriptSelection picked = select_scripts({dir.path().string()}, {}, {});
  EXPECT_TRUE(picked.problems.empty());
  // "deep/c.script" sorts by its whole path, so it falls between b and e.
  EXPECT_THAT(picked.scripts,
              ElementsAre(at("a.script"), at("b.script"), at("deep/c.script"), at("e.script")));
}

TEST_F(SelectionTest, NamedScriptsKeepTheirOrderOnceEachAndTheFilterMatchesNameOrPath) {
  // e.script is named twice and keeps its first place; named scripts are not sorted as a folder's
  // are.
  const ScriptSelection named =
      select_scripts({at("e.script"), at("a.script"), at("e.script")}, {}, {});
  EXPECT_THAT(named.scripts, ElementsAre(at("e.script"), at("a.script")));
  // The first pattern can match only the bare file name, the second only the whole path.
  EXPECT_THAT(select_scripts({dir.path().string()}, "[ab].script", {}).scripts,
              ElementsAre(at("a.script"), at("b.script")));
  EXPECT_THAT(select_scripts({dir.path().string()}, "*/deep/*", {}).scripts,
              ElementsAre(at("deep/c.script")));
}

TEST_F(SelectionTest, ShardsTakeEachScriptOnceWhateverTheOrderNamed) {
  const std::vector<std::string> forward{at("a.script"), at("b.script"), at("deep/c.script"),
                                         at("e.script")};
  std::vector<std::string> backward(forward.rbegin(), forward.rend());
  std::vector<std::string> all;
  for (int index = 1; index <= 3; ++index) {
    SCOPED_TRACE(index);
    const ScriptSelection share = select_scripts(forward, {}, Shard{index, 3});
    // `forward` is already in path order and its share keeps that order, so only the share of
    // `backward` needs sorting before the two compare.
    std::vector<std::string> sorted_share = share.scripts;
    std::vector<std::string> other = select_scripts(backward, {}, Shard{index, 3}).scripts;
    std::sort(other.begin(), other.end());
    EXPECT_EQ(sorted_share, other);  // the same share, named in any order
    all.insert(all.end(), share.scripts.begin(), share.scripts.end());
  }
  std::sort(all.begin(), all.end());
  // Equal to the full list means none missing and none in two shards, as a repeat would make `all`
  // longer.
  EXPECT_EQ(all, forward);
  // Four scripts over three shards: the first shard takes the first and the fourth in path order.
  EXPECT_THAT(select_scripts(forward, {}, Shard{1, 3}).scripts,
              ElementsAre(at("a.script"), at("e.script")));
}

TEST_F(SelectionTest, ANameThatIsNeitherFileNorFolderIsAProblem) {
  const ScriptSelection picked = select_scripts({at("a.script"), at("gone.script")}, {}, {});
  // Stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(picked.problems.size(), 1u);
  EXPECT_EQ(picked.problems[0], at("gone.script") + ": no such script file or folder");
}

}  // namespace
}  // namespace bv
