// `beatvolt run` where no display can be opened: a message that points to `beatvolt play`, exit 2,
// before anything of the app runs.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/content_folder.h"

namespace bv {
namespace {

TEST(WindowNoDisplayTest, SaysToPlayHeadlessAndExitsTwo) {
  test::ContentFolder content;
  content.single_scene(
      R"([ { "name": "Door", "components": [ { "type": "Label", "text": "x" } ] } ])");
  const auto err = content.path() / "err.txt";
  // No display of any kind, and SDL left to look for one itself.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                              std::string(BEATVOLT_BINARY) + "' run --content '" +
                              content.path().string() + "' >/dev/null 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  std::ifstream in(err);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("beatvolt run: no display to open a window on"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("beatvolt play"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace bv
