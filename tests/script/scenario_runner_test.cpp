// The scenario runner on a small scene: bad lines stop a script before anything runs, failed
// lines stop it where they fail, streams and queries read what the run did.
#include "script/scenario_runner.h"
#include "core/limits.h"
#include "hosts/app_session.h"
#include "testing/timeline_svg.h"

#include <cstdlib>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/content_folder.h"
#include "tests/support/probe_components.h"

namespace bv {
namespace {

using test::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::StrEq;

// The tables and tests below lean on the details here. Root has a rectangle, a Probe aimed at
// Root/Door and a Label reading "hello world". Pressing Door switches Door itself off, Off starts
// inactive, Plain has no components and no rectangle, and Beep carries a clip. Renaming an object
// or changing a text breaks the rows that quote it.
constexpr const char* main_scene = R"({ "name": "Main", "objects": [
  { "name": "Root", "rect": [0, 0, 100, 100],
    "components": [ { "type": "Probe", "target": "Root/Door" }, { "type": "Label", "text": "hello world" } ],
    "children": [
      { "name": "Door", "components": [ { "type": "Button", "onPress": [ { "target": "Root/Door", "setActive": false } ] } ] },
      { "name": "Off", "active": false, "components": [ { "type": "Button" } ] },
      { "name": "Plain" },
      { "name": "Beep", "components": [ { "type": "AudioPlayer", "clip": "sounds/beep.wav" } ] } ] }
] })";

// Each test gets its own content folder, session, driver and runner, with the main scene started
// at frame 0. The session's two callbacks fill log and out, and the runner's callback fills
// messages, so a test can tell what the scene wrote from what the runner reported.
class RunnerTest : public ::testing::Test {
 protected:
  // The probe types are registered before the content is loaded because main.json names "Probe" as
  // a component type. The files are also written first, since build.json lists both scenes by
  // path. Index 0 in that list is the main scene, and index 1 is the one that "load 1" switches
  // to.
  void SetUp() override {
    test::register_probes(session.runtime().registry());
    folder.file("build.json", R"({ "scenes": ["scenes/main.json", "scenes/second.json"] })");
    folder.file("scenes/main.json", main_scene);
    folder.file("scenes/second.json",
                R"({ "name": "Second", "objects": [ { "name": "Elsewhere" } ] })");
    // The length matters to the until test: at 0.1 s a frame, 0.25 s of sound is over after the
    // third frame.
    folder.clip("sounds/beep.wav", 0.25f);
    const Result<Content>& load = session.load_content(folder.path());
    // A failed load ends the set-up here with its reason, so start is not reached on a session
    // without content.
    ASSERT_TRUE(load) << to_text(load.problem());
    ASSERT_TRUE(session.start(0));
  }

  // The second argument is the name that messages carry before the line number, as in "t.script:3:
  // ".
  ExitStatus play(const std::string& script) { return runner.run_script(script, "t.script"); }
  std::int64_t frame() { return session.runtime().frame(); }
  // Looks the component up afresh at each call instead of keeping a pointer. It dereferences
  // without a check, so it may be used only while the main scene's Root exists, not after a "load
  // 1".
  Probe& probe() { return *session.runtime().world().find("Root")->find_component<Probe>(); }
  // Reads a value the way a script would, through a print line, and cuts off the query and the
  // three characters of " = ". For the query "frame" that drops 8 characters, and "frame = 3"
  // gives "3". The query must be one that can be read, since a failed expectation does not stop
  // the helper.
  std::string read(const std::string& query) {
    const LineOutcome printed = runner.run_line("print " + query);
    EXPECT_TRUE(printed);
    return message_of(printed).substr(query.size() + 3);  // "QUERY = VALUE"
  }

  // Members are built in this order and destroyed in reverse. The vectors must come before the
  // session and the runner whose callbacks append to them, and the driver and runner need the
  // session to exist already.
  test::ContentFolder folder;
  std::vector<std::string> log;
  std::vector<std::string> out;
  AppSession session{HostConfig{default_settings(), NumberFormat{}}, 0.02f,
                     [this](std::string_view line) { log.emplace_back(line); },
                     [this](std::string_view line) { out.emplace_back(line); }};
  SteppingDriver driver{session.runtime()};
  std::vector<std::string> messages;
  // 0.1 is the frame length in seconds until a dt line changes it. The frame counts expected below
  // follow from it: "within 0.5" means 5 frames.
  ScenarioRunner runner{session, driver, 0.1f,
                        [this](std::string_view m) { messages.emplace_back(m); }};
};

// A bad line anywhere in a script: reported with its line, and nothing runs, not even the
// lines before it.
struct BadLine {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores, as GoogleTest requires.
  std::string name;
  std::string line;
  // A part of the expected message, not the whole of it, matched after the file and line number.
  std::string reason;
};
// GoogleTest finds this by argument-dependent lookup and prints the script line when a row fails.
// Without it the report would show the bytes of the struct.
void PrintTo(const BadLine& row, std::ostream* os) {
  *os << row.line;
}

class BadLineTest : public RunnerTest, public ::testing::WithParamInterface<BadLine> {};

// The bad line is put third, behind a good line and a blank one. The expected prefix "t.script:3:
// " therefore also shows that blank lines are counted, and frame 0 shows that the "frames 3"
// before it never ran.
TEST_P(BadLineTest, StopsTheScriptBeforeAnythingRuns) {
  EXPECT_EQ(play("frames 3\n\n" + GetParam().line + "\nframes 1\n"), ExitStatus::invalid);
  EXPECT_EQ(frame(), 0);
  // One problem and one summary. This is an ASSERT because the checks below index both entries.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_THAT(messages[0], StartsWith("t.script:3: "));
  EXPECT_THAT(messages[0], HasSubstr(GetParam().reason));
  // A line that cannot be read counts neither as passed nor as failed.
  EXPECT_EQ(messages[1], "0 passed, 0 failed");
}

