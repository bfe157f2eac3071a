// `beatvolt monkey`: what its invariants let pass and what they catch, and the binary on the
// shipped content: an hour holds and replays with `play`, a seed makes the same run, bad options
// exit 2.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/admanager.h"
#include "app/monkey_invariants.h"
#include "tests/support/process_output.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_runtime.h"
#include "unlock/countdown_family.h"

namespace bv {
namespace {

using test::Outcome;
using test::slurp;

using ::testing::HasSubstr;

struct LogCase {
  const char* name;
  const char* line;
  bool breaks;
};

TEST(MonkeyInvariants, OnlyErrorsOtherThanMissingReferencesBreak) {
  const LogCase cases[] = {
      {"field not set", "Error: c5 on Main/Songs/Song5/Timer: 'timerText' is not set", false},
      {"reference not set", "Error: Admanager on S/App/Ads: a reference is not set", false},
      {"plain line", "Scene load ignored: build index 7 names no scene", false},
      {"missing command", "Error: Button on Main/Go: no Admanager.Show on Main/Ads", true},
  };
  for (const LogCase& row : cases) {
    SCOPED_TRACE(row.name);
    test::TestRuntime runtime;
    MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr);
    invariants.on_log(row.line);
    EXPECT_EQ(invariants.broken().has_value(), row.breaks);
    EXPECT_EQ(invariants.missing_reference_lines(), row.breaks || row.name[0] == 'p' ? 0u : 1u);
    if (row.breaks) {
      EXPECT_EQ(invariants.broken()->replay_line,
                std::string("expect no-log \"") + row.line + "\"");
    }
  }
}

TEST(MonkeyInvariants, ACounterOutsideZeroToTwoBreaksWithTheLastGoodValue) {
  test::TestRuntime runtime;
  MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr);
  Admanager::counter = 2;
  invariants.check();
  EXPECT_FALSE(invariants.broken());
  Admanager::counter = 3;
  invariants.check();
  ASSERT_TRUE(invariants.broken());
  EXPECT_THAT(invariants.broken()->what, HasSubstr("Admanager.counter is 3, outside 0..2"));
  EXPECT_EQ(invariants.broken()->replay_line, "expect Admanager.counter 2");
  Admanager::counter.reset();  // this runtime's registry does not hold Admanager to reset it
}

// A song's lock and timer both showing: fine while the reward's wait may explain it, broken after.
TEST(MonkeyInvariants, LockAndTimerBothActiveBreakOnlyAfterTheRewardDelay) {
  struct Case {
    float seconds;
    bool breaks;
  };
  for (const Case row : {Case{9.9f, false}, Case{10.2f, true}}) {
    SCOPED_TRACE(row.seconds);
    test::TestRuntime runtime;
    // The countdown sits on an inactive object, so it does not count; its two objects show.
    SceneObject& holder = runtime.object("Holder", nullptr, false);
    SceneObject& timer = runtime.object("Timer");
    SceneObject& lock = runtime.object("Lock");
    c3& countdown = runtime.add<c3>(holder);
    countdown.Myself = Ref<SceneObject>(timer);
    countdown.Playvide_bu = Ref<SceneObject>(lock);
    MonkeyInvariants invariants(runtime.runtime(), nullptr, nullptr);
    const int frames = static_cast<int>(row.seconds * 60.0f);
    for (int i = 0; i < frames && !invariants.broken(); ++i) {
      runtime.frame(1.0f / 60.0f);
      invariants.check();
    }
    EXPECT_EQ(invariants.broken().has_value(), row.breaks);
    if (row.breaks) {
      EXPECT_EQ(invariants.broken()->replay_line, "expect Timer.active false");
    }
  }
}

class MonkeyBinary : public ::testing::Test {
 protected:
  Outcome beatvolt(const std::string& args) {
    const auto out = scratch.path() / "stdout.txt";
    const auto err = scratch.path() / "stderr.txt";
    const std::string command = "'" + std::string(BEATVOLT_BINARY) + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }
  std::string content() const {
    return "--content '" + (std::filesystem::path(BEATVOLT_SOURCE_DIR) / "content").string() + "'";
  }
  std::string saved(const std::string& name) const { return (scratch.path() / name).string(); }

  test::TempDir scratch;
};

// The hour CI runs: the shipped content holds, and `play` replays the transcript to its end.
TEST_F(MonkeyBinary, AnHourOfTheShippedContentHoldsAndItsScriptReplays) {
  const Outcome run = beatvolt("monkey " + content() + " --hours 1 --seed 12 --save '" +
                               saved("hour.script") + "'");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("seed 12"));
  EXPECT_THAT(run.out, HasSubstr("every invariant held"));
  const std::string script = slurp(saved("hour.script"));
  EXPECT_THAT(script, HasSubstr("\ntap "));
  EXPECT_THAT(script, HasSubstr("\nads "));
  const Outcome replay = beatvolt("play " + content() + " '" + saved("hour.script") + "'");
  EXPECT_EQ(replay.status, 0) << replay.err.substr(0, 2000);
}

TEST_F(MonkeyBinary, TheSameSeedTakesTheSameActions) {
  for (const char* name : {"a.script", "b.script"}) {
    ASSERT_EQ(
        beatvolt("monkey " + content() + " --hours 0.1 --seed 99 --save '" + saved(name) + "'")
            .status,
        0);
  }
  // The first lines name the seed and the file; the actions follow.
  auto actions = [](std::string text) { return text.substr(text.find("\ntap")); };
  EXPECT_EQ(actions(slurp(saved("a.script"))), actions(slurp(saved("b.script"))));
}

TEST_F(MonkeyBinary, BadOptionsExitTwoNamingThem) {
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--hours 0", "--hours"},
      {"--hours soon", "--hours"},
      {"--scene 9", "--scene"},
      {"--save '" + saved("no/such/folder/x.script") + "'", "--save"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.args);
    const Outcome run = beatvolt("monkey " + content() + " " + row.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(row.message));
  }
}

}  // namespace
}  // namespace bv
