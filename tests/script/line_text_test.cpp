// Every kind of line writes the line that reads back to it: the recorder writes its lines this
// way, and `play` must read them as they ran.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "hosts/app_session.h"
#include "hosts/sim_extensions.h"
#include "script/script_command.h"
#include "tests/support/probe_components.h"

namespace bv {
namespace {

class LineTextTest : public ::testing::Test {
 protected:
  LineTextTest() {
    test::register_probes(session.runtime().registry());
    attach_simulated_services(session, NetworkSettings{}, "");
  }
  Result<ScriptCommand> parsed(const std::string& line) {
    return parse_command(line, session.runtime().registry(), session.verbs());
  }
  // The line the command of `line` writes.
  std::string written(const std::string& line) {
    const Result<ScriptCommand> command = parsed(line);
    EXPECT_TRUE(command) << line << ": " << command.problem().what;
    return command ? line_text(*command) : std::string();
  }

  AppSession session{HostConfig{default_settings(), NumberFormat{}}, 0.02f, {}, {}};
};

TEST_F(LineTextTest, EveryKindOfLineWritesTheLineThatReadsBackToIt) {
  std::set<std::size_t> kinds;
  for (const char* line :
       {"",
        "dt 0.02",
        "frames 3",
        "seconds 1.5",
        "until Root.active false within 2",
        "press Root/Door",
        "call Root Probe.Ping",
        "call Root Probe.Hit 3",
        "call Root Probe.Say \"a b\"",
        "set Root:Probe.count 3",
        "set \"Root/A B:Probe.note\" \"two words\"",
        "activate Root/Off",
        "deactivate Root",
        "scroll Root 5 -",
        "scroll Root - -300",
        "tap 10 20.5",
        "tap Root/Door",
        "tap \"Root/A B\"",
        "drag Root 1.5 -2 4",
        "hold Root/Door 0.5",
        "wheel Root 0 -120",
        "key Escape",
        "key Ctrl+Q",
        "key Escape & tap 540 960",
        "tap Root/Door & tap 5 5 & wheel Root 0 10",
        "key Ctrl+Q & tap Root/Door & drag Root 10 -300 3 & tap 6 6 & wheel Root 0 1",
        "drag \"Root/A B\" 0 -0.5 1 & tap 5 5",
        "tap 5 5 & drag Root 10 0 2",
        "drag Root 0 -100 3 held",
        "drag held 0 -100 3 held",
        "drag-on 0 -200 4",
        "drag-on 0 0 1 held",
        "key Escape & tap 5 5 & drag-on 0 -200 4 held & tap 6 6",
        "load 1",
        "print frame",
        "expect Root.text \"hello world\"",
        "expect log \"a b\"",
        "expect stdout x",
        "expect no-log",
        "expect no-stdout y",
        "expect screenshot ref.png",
        "expect screenshot ref.png 3 0.5%",
        "help",
        "tree",
        "tree Root",
        "fields Root",
        "fields Root:Probe",
        "ads fill off",
        "ads network on",
        "ads latency 0.25",
        "ads reward",
        "ads reward gems 5",
        "ads close",
        "ads leave",
        "share close",
        "share prompt",
        "share prompt never"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(written(line), line);
    if (const Result<ScriptCommand> command = parsed(line)) kinds.insert(command->index());
  }
  // A kind of line added to the language gets its row here.
  EXPECT_EQ(kinds.size(), std::variant_size_v<ScriptCommand>);
}

TEST_F(LineTextTest, ALineWrittenOtherwiseIsWrittenInItsOneForm) {
  const struct {
    const char* line;
    const char* written;
  } cases[] = {
      {"drag Root 1 2", "drag Root 1 2 10"},  // the default frames, said
      {"drag-on 1 2 held", "drag-on 1 2 10 held"},
      {"ads latency 0.50", "ads latency 0.5"},      // numbers in their shortest text
      {"tap   \"Root\"  # a comment", "tap Root"},  // quotes only where they are needed
      {"set Root:Probe.note \"\"", "set Root:Probe.note \"\""},   // the empty word stays quoted
      {"key Ctrl & key Q & tap 1e1 2", "key Ctrl+Q & tap 10 2"},  // one frame's keys, one chord
      {"# a comment", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(written(row.line), row.written);
    EXPECT_EQ(written(row.written), row.written);
  }
}

}  // namespace
}  // namespace bv