// These rows are refused from the text, the registered classes, the content folder and the
// session's verbs, without a look at the objects in the scene. "set Root:Probe.count 99" fails
// since the class limits count to 1 ... 50. The rows with & pin the order in one frame: keys
// first, then the pointer, with one drag at most and taps after it given as points. The ads and
// share rows hold because this fixture attaches no such services; attaching one would make those
// lines readable.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLineTest,
    ::testing::Values(
        BadLine{"UnknownCommand", "jump Root", "unknown command \"jump\""},
        BadLine{"FramesWithoutCount", "frames", "frames takes one count"},
        BadLine{"NegativeFrames", "frames -1", "whole number from 0 to"},
        BadLine{"FractionOfFrames", "frames 2.5", "whole number from 0 to"},
        BadLine{"ZeroDelta", "dt 0", "from 0.000001 ... 60"},
        BadLine{"DeltaNotANumber", "dt fast", "one number of SECONDS"},
        BadLine{"UntilWithoutWithin", "until Root.active true in 5",
                "until takes QUERY VALUE within SECONDS"},
        BadLine{"PressWithTwoPaths", "press Root Plain", "press takes one PATH"},
        BadLine{"CallWithoutDot", "call Root Probe", "is not Class.Method"},
        BadLine{"CallOfAnUnknownClass", "call Root Nope.Hit 1", "unknown class \"Nope\""},
        BadLine{"CallOfAnUnknownCommand", "call Root Probe.Kick", "Probe has no command \"Kick\""},
        BadLine{"CallWithAWrongArgument", "call Root Probe.Hit many",
                "Probe.Hit takes an integer, not \"many\""},
        BadLine{"CallWithoutItsArgument", "call Root Probe.Hit",
                "Probe.Hit takes an argument: an integer"},
        BadLine{"CallWithoutItsText", "call Root Probe.Say",
                "Probe.Say takes an argument: a string"},
        BadLine{"CallWithAnArgumentNotTaken", "call Root Probe.Ping 1",
                "Probe.Ping takes no argument"},
        BadLine{"ScrollWithoutX", "scroll Root", "scroll takes PATH X [Y]"},
        BadLine{"ScrollOfAWord", "scroll Root - far", "not \"far\""},
        BadLine{"TapWithThreeNumbers", "tap 10 20 30", "tap takes X Y"},
        BadLine{"TapOfAPath", "tap Root/Door 1", "tap takes X Y"},
        BadLine{"DragWithoutDY", "drag Root 10", "drag takes PATH DX DY [FRAMES]"},
        BadLine{"DragOverNoFrames", "drag Root 10 0 0", "not \"0\""},
        BadLine{"HoldWithoutSeconds", "hold Root", "hold takes PATH SECONDS"},
        BadLine{"HoldForNegativeSeconds", "hold Root -1", "SECONDS from 0 to"},
        BadLine{"WheelWithoutTurn", "wheel Root", "wheel takes PATH DX DY"},
        BadLine{"UnknownKey", "key Escap", "unknown key \"Escap\""},
        BadLine{"KeyWithoutName", "key", "key takes one NAME"},
        BadLine{"SetOfAnUnknownField", "set Root:Probe.nothing 1",
                "Probe has no field \"nothing\""},
        BadLine{"SetOfAReference", "set Root:Probe.target Root",
                "set: Probe.target is not a flag, number, text or colour edited in place"},
        BadLine{"SetOfAnObjectsFlag", "set Root.active false",
                "set takes PATH:Class.field VALUE, a component's field, not \"Root.active\""},
        BadLine{"SetWithoutValue", "set Root:Probe.ratio", "set takes PATH:Class.field VALUE"},
        BadLine{"SetOfAnUnknownClass", "set Root:Nope.ratio 1", "unknown class \"Nope\""},
        // The class names the field: a value not of its kind is known before the scene is.
        BadLine{"SetOfAValueNotOfTheFieldsKind", "set Root:Label.size large",
                "set Root:Label.size: expected a number"},
        BadLine{"SetOfAFlagToAWord", "set Root:Probe.flag maybe",
                "set Root:Probe.flag: expected true or false, found a string (\"maybe\")"},
        BadLine{"SetOfANumberOutOfItsRange", "set Root:Probe.count 99",
                "set Root:Probe.count: 99 is outside the limits of 'count': 1 ... 50"},
        BadLine{"SetOfAWholeNumberToAFraction", "set Root:Probe.count 2.5",
                "set Root:Probe.count: 2.5 is not an integer"},
        BadLine{"SetOfAByteOutOfItsType", "set Root:Probe.small 300",
                "set Root:Probe.small: 300 is outside the limits of 'small': 0 ... 255"},
        BadLine{"SetOfAChoiceNotListed", "set Root:Probe.mode c",
                "set Root:Probe.mode: \"c\" is not one of a, b"},
        BadLine{"SetOfAColourToAWord", "set Root:Probe.tint blue",
                "set Root:Probe.tint: \"blue\" is not a color"},
        BadLine{"SetOfANumberTooLarge", "set Root:Probe.ratio 1e999",
                "set Root:Probe.ratio: expected a number, found a string (\"1e999\")"},
        BadLine{"FrameInputWithAPress", "tap 5 5 & press Root",
                "only key, tap, wheel, drag and drag-on lines share a frame with &, not \"press\""},
        BadLine{"FrameInputWithTwoDrags", "drag Root 10 0 & tap 5 5 & drag Root 0 10",
                "one drag a line"},
        BadLine{"FrameInputWithAPathAfterADrag", "drag Root 10 0 3 & tap Root",
                "a tap after a drag is at a point, tap X Y: the drag moves what \"Root\" finds"},
        BadLine{"FrameInputWithKeysAfterADrag", "drag Root 10 0 & key Escape",
                "a frame takes its keys before the pointer"},
        BadLine{"FrameInputOffTheScreenAfterADrag", "drag Root 10 0 & tap 5 5 & tap 5 99999",
                "tap 5 99999: the point is off the screen"},
        BadLine{"FrameInputWithKeysLast", "tap 5 5 & key Escape",
                "a frame takes its keys before the pointer"},
        BadLine{"FrameInputWithAnEmptySide", "key Escape & & tap 5 5",
                "a key, tap, wheel, drag or drag-on line on each side"},
        BadLine{"FrameInputWithABadPart", "key Escape & tap 5 5 5", "tap takes X Y"},
        BadLine{"FrameInputOffTheScreen", "key Escape & tap 5 5 & tap 99999 5",
                "tap 99999 5: the point is off the screen"},
        BadLine{"MistypedCommand", "presss Root", "(did you mean \"press\"?)"},
        BadLine{"MistypedClass", "expect Root:Prob.hits 1", "(did you mean \"Probe\"?)"},
        BadLine{"MistypedField", "expect Root:Probe.hit 1", "(did you mean \"hits\"?)"},
        BadLine{"FieldsOfAnUnknownClass", "fields Root:Prob", "(did you mean \"Probe\"?)"},
        BadLine{"TreeOfTwoPaths", "tree Root Plain", "tree takes at most one PATH"},
        BadLine{"ScreenshotWithoutFile", "expect screenshot", "expect screenshot takes FILE.png"},
        BadLine{"ScreenshotToleranceAboveAByte", "expect screenshot a.png 300",
                "CHANNELS 0 to 255"},
        BadLine{"ScreenshotShareWithoutPercent", "expect screenshot a.png 2 0.5",
                "SHARE a percentage"},
        BadLine{"ScreenshotWithoutReference", "expect screenshot nowhere.png",
                "no reference image \"nowhere.png\" (write it with --update-screenshots)"},
        BadLine{"LoadOfANonNumber", "load next", "load takes a build index"},
        BadLine{"ExpectAlone", "expect", "expect takes QUERY VALUE"},
        BadLine{"ExpectWithoutValue", "expect Root.active", "takes one VALUE"},
        BadLine{"ExpectLogOfUnquotedWords", "expect log video show", "quote it when it has spaces"},
        BadLine{"UnknownObjectProperty", "expect Root.colour red", "unknown query \"Root.colour\""},
        BadLine{"UnknownField", "expect Root:Probe.speed 1", "Probe has no field \"speed\""},
        BadLine{"FieldQueryOfAnUnknownClass", "expect Root:Nope.speed 1", "unknown class \"Nope\""},
        BadLine{"FieldQueryWithoutField", "expect Root:Probe 1", "PATH:Class.field"},
        BadLine{"UnknownClassWideValue", "expect Probe.instances 1",
                "Probe has no class-wide value \"instances\""},
        BadLine{"QueryWithoutAnyDot", "print Root", "unknown query \"Root\""},
        BadLine{"AdsQueryWithoutAnAdNetwork", "expect ads.showing none",
                "the query \"ads.showing\" is not available in this build"},
        BadLine{"ShareQueryWithoutAShareService", "print share.sheets",
                "the query \"share.sheets\" is not available in this build"},
        BadLine{"AdsLineWithoutAnAdNetwork", "ads reward",
                "\"ads\" lines are not available in this build"},
        BadLine{"ShareLineWithoutAShareService", "share close",
                "\"share\" lines are not available"},
        BadLine{"ScreenshotWithoutARenderer", "screenshot out.png",
                "\"screenshot\" lines are not available"},
        BadLine{"MistypedServiceVerb", "sharre close",
                "unknown command \"sharre\" (did you mean \"share\"?)"},
        BadLine{"WindowLineHeadless", "inspector open",
                "\"inspector\" is a window-only line: it runs under beatvolt run --script"},
        BadLine{"WindowQueryHeadless", "print window.toast",
                "the query \"window.toast\" is window-only: it reads under beatvolt run --script"},
        BadLine{"InspectorQueryHeadless", "expect inspector.selected Root",
                "the query \"inspector.selected\" is window-only"},
        BadLine{"UnterminatedQuote", "expect Root.text \"hello", "unterminated quote"}),
    [](const ::testing::TestParamInfo<BadLine>& row) { return row.param.name; });

