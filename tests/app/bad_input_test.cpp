// Every bad input the project knows of, through the real `beatvolt` executable: each row's files,
// command line and standard input, the exit status and a fragment of the message. The child runs
// under limits on CPU time and (outside the sanitizer builds, which reserve vast address space)
// on memory, so a hang or a runaway allocation fails its row instead of the machine; and it must
// have stayed within a few hundred MB resident.
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/content_folder.h"
#include "tests/support/process_output.h"

namespace bv {
namespace {

using test::slurp;

using ::testing::HasSubstr;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Read again at the end of the test, where it switches off the check on resident memory.
constexpr bool sanitized = true;  // shadow memory: neither address space nor RSS mean much
// Instrumented code runs slower, so the CPU allowance is three times the ordinary 20 seconds, and
// there is no `ulimit -v` at all, since the reserved shadow space alone could exceed it.
constexpr const char* limits = "ulimit -t 60";
#else
constexpr bool sanitized = false;
// 4194304 KB is 4 GiB of address space. The limits are joined with `&&`, and the test appends its
// own command the same way, so the program does not start if the shell could not set a limit.
constexpr const char* limits = "ulimit -t 20 && ulimit -v 4194304";  // CPU seconds; KB
#endif
// 512 * 1024 = 524288 KB, or 512 MiB. It is far below the 4 GiB address-space limit because it
// catches memory that was really touched, not merely reserved. The unit matches `ru_maxrss`, which
// Linux gives in kilobytes.
constexpr long most_resident_kb = 512 * 1024;

// Builds a scene whose objects sit one inside another, depth levels down. Each level adds an array
// and an object, and the scene's own object and the innermost `[]` add two more, so the nesting is
// 2 * depth + 2: 4 for a depth of 1, and 14002 for 7000.
std::string nested_children(int depth) {
  std::string text = R"({ "name": "Deep", "objects": )";
  for (int i = 0; i < depth; ++i) text += R"([{ "name": "n", "children": )";
  text += "[]";
  // Closes in the reverse of the opening order, one `}]` for each `[{`, so the text is valid JSON
  // at any depth. The rows that use it must be refused for their nesting and not for a syntax
  // error.
  for (int i = 0; i < depth; ++i) text += "}]";
  return text + " }";
}

// Joins times copies with nothing between them, so text must bring its own line ends when the
// result is a script. Zero or a negative count gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A complete scene object, unlike `door_scene`. Its one object carries both the sharing component
// and the button that calls it, so the script line `press Share` is enough to open a sheet.
constexpr const char* share_scene = R"({ "name": "a", "objects": [ { "name": "Share",
    "rect": [0, 0, 100, 100], "components": [ { "type": "sharing" }, { "type": "Button",
      "onPress": [ { "target": "Share", "call": "sharing.ShareSocialMedia" } ] } ] } ] })";

