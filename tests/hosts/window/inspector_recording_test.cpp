// The inspector's changes in a window session are recorded as the lines that do the same: the
// recording, replayed headless by `beatvolt play`, leaves the scene as the inspector left it, and
// an edit the inspector refused is not in it.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/session_recorder.h"
#include "tests/hosts/window/window_session.h"
#include "tests/support/process_output.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The text, the size, Screen's color and Badge's active state all start out different from what
// the test later expects, so the replay's expects cannot pass on an unedited scene.
constexpr const char* scene = R"({ "name": "Inspected", "objects": [
  { "name": "Screen", "rect": [0, 0, 1080, 1920],
    "components": [ { "type": "Panel", "color": "#204060" } ],
    "children": [
      { "name": "Badge", "rect": [40, 40, 200, 200],
        "components": [ { "type": "Panel", "color": "#1f1b2e" } ] },
      { "name": "Caption", "rect": [600, 0, 400, 120],
        "components": [ { "type": "Label", "text": "Hello", "size": 40 } ] } ] }
] })";

class InspectorRecordingTest : public test::WindowSessionTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(start(scene)); }

  // Runs the built binary through the shell on the same content folder as the window session. Its
  // two output streams go to files in the scratch folder, which each call overwrites, and are read
  // back once the process has ended.
  test::Outcome play(const std::filesystem::path& script) {
    const auto out = scratch.path() / "out.txt";
    const auto err = scratch.path() / "err.txt";
    // The single quotes keep a path with spaces as one argument, and the empty stdin keeps the
    // child from waiting on a terminal.
    const std::string command = "'" + std::string(BEATVOLT_BINARY) + "' play --content '" +
                                folder.path().string() + "' '" + script.string() + "' >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    // A child that did not exit by itself, say one killed by a signal, has no exit code; -1 cannot
    // be mistaken for one, as those run from 0 to 255.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::slurp(out), test::slurp(err)};
  }

  test::TempDir scratch;
};

TEST_F(InspectorRecordingTest, ItsChangesAreRecordedAsTheLinesThatDoTheSame) {
  SessionRecorder recorder(runtime(), 0.02f, session.content().screen, network);
  // The callbacks hold a reference to the local recorder, so the window must not report input
  // after the test body ends.
  window->add_user_observer({[&](const std::string& acted) { recorder.acted(acted); },
                             [&](Key key) { recorder.key(key); },
                             {}});
  struct Edit {
    std::vector<std::string> words;
    const char* recorded;  // none: it changes nothing, or the inspector refused it
  };
  // Order matters: a set names only a class and a field and acts on the object selected before it,
  // while the recorded line spells out the path.
  const Edit edits[] = {
      {{"inspector", "select", "Screen/Caption"}, nullptr},
      {{"inspector", "set", "Label.text", "Two words"},
       "set Screen/Caption:Label.text \"Two words\""},
      {{"inspector", "set", "Label.size", "large"}, nullptr},
      {{"inspector", "set", "Label.size", "64"}, "set Screen/Caption:Label.size 64"},
      {{"inspector", "set", "Label.color", "#ff0000"},
       "set Screen/Caption:Label.color \"#ff0000\""},
      {{"inspector", "toggle", "Screen/Badge"}, "deactivate Screen/Badge"},
      {{"inspector", "select", "Screen"}, nullptr},
      {{"inspector", "set", "Panel.color", "#00ff00"}, "set Screen:Panel.color \"#00ff00\""},
      {{"inspector", "ads", "fill", "off"}, "ads fill off"},
  };
  std::vector<std::string> wanted;
  // The outcome is dropped because the "large" row is meant to fail; the recording is what gets
  // checked.
  for (const Edit& edit : edits) {
    (void)line(edit.words);
    if (edit.recorded != nullptr) wanted.emplace_back(edit.recorded);
    ASSERT_TRUE(window->frame());
  }
  const std::string script = recorder.script();
  // In order, each after the frame it came in.
  std::size_t at = 0;
  for (const std::string& recorded : wanted) {
    SCOPED_TRACE(recorded);
    // The closing newline makes the match a whole line, so "size 64" would not match "size 640".
    // Each search starts at the previous match, which enforces the order.
    at = script.find("\nframes 1\n" + recorded + "\n", at);
    ASSERT_NE(at, std::string::npos) << script;
  }
  // Only the refused edit contains this word, so its absence rules that edit out in whatever form
  // it might be written.
  EXPECT_THAT(script, Not(HasSubstr("large")));

  // The replay reads what the inspector left.
  const auto file =
      scratch.write("recorded.script", script +
                                           "expect Screen/Caption.text \"Two words\"\n"
                                           "expect Screen/Caption:Label.size 64\n"
                                           "expect Screen/Caption:Label.color \"#ff0000\"\n"
                                           "expect Screen:Panel.color \"#00ff00\"\n"
                                           "expect Screen/Badge.active false\n");
  const test::Outcome replayed = play(file);
  EXPECT_EQ(replayed.status, 0) << replayed.err << "\nthe recording:\n" << script;
}

}  // namespace
}  // namespace bv