TEST_F(RunnerTest, AScriptStopsAtItsFirstFailedLineWithExpectedAndActual) {
  EXPECT_EQ(play("frames 2\nexpect frame 2\nexpect Root.text \"hello there\"\nframes 5\n"),
            ExitStatus::failed);
  EXPECT_EQ(frame(), 2);
  EXPECT_THAT(
      messages,
      ElementsAre("t.script:3: expect Root.text \"hello there\" failed: expected \"hello there\", "
                  "actual \"hello world\"",
                  "1 passed, 1 failed"));
}

// Past the lines a checked script keeps parsed, the rest is read again as the run reaches it:
// the same lines run, a bad one there still stops everything first, and messages keep their
// line numbers.
TEST_F(RunnerTest, ALongScriptRunsAndReportsPastItsParsedLines) {
  // Taken from the runner's own constant, so the script below still crosses the boundary when that
  // number changes.
  constexpr int parsed = static_cast<int>(ScenarioRunner::CheckedScript::parsed_lines);
  std::string start;
  for (int i = 0; i < parsed; ++i) start += "frames 1\n";
  start += "\n# the rest\n";  // lines parsed + 1 and + 2
  const std::string tail_line = std::to_string(parsed + 5);
  const struct {
    // The first row must stay first: its "expect frame" compares with the session's absolute
    // frame, which is 0 only before a row has run. The second row is refused in the check and adds
    // no frames.
    std::string tail;
    ExitStatus status;
    std::int64_t frames;
    std::vector<std::string> messages;
  } rows[] = {
      {"frames 2\nexpect frame " + std::to_string(parsed + 2) + "\n" +
           "expect Root.text \"hello there\"\nframes 5\n",
       ExitStatus::failed,
       parsed + 2,
       {"t.script:" + tail_line +
            ": expect Root.text \"hello there\" failed: expected \"hello there\", actual \"hello "
            "world\"",
        "1 passed, 1 failed"}},
      {"frames 2\n\nfly away\n",
       ExitStatus::invalid,
       0,
       {"t.script:" + tail_line + ": unknown command \"fly\"; help lists the lines",
        "0 passed, 0 failed"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tail);
    messages.clear();
    // The session is shared by the rows but the runner is not, so the passed and failed counts in
    // one row's summary cannot carry over into the next.
    ScenarioRunner fresh{session, driver, 0.1f,
                         [this](std::string_view m) { messages.emplace_back(m); }};
    const std::int64_t before = frame();
    EXPECT_EQ(fresh.run_script(start + row.tail, "t.script"), row.status);
    // Measured as a difference because the session keeps its frame count from row to row.
    EXPECT_EQ(frame() - before, row.frames);
    // Compares the full list, so an extra message fails the row as much as a wrong line number
    // does.
    EXPECT_EQ(messages, row.messages);
  }
}

// A look ahead (the progress line's plan) meets every command in the order a run does, those past
// the parsed lines too, and runs nothing.
TEST_F(RunnerTest, EachCommandOfALongScriptIsSeenAheadOfItsRun) {
  // With this many filler lines, the two commands of the tail lie beyond the parsed part, where
  // each_command has to read the text again.
  constexpr std::size_t parsed = ScenarioRunner::CheckedScript::parsed_lines;
  std::string text;
  for (std::size_t i = 0; i < parsed; ++i) text += "frames 1\n";
  text += "\n# the rest\nframes 2\nseconds 3\n";
  const ScenarioRunner::CheckedScript checked = runner.check(text, "t.script");
  // The look ahead below is made on a script that passed the check, so an invalid one ends the
  // test here.
  ASSERT_TRUE(checked.valid);
  std::vector<ScriptCommand> seen;
  const std::int64_t before = frame();
  runner.each_command(checked, [&seen](const ScriptCommand& command) { seen.push_back(command); });
  EXPECT_EQ(frame(), before);
  // The blank line and the comment yield no command. What is seen is the filler plus "frames 2"
  // and "seconds 3", and those two sit at the indices parsed and parsed + 1.
  ASSERT_EQ(seen.size(), parsed + 2);
  EXPECT_EQ(std::get<RunFrames>(seen[parsed]).count, 2);
  EXPECT_EQ(std::get<RunSeconds>(seen[parsed + 1]).seconds, 3.0);
}

// A line that reads correctly but asks for something the running scene does not have. It is the
// counterpart of BadLine, whose rows never get as far as running.
struct FailedLine {
  std::string name;
  std::string line;
  std::string reason;
};
void PrintTo(const FailedLine& row, std::ostream* os) {
  *os << row.line;
}

class FailedLineTest : public RunnerTest, public ::testing::WithParamInterface<FailedLine> {};

// The line goes through run_line by itself, so the outcome can be inspected directly. Its kind is
// what separates the two tables: failed means the line was understood and the scene did not fit
// it, while invalid means it could not be read.
TEST_P(FailedLineTest, FailsWhenTheSceneIsNotAsTheLineNeeds) {
  const LineOutcome outcome = runner.run_line(GetParam().line);
  // The problem is there to read only when the outcome is false, hence the ASSERT.
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.problem().kind, Problem::Kind::failed);
  EXPECT_THAT(outcome.problem().what, HasSubstr(GetParam().reason));
}