// A PNG whose header says width x height, with the chunks' checksums right, around a few
// bytes of pixels: 68 bytes, whatever size it claims.
std::string png_claiming(std::uint32_t width, std::uint32_t height) {
  // The CRC-32 that PNG prescribes, computed bit by bit without a table. The checksums have to be
  // right: with a wrong one, a reader could refuse the file as damaged and the row would no longer
  // show that the size is what gets refused.
  const auto crc = [](const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (const char byte : bytes) {
      // The cast matters where char is signed. A width of 100000 contains the byte 0x86, which
      // would otherwise widen to 0xffffff86 and flip the upper 24 bits of the running value as
      // well.
      c ^= static_cast<unsigned char>(byte);
      // `0u - (c & 1u)` is all ones when the low bit is set and zero when it is clear, so the
      // polynomial is applied only for a set bit, without a branch. Unsigned arithmetic makes the
      // wrap from 0 to 0xffffffff well defined.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  // PNG stores its integers with the most significant byte first, whatever the machine's own
  // order. Each cast keeps the low 8 bits of the shifted value: 100000 is 0x000186a0 and becomes
  // the bytes 00 01 86 a0.
  const auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // A chunk is length, type, data and checksum. The length counts the data alone, while the
  // checksum covers the type and the data, so the empty IEND chunk has length 0 but still a
  // checksum over its four letters. Every chunk is 12 bytes longer than its data.
  const auto chunk = [&](const std::string& type, const std::string& data) {
    return u32(static_cast<std::uint32_t>(data.size())) + type + data + u32(crc(type + data));
  };
  // The explicit length of 5 is needed because the literal contains zero bytes: built from the
  // pointer alone, the string would end after two. With both sizes the header comes to the 13
  // bytes that IHDR must have.
  const std::string header = u32(width) + u32(height) + std::string("\x08\x06\0\0\0", 5);
  // The count of 11 is given for the same reason, as there are zero bytes inside. These bytes stay
  // the same whatever width and height claim, which is why the file stays tiny.
  const std::string pixels("\x78\x9c\x63\x60\x00\x02\x00\x00\x05\x00\x01", 11);
  // The 8-byte signature, then chunks of 12 + 13, 12 + 11 and 12 + 0 bytes: 8 + 25 + 23 + 12 = 68.
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels) +
         chunk("IEND", "");
}

using Files = std::vector<std::pair<std::string, std::string>>;

// One run of the program and what must come of it. The rows are brace lists in member order, so
// inserting or moving a member changes the meaning of every row below; a new member belongs at the
// end, with a default.
struct BadInput {
  // Becomes part of the test's name through the lambda at the end of each suite, so it may hold
  // only letters, digits and underscores and must be unique within its suite.
  std::string name;
  Files files;       // written into the run's folder, which already holds good content in "."
  std::string args;  // after `beatvolt`, in the shell's quoting, run from that folder
  // In these rows 0 is a run that passed, 1 is `check` finding problems in the content or
  // settings, or a script line failing as it ran, and 2 is a run that was refused or could not
  // deliver its output.
  int exit = 2;
  std::string message;  // a fragment of standard error and standard output together
  // Needed only by the rows whose script is `-`, which is read from standard input. The others
  // leave it empty and the child finds end of file at once.
  std::string input = {};
};
// GoogleTest finds this overload by the argument's type, so it must stay in the same namespace as
// `BadInput`. Without it a failing row would be printed as the raw bytes of the struct instead of
// its command line.
void PrintTo(const BadInput& row, std::ostream* os) {
  *os << row.args;
}

// Only the list of objects, as `single_scene` is given it, and not a whole scene as `scene_in`
// takes. Rows rely on its details: Door starts active, has a Label, and pressing it makes it
// inactive.
constexpr const char* door_scene = R"([
  { "name": "Door", "components": [ { "type": "Label", "text": "closed" },
      { "type": "Button", "onPress": [ { "target": "Door", "setActive": false } ] } ] } ])";

// Holds against the good content before any frame has run, so a row that adds it fails because of
// its own bad option, setting or output and not because of the script.
const Files passing_script = {{"ok.script", "expect Door.active true\n"}};

// Takes files by value, so shared lists such as `passing_script` are left as they were. The order
// of the result is only the order of writing; which scripts run, and in what order, is up to the
// row's args.
Files with(Files files, const Files& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}
// Puts a second content folder beside the good one, so the row has to name it with `--content`.
// Neither text is checked here, which lets a row pass a build list that is not even JSON.
Files content_in(const std::string& folder, const std::string& build, const std::string& scene) {
  return {{folder + "/build.json", build}, {folder + "/scenes/a.json", scene}};
}
// Supplies a build list that is in order, so the scene text is the only place a problem can come
// from.
Files scene_in(const std::string& folder, const std::string& scene) {
  return content_in(folder, R"({ "scenes": ["scenes/a.json"] })", scene);
}

