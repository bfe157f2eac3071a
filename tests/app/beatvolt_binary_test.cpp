// The real `beatvolt` executable: exit statuses and where its messages go, for good and bad
// command lines, settings, content and scripts.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/content_folder.h"

namespace bv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* good_scene = R"([
  { "name": "Door", "components": [ { "type": "Label", "text": "closed" },
      { "type": "Button", "onPress": [ { "target": "Door", "setActive": false } ] } ] } ])";

class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    good.single_scene(good_scene);
    bad.single_scene(R"([ { "name": "Door", "components": [ { "type": "Lable" } ] } ])");
  }

  // Runs beatvolt with `args` (in the shell's quoting) from the good content's folder.
  Outcome beatvolt(const std::string& args, const std::string& input = "") {
    const auto in = scratch.write("stdin.txt", input);
    const auto out = scratch.path() / "stdout.txt";
    const auto err = scratch.path() / "stderr.txt";
    const std::string command = "cd '" + good.path().string() + "' && '" +
                                std::string(BEATVOLT_BINARY) + "' " + args + " <'" + in.string() +
                                "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }
  std::string script(const std::string& text) { return scratch.write("s.script", text).string(); }

  test::ContentFolder good;
  test::ContentFolder bad;
  test::TempDir scratch;
};

TEST_F(BinaryTest, PlayRunsAScriptToItsEnd) {
  const Outcome run =
      beatvolt("play --content . " +
               script("expect Door.text closed\npress Door\nexpect Door.active false\n"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "2 passed, 0 failed\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(BinaryTest, AFailedExpectExitsOneWithExpectedAndActual) {
  const Outcome run = beatvolt(
      "play --content . " + script("frames 1\nexpect frame 1\nexpect Door.text open\nframes 1\n"));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(
      run.err,
      HasSubstr(
          "s.script:3: expect Door.text open failed: expected \"open\", actual \"closed\"\n"));
  EXPECT_THAT(run.err, HasSubstr("\n1 passed, 1 failed\n"));
}

TEST_F(BinaryTest, TheEngineLogGoesToStandardErrorOrTheLogFile) {
  const std::string lines =
      script("load 4\nexpect log \"Scene load ignored: build index 4 names no scene\"\n");
  EXPECT_EQ(beatvolt("play --content . " + lines).err,
            "Scene load ignored: build index 4 names no scene\n1 passed, 0 failed\n");
  const auto log = scratch.path() / "engine.log";
  const Outcome logged = beatvolt("play --content . --log '" + log.string() + "' " + lines);
  EXPECT_EQ(logged.status, 0);
  EXPECT_EQ(logged.err, "1 passed, 0 failed\n");
  EXPECT_EQ(slurp(log), "Scene load ignored: build index 4 names no scene\n");
}

TEST_F(BinaryTest, TheConsoleReadsStandardInputAndGoesOnAfterABadLine) {
  const Outcome run =
      beatvolt("play --content . -",
               "expect Door.active true\nfly away\npress Door\nexpect Door.active false\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("stdin:2: unknown command \"fly\""));
  EXPECT_THAT(run.err, HasSubstr("2 passed, 0 failed"));
}

TEST_F(BinaryTest, TheTimelineIsWritten) {
  const auto svg = scratch.path() / "run.svg";
  EXPECT_EQ(beatvolt("play --content . --timeline '" + svg.string() + "' " +
                     script("press Door\nframes 3\n"))
                .status,
            0);
  EXPECT_THAT(slurp(svg), HasSubstr("press Door"));
}

TEST_F(BinaryTest, CheckListsProblemsAndExitsByWhatItFound) {
  const Outcome clean = beatvolt("check --content .");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "ok: 1 scenes, 1 objects, 0 clips\n");

  const Outcome problems = beatvolt("check --content '" + bad.path().string() + "'");
  EXPECT_EQ(problems.status, 1);
  EXPECT_EQ(problems.out,
            (bad.path() / "scenes/main.json").string() +
                ": /objects/0/components/0/type: unknown component type \"Lable\" (did you mean "
                "\"Label\"?)\n1 problem\n");

  EXPECT_EQ(beatvolt("check --content nowhere").status, 2);
  EXPECT_EQ(beatvolt("check --content . --settings none.toml").status, 2);
}

// Whatever is wrong before the first frame: exit 2, with a message naming the place.
struct BadStart {
  std::string name;
  std::string args;  // "{script}": a script that would pass; "{bad}": the bad content folder
  std::string message;
};
void PrintTo(const BadStart& row, std::ostream* os) {
  *os << row.args;
}

class BadStartTest : public BinaryTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadStartTest, ExitsTwoNamingThePlace) {
  std::string args = GetParam().args;
  const auto replace = [&](const std::string& key, const std::string& value) {
    if (const auto at = args.find(key); at != std::string::npos)
      args.replace(at, key.size(), value);
  };
  replace("{script}", script("expect Door.active true\n"));
  replace("{bad}", bad.path().string());
  replace("{settings}", scratch.write("bad.toml", "[ads]\napp_id = \"x\"\n").string());
  const Outcome run = beatvolt(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err + run.out, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadStartTest,
    ::testing::Values(
        BadStart{"NoSubcommand", "", "A subcommand is required"},
        BadStart{"UnknownSubcommand", "dance", "unknown subcommand \"dance\""},
        BadStart{"PlayWithoutScript", "play --content .", "script is required"},
        BadStart{"DeltaNotANumber", "play --content . --dt fast {script}", "--dt"},
        BadStart{"UnknownOption", "play --content . --speed 2 {script}", "--speed"},
        BadStart{"SceneOutOfTheBuildList", "play --content . --scene 3 {script}",
                 "--scene: build index 3 names no scene (the build list has 1)"},
        BadStart{"UnknownLocale", "play --content . --locale xx {script}", "--locale: \"xx\""},
        BadStart{"BadSettings", "play --content . --settings {settings} {script}", "ads.app_id"},
        BadStart{"BadContent", "play --content {bad} {script}", "/objects/0/components/0/type"},
        BadStart{"MissingScript", "play --content . none.script",
                 "none.script: cannot read the script"},
        BadStart{"RunSceneOutOfTheBuildList", "run --content . --scene 3",
                 "--scene: build index 3 names no scene (the build list has 1)"}),
    [](const ::testing::TestParamInfo<BadStart>& row) { return row.param.name; });

TEST_F(BinaryTest, ABadScriptLineRunsNothing) {
  const std::string lines =
      script("press Door\nexpect Door.active false\nexpect Door.colour red\n");
  const Outcome run = beatvolt("play --content . " + lines);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            lines +
                ":3: unknown query \"Door.colour\": an object has .active, .text, .x, .y, .z; a "
                "component field is PATH:Class.field\n0 passed, 0 failed\n");
}

}  // namespace
}  // namespace bv