// Each row uses a known verb and a known class, so only the scene can refuse it. "press
// Root/Plain" reads well, but Plain has no Button; "press Root/Off" finds a Button on an object
// that is switched off.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedLineTest,
    ::testing::Values(
        FailedLine{"PressOfAnInactiveControl", "press Root/Off",
                   "\"Root/Off\" is not active in the hierarchy"},
        FailedLine{"PressWithoutButton", "press Root/Plain", "\"Root/Plain\" has no Button"},
        FailedLine{"PressOfNothing", "press Root/Nowhere", "no object at \"Root/Nowhere\""},
        FailedLine{"CallOfAMissingComponent", "call Root/Plain Probe.Ping",
                   "\"Root/Plain\" has no Probe"},
        FailedLine{"ScrollWithoutRectangle", "scroll Root/Plain 5", "has no rectangle layout"},
        FailedLine{"ActivateNothing", "activate Nowhere", "no object at \"Nowhere\""},
        FailedLine{"QueryOfAMissingObject", "expect Nowhere.active true",
                   "no object at \"Nowhere\""},
        FailedLine{"TextWithoutLabel", "expect Root/Plain.text x",
                   "\"Root/Plain\" carries no Label"},
        FailedLine{"FieldOfAMissingComponent", "expect Root/Plain:Probe.count 1",
                   "\"Root/Plain\" has no Probe"}),
    [](const ::testing::TestParamInfo<FailedLine>& row) { return row.param.name; });