// Empty on purpose: all that differs between rows is in the parameter, and each test makes its own
// folder, so rows share no files and can run in parallel.
class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Writes the good content and the row's files, runs the program through the shell under the
// limits, then checks in turn that it ended by itself, that it did not run out of time, its
// status, its message and its peak memory. The two ASSERTs come first because the status means
// nothing after a signal.
TEST_P(BadInputTest, EndsWithItsStatusAndMessage) {
  const BadInput& row = GetParam();
  test::ContentFolder folder;
  // The good content is there for every row, so a row that says `--content .` can go wrong only
  // through what it adds.
  folder.single_scene(door_scene);
  for (const auto& [relative, bytes] : row.files) folder.file(relative, bytes);
  // Written even when the input is empty, so the child never reads the terminal or pipe of the
  // test runner, where it could wait for ever without using CPU time and so without reaching the
  // limit.
  const auto in = folder.file("stdin.txt", row.input);
  // Standard output and standard error go to separate files, which keeps the two from
  // interleaving; they are put together below in a fixed order.
  const auto out = folder.path() / "stdout.txt";
  const auto err = folder.path() / "stderr.txt";
  // `run` rows open the window on SDL's dummy drivers: no display, no sound device.
  const std::string command = std::string(limits) + " && cd '" + folder.path().string() +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" +
                              BEATVOLT_BINARY + "' " + row.args + " <'" + in.string() + "' >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  // The `ulimit` settings hold for that one shell and what it starts, so the test process keeps
  // its own limits. `exec` replaces the shell with the program, so a signal that kills the program
  // shows in raw as a signal.
  const int raw = std::system(command.c_str());
  // Standard error comes first, so a fragment may run from the end of the error text into the
  // start of standard output. Swapping the two would break a row whose fragment spans both.
  const std::string said = slurp(err) + slurp(out);
  // `WEXITSTATUS` below is meaningful only for a process that exited, so the test stops here for a
  // crash or a kill and shows whatever was said until then.
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal; it said:\n" << said;
  const int status = WEXITSTATUS(raw);
  // A shell reports a command killed by a signal as status 128 plus the signal's number, 152 where
  // SIGXCPU is 24. Checking for it first names the time limit as the cause instead of showing a
  // puzzling mismatch of statuses. The cut at 2000 characters keeps a program that printed in a
  // loop from flooding the report.
  ASSERT_NE(status, 128 + SIGXCPU) << "ran out of CPU time; it said:\n" << said.substr(0, 2000);
  // EXPECT and not ASSERT, so a row with the wrong status still has its message and memory checked
  // in the same run.
  EXPECT_EQ(status, row.exit) << said.substr(0, 2000);
  EXPECT_THAT(said, HasSubstr(row.message));
  // `RUSAGE_CHILDREN` covers children that have ended and been waited for, which `std::system` has
  // done. `ru_maxrss` is the largest single child so far and not a sum: with many rows in one
  // process, one heavy row would make every later one fail here too.
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);  // each row is a test process of its own
  // For rows that expect status 0, such as the very long labels, this bound is the real test,
  // since their message only says that the script passed.
  if (!sanitized) {
    EXPECT_LT(children.ru_maxrss, most_resident_kb) << "KB resident at most";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLine, BadInputTest, ::testing::Values(
    BadInput{"NoSubcommand", {}, "", 2, "A subcommand is required"},
    BadInput{"UnknownSubcommand", {}, "dance", 2, "unknown subcommand \"dance\""},
    BadInput{"PlayWithoutScript", {}, "play --content .", 2, "script is required"},
    BadInput{"DeltaNotANumber", passing_script, "play --content . --dt fast ok.script", 2, "--dt"},
    BadInput{"UnknownOption", passing_script, "play --content . --speed 2 ok.script", 2,
             "beatvolt play: unknown option \"--speed\" (beatvolt play --help lists the options)"},
    BadInput{"MistypedOption", {}, "run --content . --inspct", 2,
             "beatvolt run: unknown option \"--inspct\" (did you mean \"--inspect\"?)"},
    BadInput{"MistypedOptionWithItsValue", passing_script, "play --content . --shrad=1/2 ok.script",
             2, "unknown option \"--shrad\" (did you mean \"--shard\"?)"},
    BadInput{"ExtraArgument", {}, "check --content . more", 2,
             "beatvolt check: unexpected argument \"more\""},
    BadInput{"MistypedTopLevelOption", {}, "--versoin", 2,
             "beatvolt: unknown option \"--versoin\" (did you mean \"--version\"?)"},
    BadInput{"MistypedSubcommand", {}, "pley", 2,
             "unknown subcommand \"pley\" (did you mean \"play\"?)"},
    BadInput{"SceneOutOfTheBuildList", passing_script, "play --content . --scene 3 ok.script", 2,
             "--scene: build index 3 names no scene (the build list has 1)"},
    BadInput{"RunSceneOutOfTheBuildList", {}, "run --content . --scene 3", 2,
             "--scene: build index 3 names no scene (the build list has 1)"},
    BadInput{"UnknownLocale", passing_script, "play --content . --locale xx ok.script", 2,
             "--locale: \"xx\""},
    BadInput{"MissingScript", {}, "play --content . none.script", 2,
             "none.script: cannot read the script"},
    BadInput{"MissingSettings", {}, "check --content . --settings none.toml", 2,
             "none.toml: settings file not found"}),
    [](const auto& row) { return row.param.name; });