// The other side of the check of a set line's value: a value of the field's kind, at its limits
// too, passes it and edits the field.
TEST_F(RunnerTest, SetLinesWithValuesOfTheFieldsKindPassTheCheckAndEditTheField) {
  // count 50 and small 255 are the upper ends of their ranges, one step inside the values that
  // would be refused. The colour is quoted because a bare # starts a comment. The messages are
  // printed when the run does not hold, since the status alone would not tell which line was to
  // blame.
  EXPECT_EQ(play("set Root:Probe.flag true\n"
                 "set Root:Probe.count 50\n"
                 "set Root:Probe.small 255\n"
                 "set Root:Probe.ratio -0.5\n"
                 "set Root:Probe.mode b\n"
                 "set Root:Probe.note \"two words\"\n"
                 "set Root:Probe.tint \"#102030\"\n"
                 "set Root:Label.size 40\n"
                 "expect Root:Probe.flag true\n"
                 "expect Root:Probe.count 50\n"
                 "expect Root:Probe.small 255\n"
                 "expect Root:Probe.ratio -0.5\n"
                 "expect Root:Probe.mode b\n"
                 "expect Root:Probe.note \"two words\"\n"
                 "expect Root:Probe.tint \"#102030\"\n"
                 "expect Root:Label.size 40\n"),
            ExitStatus::held)
      << ::testing::PrintToString(messages);
  // There are sixteen lines but eight passes: set lines act and are not counted, while expect
  // lines are.
  EXPECT_EQ(runner.summary(), "8 passed, 0 failed");
}

TEST_F(RunnerTest, ActingLinesReachTheScene) {
  // The press comes before "deactivate Root" because pressing needs a control that is active in
  // the hierarchy. Door goes inactive through its own onPress. The load is followed by a frame
  // before the second scene is looked at.
  EXPECT_EQ(play("press Root/Door\n"
                 "call Root Probe.Hit 3\n"
                 "deactivate Root\n"
                 "scroll Root -12.5\n"
                 "expect Root/Door.active false\n"
                 "expect Root:Probe.hits 3\n"
                 "expect Root.active false\n"
                 "expect Root.x -12.5\n"
                 "load 1\n"
                 "frames 1\n"
                 "expect Elsewhere.active true\n"),
            ExitStatus::held);
  // Five expect lines; the acting lines do not add to the count.
  EXPECT_EQ(runner.summary(), "5 passed, 0 failed");
}

TEST_F(RunnerTest, PointerLinesFailWhereThePointerCannotReach) {
  // One row for each way a pointer line can miss its target: no such object, an inactive object,
  // and an object without a rectangle, which Door has not been given in the scene.
  const std::pair<std::string, std::string> rows[] = {
      {"drag Nowhere 5 5", "drag: no object at \"Nowhere\""},
      {"hold Root/Off 1", "hold: \"Root/Off\" is not active in the hierarchy"},
      {"wheel Root/Door 0 10", "wheel: \"Root/Door\" has no rectangle on screen"},
  };
  for (const auto& [line, reason] : rows) {
    SCOPED_TRACE(line);
    const LineOutcome outcome = runner.run_line(line);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.problem().kind, Problem::Kind::failed);
    EXPECT_THAT(outcome.problem().what, HasSubstr(reason));
  }
  // The target is checked before time moves on. A drag that got past the check would have run its
  // default 10 frames, and the hold of 1 s another 10.
  EXPECT_EQ(frame(), 0);
}

TEST_F(RunnerTest, TheConsoleLooksAtTheSceneAndSuggestsNames) {
  // The tree indents children by two spaces, lists components in brackets and marks an inactive
  // object in place of its components.
  const LineOutcome tree = runner.run_line("tree Root");
  ASSERT_TRUE(tree);
  EXPECT_THAT(*tree, HasSubstr("Root  [Probe, Label]\n  Door  [Button]\n  Off  (inactive)"));
  // Naming a class after the path narrows the listing to that component, so the Label on the same
  // object must not appear. Values that belong to the run, such as hits, are marked as such.
  const LineOutcome fields = runner.run_line("fields Root:Probe");
  EXPECT_THAT(message_of(fields), HasSubstr("Probe:\n  flag = false\n  count = 1\n"));
  EXPECT_THAT(message_of(fields), HasSubstr("\n  target = Root/Door\n"));
  EXPECT_THAT(message_of(fields), HasSubstr("\n  hits = 0  (run time)"));
  EXPECT_THAT(message_of(fields), Not(HasSubstr("Label:")));
  // A mistyped path is a failure and not an invalid line, because objects are known only from the
  // running scene. A mistyped class name is caught earlier, from the registry.
  const LineOutcome missing = runner.run_line("expect Root/Dor.active true");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.problem().kind, Problem::Kind::failed);
  EXPECT_THAT(missing.problem().what,
              HasSubstr("no object at \"Root/Dor\" (did you mean \"Root/Door\"?)"));
  EXPECT_THAT(message_of(runner.run_line("help")), HasSubstr("drag PATH DX DY [FRAMES]"));
}

// A matched "expect log" moves a mark past the line it found, and later expectations look only
// beyond it. After "two" is matched, "one" lies behind the mark and nothing lies ahead, hence
// "none came".
TEST_F(RunnerTest, LogExpectationsMoveAndShowWhatCameInstead) {
  EXPECT_TRUE(runner.run_line("call Root Probe.Say one"));
  EXPECT_TRUE(runner.run_line("call Root Probe.Say two"));
  EXPECT_TRUE(runner.run_line("expect log two"));
  const LineOutcome gone = runner.run_line("expect log one");  // it came before the match
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.problem().kind, Problem::Kind::failed);
  EXPECT_THAT(gone.problem().what,
              HasSubstr("no such log line after the last matched one; none came"));

  EXPECT_TRUE(runner.run_line("call Root Probe.Say three"));
  // Without a word, no-log objects to whatever came after the mark, here "three".
  const LineOutcome no_log = runner.run_line("expect no-log");
  ASSERT_FALSE(no_log);
  EXPECT_EQ(no_log.problem().kind, Problem::Kind::failed);
  EXPECT_THAT(no_log.problem().what, HasSubstr("log line \"three\" in frame 0"));
  EXPECT_TRUE(runner.run_line("expect no-log four"));
  // The failed expectations did not move the mark, so "three" is still listed as what came since
  // then.
  EXPECT_THAT(message_of(runner.run_line("expect log four")), HasSubstr("since then: \"three\""));
}

// Counts what is dropped: "created Root", "early", the flood and "late" make kept_lines + 3 lines,
// so the record loses the oldest three, "early" among them.
TEST_F(RunnerTest, ALongRunKeepsItsLatestLinesAndNeverPassesOnWhatItDropped) {
  ASSERT_TRUE(runner.run_line("call Root Probe.Say early"));
  for (std::size_t i = 0; i < LineRecord::kept_lines; ++i) {
    // An ASSERT, so that a broken call ends the test at once instead of reporting thousands of
    // failures.
    ASSERT_TRUE(runner.run_line("call Root Probe.Say flood"));
  }
  ASSERT_TRUE(runner.run_line("call Root Probe.Say late"));
  EXPECT_EQ(session.log_record().lines().size(), LineRecord::kept_lines);
  EXPECT_EQ(log.size(), LineRecord::kept_lines + 3);  // with "created Root": all written out

  // The dropped lines may have held the word, so its absence cannot be claimed. The expectation
  // fails with "cannot tell" instead of passing on what is left.
  const LineOutcome unknown = runner.run_line("expect no-log early");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.problem().kind, Problem::Kind::failed);
  EXPECT_THAT(unknown.problem().what,
              HasSubstr("cannot tell (3 lines since then are no longer kept"));
  const LineOutcome early = runner.run_line("expect log early");
  ASSERT_FALSE(early);
  // The number is spelled out in the text, so changing LineRecord::kept_lines means changing this
  // string too.
  EXPECT_THAT(early.problem().what, HasSubstr("are no longer kept: a run keeps its last 10000)"));
  EXPECT_TRUE(runner.run_line("expect log late"));
}

TEST_F(RunnerTest, StandardOutputIsItsOwnStream) {
  // Ping writes to standard output. The bare no-stdout holds because the match before it moved
  // past "ping", and the last line shows that the word did not also reach the log.
  EXPECT_EQ(play("call Root Probe.Ping\n"
                 "expect stdout ping\n"
                 "expect no-stdout\n"
                 "expect no-log ping\n"),
            ExitStatus::held);
  EXPECT_THAT(out, ElementsAre("ping"));
  EXPECT_EQ(runner.summary(), "3 passed, 0 failed");
}

TEST_F(RunnerTest, UntilRunsFramesUntilTheQueryReadsTheValue) {
  // The query reads true while the clip plays. After 0.1 s and 0.2 s the 0.25 s clip is still
  // going, and at 0.3 s it has ended, well inside the 10 frames that 1 s allows.
  EXPECT_EQ(play("call Root/Beep AudioPlayer.Play\n"
                 "until Root/Beep:AudioPlayer.playing false within 1\n"),
            ExitStatus::held);
  EXPECT_EQ(frame(), 3);  // a 0.25 s clip at 0.1 s frames
  EXPECT_THAT(messages[0],
              StrEq("t.script:2: Root/Beep:AudioPlayer.playing read \"false\" after 3 frames"));
}

TEST_F(RunnerTest, UntilFailsWithTheLastValueWhenTheTimeRunsOut) {
  // Root stays active throughout, so the whole allowance is used: 0.5 s at 0.1 s a frame is 5
  // frames. The message gives the last value read, which tells a maintainer what the scene was
  // doing instead.
  EXPECT_EQ(play("until Root.active false within 0.5\n"), ExitStatus::failed);
  EXPECT_EQ(frame(), 5);
  EXPECT_THAT(messages[0], HasSubstr("not within 0.5 s (5 frames); it reads \"true\""));
}

TEST_F(RunnerTest, SecondsRunsAtLeastThatMuchFrameTime) {
  struct Row {
    std::string script;
    std::int64_t frames;
  };
  // The time is rounded up to whole frames: 0.3 s at 0.25 s a frame needs 2, since one would fall
  // short. Zero seconds runs none, and a frames line runs its count whatever the frame length is.
  for (const Row& row : {Row{"dt 0.25\nseconds 1\n", 4}, Row{"dt 0.25\nseconds 0.3\n", 2},
                         Row{"seconds 0\n", 0}, Row{"dt 0.5\nframes 3\n", 3}}) {
    SCOPED_TRACE(row.script);
    const std::int64_t before = frame();
    EXPECT_EQ(play(row.script), ExitStatus::held);
    EXPECT_EQ(frame() - before, row.frames);
  }
}