// The same fault ends in 1 under `check`, which counts it as a finding, and in 2 under `play`,
// which will not start on it. `check` itself gives 2 when there is no folder or the build list
// cannot be parsed. The numbers sit on either side of a type's range: 1e400 is past a double
// (about 1.8e308), while 1e300 and 1e39 fit a double but not a float (about 3.4e38). Columns count
// from 1, so changing the JSON text before a bad number moves the expected column.
INSTANTIATE_TEST_SUITE_P(Content, BadInputTest, ::testing::Values(
    BadInput{"NoContentFolder", {}, "check --content nowhere", 2, "no content folder \"nowhere\""},
    BadInput{"BuildListNotJson", content_in("broken", R"({"scenes":[)", R"({"name":"a","objects":[]})"),
             "check --content broken", 2, "broken/build.json: line 1"},
    BadInput{"ContentIsAFile", {}, "check --content build.json", 2,
             "build.json: not a folder (the content is a folder holding build.json)"},
    BadInput{"UnknownComponentType",
             scene_in("bad", R"({ "name": "a", "objects": [ { "name": "Door", "components": [ { "type": "Lable" } ] } ] })"),
             "check --content bad", 1,
             "bad/scenes/a.json: /objects/0/components/0/type: unknown component type \"Lable\" "
             "(did you mean \"Label\"?)\n1 problem\n"},
    BadInput{"BadContentBeforePlay",
             scene_in("bad", R"({ "name": "a", "objects": [ { "name": "Door", "components": [ { "type": "Lable" } ] } ] })"),
             "play --content bad ok.script", 2, "/objects/0/components/0/type"},
    BadInput{"ScreenBeyondADouble",
             content_in("big", R"({"scenes":["scenes/a.json"],"screen":[1e400,1]})", R"({"name":"a","objects":[]})"),
             "check --content big", 1,
             "big/build.json: line 1, column 39: the number 1e400 is beyond the range of a double"},
    BadInput{"ScreenBeyondADoubleInPlay",
             with(passing_script, content_in("big", R"({"scenes":["scenes/a.json"],"screen":[1e400,1]})", R"({"name":"a","objects":[]})")),
             "play --content big ok.script", 2, "the number 1e400 is beyond the range of a double"},
    BadInput{"DepthBeyondADouble",
             scene_in("big", R"({"name":"a","objects":[{"name":"x","z":-1e400}]})"),
             "check --content big", 1, "line 1, column 40: the number -1e400 is beyond the range"},
    BadInput{"DepthBeyondAFloat",
             scene_in("big", R"({"name":"a","objects":[{"name":"x","z":1e300}]})"),
             "check --content big", 1, "/objects/0/z: expected a number of float range, found 1e+300"},
    BadInput{"RectBeyondAFloat",
             scene_in("big", R"({"name":"a","objects":[{"name":"x","rect":[0,0,1e39,1]}]})"),
             "check --content big", 1, "/objects/0/rect: a rect is [x, y, w, h] (four numbers of float range)"},
    BadInput{"ScreenTooLargeToCapture",
             content_in("big", R"({"scenes":["scenes/a.json"],"screen":[16384,16384]})", R"({"name":"a","objects":[]})"),
             "check --content big", 1, "/screen: a screen is [width, height] in pixels (1 ... 4096)"},
    BadInput{"DeeplyNestedChildren", scene_in("deep", nested_children(7000)),
             "check --content deep", 1, "nested deeper than 128 levels of arrays and objects"},
    BadInput{"NestedChildrenWithinMemory", scene_in("deep", nested_children(3000)),
             "check --content deep", 1, "nested deeper than 128 levels of arrays and objects"},
    BadInput{"DuplicateKeyInAScene",
             scene_in("dup", R"({"name":"a","objects":[{"name":"x","z":1,"z":2}]})"),
             "check --content dup", 1,
             "/objects/0/z: the key \"z\" is already in this object (each key once)"},
    BadInput{"DuplicateKeyInTheBuildList",
             content_in("dup", R"({"scenes":["scenes/a.json"],"scenes":["scenes/a.json"]})", R"({"name":"a","objects":[]})"),
             "check --content dup", 1, "dup/build.json: /scenes: the key \"scenes\" is already"}),
    [](const auto& row) { return row.param.name; });