TEST_F(RunnerTest, FloatsReadAsTheirShortestTextThatReadsBack) {
  // The text must be short and still lead back to the same float. 0.1f reads "0.1" without the
  // digits of its binary value, while a third needs all eight digits of "0.33333334".
  for (const auto& [value, text] :
       std::vector<std::pair<float, std::string>>{{0.1f, "0.1"},
                                                  {58.84f, "58.84"},
                                                  {-0.2f, "-0.2"},
                                                  {60.0f, "60"},
                                                  {1e8f, "1e+08"},
                                                  {1.0f / 3.0f, "0.33333334"},
                                                  {0.0f, "0"}}) {
    SCOPED_TRACE(text);
    // Set on the component directly, so the value does not pass through the parser of a set line
    // first.
    probe().ratio = value;
    const std::string read_back = read("Root:Probe.ratio");
    EXPECT_EQ(read_back, text);
    // Exact equality is meant here, since a tolerance would hide a text that is one digit too
    // short.
    EXPECT_EQ(std::strtof(read_back.c_str(), nullptr), value);
    EXPECT_TRUE(runner.run_line("expect Root:Probe.ratio " + read_back));
  }
}

TEST_F(RunnerTest, ReferencesReadAsPathsUntilTheirTargetIsGone) {
  EXPECT_EQ(read("Root:Probe.target"), "Root/Door");
  // The printed path is not just a label: looking it up in the world gives the very object the
  // reference points to.
  EXPECT_EQ(session.runtime().world().find(read("Root:Probe.target")), probe().target.get());
  EXPECT_EQ(read("Root:Probe.unset"), "none");
  // Only Door is destroyed, so probe(), which goes through Root, may still be used afterwards. A
  // reference whose target is gone then reads the same as one never set.
  session.runtime().world().destroy(*probe().target);
  EXPECT_EQ(read("Root:Probe.target"), "none");
}

TEST_F(RunnerTest, OtherValuesReadInTheirForms) {
  struct Row {
    std::string query;
    std::string text;
  };
  session.runtime().open_url("market://details?id=x");
  ASSERT_EQ(play("dt 0.1\nframes 3\n"), ExitStatus::held);
  // Each row pins the form of one kind of value: a colour as hex, a clip as "beep" without its
  // folder and extension, an empty reference as none. Probe.created takes no path because it
  // belongs to the class. The time of 0.3 comes from the three frames of 0.1 s above.
  for (const Row& row :
       {Row{"Root:Probe.flag", "false"}, Row{"Root:Probe.count", "1"},
        Row{"Root:Probe.tint", "#000000"}, Row{"Root/Beep:AudioPlayer.clip", "beep"},
        Row{"Root:Probe.sound", "none"}, Row{"Probe.created", "1"}, Row{"Root.text", "hello world"},
        Row{"Root.active", "true"}, Row{"frame", "3"}, Row{"time", "0.3"}, Row{"urls.count", "1"},
        Row{"urls.last", "market://details?id=x"}}) {
    SCOPED_TRACE(row.query);
    EXPECT_EQ(read(row.query), row.text);
  }
}

TEST_F(RunnerTest, TheConsoleReportsBadLinesAndGoesOn) {
  // Two kinds of trouble in one input: "jump" cannot be read, and "expect frame 1" is read but
  // wrong, because two frames have run by then. The lines after each are still carried out.
  std::istringstream in("jump\nexpect frame 0\nframes 2\nexpect frame 1\nexpect frame 2\n");
  // With both an invalid and a failed line in the run, the status is invalid.
  EXPECT_EQ(runner.run_console(in, "stdin"), ExitStatus::invalid);
  EXPECT_EQ(frame(), 2);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_THAT(messages[0], StartsWith("stdin:1: unknown command"));
  EXPECT_THAT(messages[1], StartsWith("stdin:4: expect frame 1 failed"));
  // The unreadable line is not part of the count, so two held expectations and one failed one
  // remain.
  EXPECT_EQ(messages[2], "2 passed, 1 failed");
}

// Each bad line is printed, however many come, but the report keeps only the first ones and
// counts the rest where they begin: a console fed bad lines without end holds no more.
TEST_F(RunnerTest, TheReportKeepsTheFirstProblemsAndCountsTheRest) {
  const std::size_t kept = script_problems_kept;
  std::string lines;
  for (std::size_t i = 0; i < kept; ++i) lines += "expect frame 1\n";
  // Three lines past the limit, at kept + 1 to kept + 3, with the unreadable one in the middle.
  lines += "expect frame 1\njump\nexpect frame 1\n";
  std::istringstream in(lines);
  EXPECT_EQ(runner.run_console(in, "stdin"), ExitStatus::invalid);
  EXPECT_EQ(messages.size(), kept + 3 + 1);  // every line, then the summary
  EXPECT_EQ(messages[kept + 1], "stdin:" + std::to_string(kept + 2) +
                                    ": unknown command \"jump\"; "
                                    "help lists the lines");
  // Of the kept + 3 lines, all but "jump" are counted as failed expectations.
  EXPECT_EQ(runner.summary(), "0 passed, " + std::to_string(kept + 2) + " failed");
  const std::vector<ScriptProblem>& problems = runner.problems();
  // The extra entry is the tally that stands for the three lines beyond the limit. It carries the
  // number of the first of them, kept + 1.
  ASSERT_EQ(problems.size(), kept + 1);
  EXPECT_EQ(problems[kept - 1].line, static_cast<int>(kept));
  EXPECT_EQ(problems[kept - 1].kind, ScriptProblem::Kind::failed);
  EXPECT_THAT(problems[kept - 1].message, StartsWith("expect frame 1 failed"));
  EXPECT_EQ(problems.back().line, static_cast<int>(kept + 1));
  // The tally takes the graver kind: a single invalid line among failed ones makes the whole entry
  // invalid.
  EXPECT_EQ(problems.back().kind, ScriptProblem::Kind::invalid);  // one of them was
  EXPECT_EQ(problems.back().message,
            "and 3 more lines that failed or were invalid from here on (the report keeps the "
            "first " +
                std::to_string(kept) + "; each one was printed)");
}