// Positions are line:column from 1: in `platform = "toaster"` the opening quote is character 12,
// hence 1:12. The outbox rows use build.json because the good content always holds it as a plain
// file; for `build.json/sheets` the message names the part that is in the way, not the whole path.
INSTANTIATE_TEST_SUITE_P(Settings, BadInputTest, ::testing::Values(
    BadInput{"BadAppId", with(passing_script, {{"bad.toml", "[ads]\napp_id = \"x\"\n"}}),
             "play --content . --settings bad.toml ok.script", 2, "ads.app_id"},
    BadInput{"UnknownPlatform", {{"s.toml", "platform = \"toaster\"\n"}},
             "check --content . --settings s.toml", 1,
             "s.toml: platform (1:12): expected one of android, ios, desktop, got \"toaster\""},
    BadInput{"EmptyPlatform", with(passing_script, {{"s.toml", "platform = \"\"\n"}}),
             "play --content . --settings s.toml ok.script", 2, "platform (1:12): expected one of"},
    BadInput{"UnknownPlatformOnTheCommandLine", passing_script,
             "play --content . --platform toaster ok.script", 2,
             "--platform: expected one of android, ios, desktop"},
    BadInput{"NonAsciiWhereWhitespaceGoes", {{"s.toml", "platform = \"a\"\u00e9\n"}},
             "check --content . --settings s.toml", 1,
             "s.toml: 1:15: malformed TOML: the character U+00E9 stands outside a string"},
    BadInput{"NonAsciiAfterALineEndingBackslash",
             {{"s.toml", "[ads.network]\nreward_type = \"\"\"a\\\n\u0499\"\"\"\n"}},
             "check --content . --settings s.toml", 1, "s.toml: 3:1: malformed TOML: the character U+0499"},
    BadInput{"OutboxThatIsAFile", {{"s.toml", "[share]\noutbox = \"build.json\"\n"}},
             "check --content . --settings s.toml", 1,
             "s.toml: share.outbox: the outbox \"build.json\" is not a folder"},
    BadInput{"OutboxInsideAFile", with(passing_script, {{"s.toml", "[share]\noutbox = \"build.json/sheets\"\n"}}),
             "play --content . --settings s.toml ok.script", 2,
             "s.toml: share.outbox: the outbox \"build.json\" is not a folder"}),
    [](const auto& row) { return row.param.name; });

// Hostile use rather than bad input: what a long or busy run holds must stay bounded.
INSTANTIATE_TEST_SUITE_P(LongRuns, BadInputTest, ::testing::Values(
    BadInput{"AHundredShares", with(scene_in("share", share_scene), {{"s.script", repeated("press Share\nframes 2\nshare close\nframes 1\n", 100) + "expect share.sheets 100\n"}}),
             "play --content share s.script", 0, "1 passed, 0 failed"},
    BadInput{"AThousandAndFiveBadLinesInASuite", with(passing_script, {{"bad.script", repeated("fly away\n", 1005)}}),
             "play --content . ok.script bad.script", 2,
             "bad.script:1001: and 5 more lines that failed or were invalid from here on (the report keeps the first 1000; each one was printed)"}),
    [](const auto& row) { return row.param.name; });

// Outputs that cannot be written: a full disk (/dev/full fails every write) is reported with
// the path and the reason and the run exits non-zero; a path that cannot be made is reported
// before the run (the script would outlast the CPU limit).
const Files logging_script = {{"log.script", "load 7\nframes 1\n"}};
// Ten million is the largest value that `seconds` accepts, so the line itself is valid and the
// refusal can come only from the output path.
const Files endless_script = {{"long.script", "seconds 10000000\n"}};
INSTANTIATE_TEST_SUITE_P(Outputs, BadInputTest, ::testing::Values(
    BadInput{"LogOnAFullDisk", logging_script, "play --content . --log /dev/full log.script", 2,
             "--log: cannot write \"/dev/full\": No space left on device"},
    BadInput{"TimelineOnAFullDisk", passing_script, "play --content . --timeline /dev/full ok.script", 2,
             "--timeline: cannot write \"/dev/full\": No space left on device"},
    BadInput{"JUnitOnAFullDisk", with(passing_script, logging_script),
             "play --content . --junit /dev/full ok.script log.script", 2,
             "--junit: cannot write \"/dev/full\": No space left on device"},
    BadInput{"MonkeyScriptOnAFullDisk", {}, "monkey --content . --seed 1 --hours 0.001 --save /dev/full", 2,
             "--save: cannot write \"/dev/full\": No space left on device"},
    BadInput{"ScreenshotOnAFullDisk", {{"s.script", "frames 1\nscreenshot /dev/full\n"}},
             "play --content . s.script", 1, "cannot write \"/dev/full\": No space left on device"},
    BadInput{"TimelinePathBeforeTheRun", endless_script, "play --content . --timeline none/t.svg long.script", 2,
             "--timeline: cannot write \"none/t.svg\": No such file or directory"},
    BadInput{"JUnitPathBeforeTheSuite", with(passing_script, endless_script),
             "play --content . --junit none/r.xml long.script ok.script", 2,
             "--junit: cannot write \"none/r.xml\": No such file or directory"},
    BadInput{"MonkeyScriptPathBeforeTheRun", {}, "monkey --content . --hours 1000 --save none/m.script", 2,
             "--save: cannot write \"none/m.script\": No such file or directory"},
    BadInput{"RecordingPathBeforeTheWindow", {}, "run --content . --record none/r.script", 2,
             "--record: cannot write \"none/r.script\": No such file or directory"},
    BadInput{"LogPathThatIsAFolder", passing_script, "play --content . --log . ok.script", 2,
             "--log: cannot write \".\": Is a directory"}),
    [](const auto& row) { return row.param.name; });

// Images and the window: sizes past the limits in core/limits.h are refused before anything
// is allocated for them; a label of any length is drawn in bounded memory.
const Files shot_script = {{"shot.script", "frames 1\nexpect screenshot shot.png\n"}};
// The text goes into the JSON as it is, so it must not contain a quote, a backslash or a line
// break. The rect stays 400 by 80 whatever the length, so a long text runs far past its box.
Files label_scene(const std::string& text) {
  return scene_in("label", R"({ "name": "a", "objects": [{ "name": "Long", "rect": [0, 0, 400, 80],
      "components": [ { "type": "Label", "text": ")" + text + R"(" } ] }] })");
}
// At four bytes a pixel, 30000x30000 would take 3.6 GB, which is past a signed 32-bit count yet
// under the 4 GiB limit, so that limit alone might not stop it. 100000x100000 is 10^10 pixels and
// overflows 32 bits before any multiplication by bytes. The long-label rows end in 0: they must be
// drawn, not refused.
INSTANTIATE_TEST_SUITE_P(Images, BadInputTest, ::testing::Values(
    BadInput{"AReferenceThatClaimsToBeHuge", with(shot_script, {{"shot.png", png_claiming(100000, 100000)}}),
             "play --content . shot.script", 2,
             "shot.script:2: expect screenshot shot.png: the reference shot.png: its header says "
             "100000x100000; an image is 1 ... 4096 pixels each way"},
    BadInput{"AReferenceThatClaimsGigabytes", with(shot_script, {{"shot.png", png_claiming(30000, 30000)}}),
             "play --content . shot.script", 2, "its header says 30000x30000"},
    BadInput{"AReferenceThatIsNoPng", with(shot_script, {{"shot.png", "GIF89a"}}),
             "play --content . shot.script", 2, "the reference shot.png: not a PNG file"},
    BadInput{"AReferenceOutsideTheScriptsFolder", {{"s.script", "expect screenshot ../shot.png\n"}},
             "play --content . --update-screenshots s.script", 2,
             "s.script:1: expect screenshot: \"../shot.png\" is outside the script's folder"},
    BadInput{"AReferenceAtAnAbsolutePath", {{"s.script", "expect screenshot /tmp/shot.png\n"}},
             "play --content . --update-screenshots s.script", 2,
             "s.script:1: expect screenshot: \"/tmp/shot.png\" is outside the script's folder"},
    BadInput{"ASnapshotWiderThanAnyScreen", {{"w.script", "frames 1\nwindow-snapshot s.png 100000\n"}},
             "run --content . --script w.script", 2,
             "w.script:2: window-snapshot: WIDTH must be a whole number of pixels, 1 ... 4096, not \"100000\""},
    BadInput{"ASnapshotOfTheLargestIntWidth", {{"w.script", "window-snapshot s.png 2147483647\n"}},
             "run --content . --script w.script", 2, "1 ... 4096, not \"2147483647\""},
    BadInput{"ALabelOfAQuarterMillionCharactersInTheWindow",
             with(label_scene(std::string(280000, 'w')), {{"w.script", "frames 3\nexpect Long.active true\n"}}),
             "run --content label --script w.script", 0, "1 passed, 0 failed"},
    BadInput{"ALabelTextOfTwoHundredThousandCharactersFromTheInspector",
             with(label_scene("short"),
                  {{"w.script", "inspector open\ninspector select Long\ninspector set Label.text " +
                                    std::string(200000, 'w') + "\nframes 3\nexpect Long.active true\n"}}),
             "run --content label --script w.script", 0, "1 passed, 0 failed"}),
    [](const auto& row) { return row.param.name; });