// The shape of a service's part of the language, as the simulated ad network plugs in.
struct FakeAdsLine {
  std::string word;
};
// Writes the line in the same form that parse_line reads, so the word "fill" gives "ads fill".
std::string text_of(const FakeAdsLine& line) {
  return "ads " + line.word;
}

// A small extension with one verb and one readable query. It keeps the words it ran in a list, so
// a test can see which lines were carried out and not merely accepted.
class FakeAds final : public ScenarioExtension {
 public:
  std::span<const ScriptVerb> verbs() const override {
    // The span handed back does not own its rows, so they have to be static to outlive the call.
    static constexpr ScriptVerb rows[] = {{"ads", "ads WORD", {"ads WORD", "the fake's line"}}};
    return rows;
  }
  // The words include the verb, so "ads fill" arrives as two and the fake's own word is at index
  // 1. The size is checked before that index is used. The command is tied to this object, whose
  // run takes it later.
  Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) override {
    if (words.size() != 2) return Problem::invalid("ads takes one word");
    return owned_command(*this, FakeAdsLine{words[1]});
  }
  // A refused "close" returns before it is recorded, so the list holds just the words that
  // succeeded.
  LineOutcome run(const FakeAdsLine& line) {
    if (line.word == "close") return Problem::failed("no ad on screen");
    lines.push_back(line.word);
    return {};
  }
  // Claims the whole "ads." prefix, known name or not. Which names have a value is settled in
  // query, where nullopt means there is no such query.
  bool takes_query(std::string_view name) const override { return name.starts_with("ads."); }
  std::optional<std::string> query(std::string_view name) const override {
    if (name == "ads.showing") return "none";
    return std::nullopt;
  }
  std::string_view queries_help() const override { return "ads.fake"; }
  std::vector<std::string> lines;
};

TEST_F(RunnerTest, ExtensionsTakeTheirLinesAndQueries) {
  auto owned = std::make_unique<FakeAds>();
  // The reference is taken before the pointer is moved away, because owned is null after the move.
  // The object then lives in the session, and the reference serves to read its list.
  FakeAds& ads = *owned;
  session.add_extension(std::move(owned));

  EXPECT_EQ(play("ads fill\nexpect ads.showing none\nads close\nads fill\n"), ExitStatus::failed);
  EXPECT_THAT(ads.lines, ElementsAre("fill"));
  EXPECT_THAT(messages, ElementsAre("t.script:3: no ad on screen", "1 passed, 1 failed"));

  messages.clear();
  EXPECT_EQ(play("ads fill off\n"), ExitStatus::invalid);  // its own syntax check, before running
  EXPECT_THAT(messages[0], StrEq("t.script:1: ads takes one word"));
  // The extension claims this name by its prefix but gives no value for it, and the line is
  // reported as invalid, not as a failed comparison.
  const LineOutcome unknown = runner.run_line("expect ads.nothing 1");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.problem().kind, Problem::Kind::invalid);

  // Its verb is in the session's table: help lists it among the lines that act.
  const std::string help = message_of(runner.run_line("help"));
  // Pins the place of the extension's row, after the load line and before the lines that read, and
  // also the column where descriptions start.
  EXPECT_THAT(help, HasSubstr("\n  load N                            the scene with build index N\n"
                              "  ads WORD                          the fake's line\n"
                              "  print QUERY"));
  // The extension's queries_help text is added at the end of the built-in query names.
  EXPECT_THAT(help, HasSubstr("urls.last, ads.fake"));
}

TEST_F(RunnerTest, TheTimelinePrintsEachLineWithItsNumberAndMakesAFailureStandOut) {
  Timeline timeline;
  // The timeline is handed over before the script runs, since the marks checked below come from
  // lines run after this.
  runner.set_timeline(&timeline);
  ASSERT_EQ(play("frames 2\npress Root/Door\ncall Root Probe.Say \"a <b>\"\nexpect frame 2\n"
                 "expect frame 3\n"),
            ExitStatus::failed);
  // The log and output lanes are drawn from the session's records, which are passed in here along
  // with the time the run has reached.
  const std::string svg =
      timeline.svg(session.log_record(), session.stdout_record(), session.runtime().time());
  EXPECT_THAT(svg, StartsWith("<svg"));
  for (const char* lane : {">script</text>", ">expects</text>", ">log</text>", ">stdout</text>"})
    EXPECT_THAT(svg, HasSubstr(lane));
  // Printed, not only in tooltips: the action and the held expect with their lines.
  EXPECT_THAT(svg, HasSubstr(">L2 press Root/Door</text>"));
  EXPECT_THAT(svg, HasSubstr(">L4 expect frame 2</text>"));
  EXPECT_THAT(svg, HasSubstr(">a &lt;b&gt;</text>"));  // the log line, escaped
  EXPECT_THAT(svg, HasSubstr("<title>frame 2, 0.20 s, line 2: press Root/Door</title>"));
  // The failed one: its own mark, in red, with its line and message, and a line across lanes.
  EXPECT_THAT(svg, HasSubstr("<g class=\"mark failed\">"));
  EXPECT_THAT(svg, HasSubstr("font-weight=\"bold\">L5 expect frame 3 failed: expected"));
  EXPECT_THAT(svg, HasSubstr("<line class=\"failure\""));
  EXPECT_THAT(svg, HasSubstr("expect failed</text>"));  // the legend says what red means
}

}  // namespace
}  // namespace bv