// Values that slip past a comparison (nan), a cast (a double past int) or a float (1e39).
INSTANTIATE_TEST_SUITE_P(Values, BadInputTest, ::testing::Values(
    BadInput{"ALabelSizeOfNan", {{"w.script", "inspector open\ninspector select Door\ninspector set Label.size nan\n"}},
             "run --content . --script w.script", 2,
             "w.script:3: inspector set Label.size: expected a number, found a string (\"nan\")"},
    BadInput{"AStepPastAnInt", {{"w.script", "inspector open\ninspector step 10000000000\n"}},
             "run --content . --script w.script", 2,
             "w.script:2: inspector step: N must be a whole number of frames, 1 ... 1000000000"},
    BadInput{"AScrollPastAFloat", {{"s.script", "scroll Door 1e39\n"}}, "play --content . s.script", 2,
             "s.script:1: scroll takes PATH X [Y] (numbers of float range; - keeps that one), not \"1e39\""},
    BadInput{"ATapPastAFloat", {{"s.script", "tap 1e39 5\n"}}, "play --content . s.script", 2,
             "s.script:1: tap takes X Y"},
    BadInput{"ASeedPastSixtyFourBits", {}, "monkey --content . --seed 18446744073709551616", 2,
             "--seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
    BadInput{"ANegativeSeed", {}, "monkey --content . --seed -1", 2,
             "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
    BadInput{"ASignedSeed", {}, "monkey --content . --seed +1", 2,
             "--seed: \"+1\" is not a whole number from 0 to 18446744073709551615"},
    BadInput{"ASeedRangeWithASign", {}, "monkey --content . --seeds 1..+2", 2,
             "--seeds: \"1..+2\" is not A..B with A <= B (e.g. 1..200)"},
    BadInput{"ASeedRangePastSixtyFourBits", {}, "monkey --content . --seeds 1..18446744073709551616", 2,
             "--seeds: \"1..18446744073709551616\" is not A..B with A <= B (e.g. 1..200)"}),
    [](const auto& row) { return row.param.name; });

// The whole script is read before its first line runs: in the first row two good lines come before
// the bad one, and still 0 passed and 0 failed is expected. As a float 1e-50 becomes 0 and 1e-40 a
// denormal, so neither could serve as a frame time. The byte order mark is a literal of its own
// because a hex escape takes in every hex digit after it, and the f of `frames` is one.
INSTANTIATE_TEST_SUITE_P(Scripts, BadInputTest, ::testing::Values(
    BadInput{"ABadLineRunsNothing",
             {{"s.script", "press Door\nexpect Door.active false\nexpect Door.colour red\n"}},
             "play --content . s.script", 2,
             "s.script:3: unknown query \"Door.colour\": an object has .active, .text, .x, .y, .z; "
             "a component field is PATH:Class.field\n0 passed, 0 failed\n"},
    BadInput{"DeltaThatIsAFloatZero", {{"s.script", "dt 1e-50\nseconds 1\n"}},
             "play --content . s.script", 2, "s.script:1: dt takes SECONDS from 0.000001 ... 60"},
    BadInput{"DeltaThatIsADenormal", {{"s.script", "dt 1e-40\nseconds 1\n"}},
             "play --content . s.script", 2, "s.script:1: dt takes SECONDS from 0.000001 ... 60"},
    BadInput{"DeltaOfMillionsOfFixedSteps", {{"s.script", "dt 1e7\nframes 1\n"}},
             "play --content . s.script", 2, "s.script:1: dt takes SECONDS"},
    BadInput{"DeltaTheAccumulatorCannotTakeStepsFrom", {{"s.script", "dt 2e14\nframes 1\n"}},
             "play --content . s.script", 2, "s.script:1: dt takes SECONDS"},
    BadInput{"SecondsThatNeverEnd", {{"s.script", "seconds 1e300\n"}},
             "play --content . s.script", 2, "s.script:1: seconds takes SECONDS from 0 to 10000000"},
    BadInput{"UntilThatNeverEnds", {{"s.script", "until Door.active false within 1e300\n"}},
             "play --content . s.script", 2, "s.script:1: until ... within takes SECONDS from 0"},
    BadInput{"FramesBeyondAnyRun", {{"s.script", "frames 99999999999\n"}},
             "play --content . s.script", 2, "s.script:1: frames takes a whole number from 0 to"},
    BadInput{"CommandLineDeltaThatIsAFloatZero", passing_script,
             "play --content . --dt 1e-50 ok.script", 2, "--dt: the frame delta is 0.000001 ... 60"},
    BadInput{"FixedStepOfBillionsPerFrame", passing_script,
             "play --content . --fixed-dt 1e-30 ok.script", 2, "--fixed-dt: the fixed step is"},
    BadInput{"PathIndexBeyondCounting",
             {{"s.script", "print Pads[99999999999999999999999].active\n"}},
             "play --content . s.script", 2,
             "s.script:1: \"Pads[99999999999999999999999]\": [k] takes a whole number"},
    BadInput{"PathIndexBeyondCountingInAField",
             {{"s.script", "expect Door/A[99999999999999999999999]:Label.text x\n"}},
             "play --content . s.script", 2, "\"A[99999999999999999999999]\" in \"Door/A["},
    BadInput{"PathIndexBeyondCountingPressed",
             {{"s.script", "press Door[18446744073709551616]\n"}},
             "play --content . s.script", 2, "[k] takes a whole number"},
    BadInput{"PathIndexBeyondCountingInTheConsole", {}, "play --content . -", 2,
             "stdin:1: \"Pads[99999999999999999999999]\": [k] takes", "print Pads[99999999999999999999999].active\n"},
    BadInput{"AByteOrderMarkIsReadPast",
             {{"s.script", "\xEF\xBB\xBF" "frames 1\nexpect frame 1\n"}},
             "play --content . s.script", 0, "1 passed, 0 failed"},
    BadInput{"AByteOrderMarkIsReadPastInTheConsole", {}, "play --content . -", 0,
             "1 passed, 0 failed", "\xEF\xBB\xBF" "frames 1\nexpect frame 1\n"},
    BadInput{"MistypedClassOfAClassValue", {{"s.script", "expect Admanagr.counter 0\n"}},
             "play --content . s.script", 2,
             "s.script:1: unknown class \"Admanagr\" (did you mean \"Admanager\"?)"},
    BadInput{"AWindowLineInPlay", {{"s.script", "window-snapshot shot.png\n"}},
             "play --content . s.script", 2,
             "s.script:1: \"window-snapshot\" is a window-only line: it runs under beatvolt run --script"},
    BadInput{"AWindowQueryInPlay", {{"s.script", "expect window.toast none\n"}},
             "play --content . s.script", 2, "\"window.toast\" is window-only"},
    BadInput{"PathWithAnEmptyName", {{"s.script", "activate Door//Label\n"}},
             "play --content . s.script", 2, "\"Door//Label\" has an empty name in it"}),
    [](const auto& row) { return row.param.name; });
// clang-format on

}  // namespace
}  // namespace bv
