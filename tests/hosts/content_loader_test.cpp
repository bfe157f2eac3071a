// Loading content folders: a scene built as its file says, and every kind of mistake reported
// with its file, JSON place and reason, with nothing loaded.
#include "engine/content_loader.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content_rebind.h"
#include "engine/content_scene_source.h"
#include "engine/ui_components.h"
#include "tests/support/content_folder.h"
#include "tests/support/probe_components.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

using test::NeedsPlayer;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A test first writes its files into `folder`. It then calls load() to look at the result or its
// problems, or build() to go on to a running scene 0, whose objects at() finds.
class ContentLoaderTest : public ::testing::Test {
 protected:
  // The loader looks up each "type" of a scene in this registry, so the probe classes have to be
  // there before the first load().
  void SetUp() override { test::register_probes(t.registry()); }

  Result<Content> load() { return load_content(folder.path(), t.registry()); }

  // Loads the folder and builds scene 0 in the runtime.
  void build() {
    // Kept in the member, not in a local, so that tests can still read the content after build(),
    // as the one on clips does with clip_count. build() returns void because a failing ASSERT
    // leaves the function with a plain return.
    loaded = load();
    ASSERT_TRUE(loaded) << to_text(loaded.problem());
    source = std::make_unique<ContentSceneSource>(*loaded);
    t.runtime().set_scene_source(*source);
    ASSERT_TRUE(t.runtime().load_now(0));
  }

  SceneObject& at(std::string_view path) {
    // The path is the names from the root down, joined by '/'. Inactive objects are found too:
    // Root/Child starts inactive and is looked up this way.
    SceneObject* object = t.world().find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }

  // What every_kind_scene says, in the scene built here.
  void expect_every_kind_as_the_file_says() {
    SceneObject& root = at("Root");
    // The file's "rect" [10, 20, 300, 400] is split in two: the size 300 by 400 goes to the rect
    // layout, while 10 and 20 become the local position, with "z" 3 as its third part.
    ASSERT_NE(root.rect_layout(), nullptr);
    EXPECT_EQ(root.rect_layout()->size(), (Vec2{300, 400}));
    EXPECT_EQ(root.transform().local_position, (Vec3{10, 20, 3}));
    SceneObject& child = at("Root/Child");
    EXPECT_FALSE(child.active_self());
    // Child has no "rect" in the file, so it gets no layout at all, not one of size zero, and
    // stays at the origin.
    EXPECT_EQ(child.rect_layout(), nullptr);
    EXPECT_EQ(child.transform().local_position, (Vec3{0, 0, 0}));

    const Probe& probe = *root.find_component<Probe>();
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, 7);
    // 255 is the largest value `small` takes; the row OutsideItsType has 256 refused.
    EXPECT_EQ(probe.small, 255);
    EXPECT_FLOAT_EQ(probe.ratio, 0.25f);
    EXPECT_EQ(probe.mode, "b");
    EXPECT_EQ(probe.note, "hi");
    // The eight hex digits of "#10203040" are read in pairs, in the order written.
    EXPECT_EQ(probe.tint, (Color{0x10, 0x20, 0x30, 0x40}));
    // Both references are written as object paths. `target` holds the object itself, `caption` the
    // Label that the object at its path carries.
    EXPECT_EQ(probe.target.get(), &child);
    EXPECT_EQ(probe.caption.get(), at("Root/Child/Text").find_component<Label>());
    // The file sets this one to null, which is accepted and leaves the reference empty.
    EXPECT_FALSE(probe.unset);
    EXPECT_EQ(at("Root/Child/Text").find_component<Label>()->align, "right");
  }

  // Declared first, so destroyed last: the entries in `loaded` hold addresses of classes owned by
  // this runtime's registry, which has to outlast them.
  test::TestRuntime t;
  test::ContentFolder folder;
  Result<Content> loaded;
  std::unique_ptr<ContentSceneSource> source;
};

// One scene with each kind of value the tests look at. `target` and `caption` name objects further
// down the file, a.wav is named twice, b.wav is spelled with a leading "./", and Press has three
// actions: a call with a number, a setActive and a call with a text. A clip that is named but not
// there is a problem, so a test using this scene first puts a.wav and b.wav into the folder.
constexpr const char* every_kind_scene = R"([
  { "name": "Root", "rect": [10, 20, 300, 400], "z": 3, "components": [
      { "type": "Probe", "flag": true, "count": 7, "small": 255, "ratio": 0.25, "mode": "b",
        "note": "hi", "tint": "#10203040", "target": "Root/Child", "caption": "Root/Child/Text",
        "sound": "sounds/a.wav", "sounds": ["sounds/a.wav", null, "./sounds/b.wav"], "unset": null } ],
    "children": [
      { "name": "Child", "active": false, "components": [ { "type": "NeedsPlayer" } ], "children": [
          { "name": "Text", "components": [ { "type": "Label", "text": "caption", "align": "right" } ] } ] },
      { "name": "Press", "components": [ { "type": "Button", "onPress": [
          { "target": "Root", "call": "Probe.Hit", "arg": 4 },
          { "target": "Root/Child", "setActive": true },
          { "target": "Root", "call": "Probe.Say", "arg": "pressed" } ] } ] } ] }
])";

// Clips, hits and creation order have tests of their own below, on the same scene; this one covers
// the tree, the plain fields and the references.
TEST_F(ContentLoaderTest, BuildsObjectsComponentsAndFieldsAsTheFileSays) {
  folder.clip("sounds/a.wav", 0.5f);
  folder.clip("sounds/b.wav", 0.25f);
  folder.single_scene(every_kind_scene);
  build();
  expect_every_kind_as_the_file_says();
}

// Another runtime's checked content, re-pointed at this runtime's classes, builds the same scene
// here, and keeps nothing of the registry it was checked against (gone before the build).
TEST_F(ContentLoaderTest, ContentCheckedInAnotherRuntimeBuildsTheSameSceneInThisOne) {
  folder.clip("sounds/a.wav", 0.5f);
  folder.clip("sounds/b.wav", 0.25f);
  folder.single_scene(every_kind_scene);
  {
    test::TestRuntime other;
    test::register_probes(other.registry());
    const Result<Content> checked = load_content(folder.path(), other.registry());
    ASSERT_TRUE(checked) << to_text(checked.problem());
    // Assigned inside the block, while `checked` and the registry its entries point into still
    // exist; both are gone at the closing brace.
    loaded = rebound_to(*checked, t.registry());
  }
  // Only addresses compared: a pointer into the other registry is not to be followed.
  const auto& classes = t.registry().classes();
  // The build further down could seem to work even with a stale address, so each one is compared
  // here first.
  for (const ObjectEntry& object : loaded->scenes.at(0).objects) {
    for (const ComponentEntry& component : object.components) {
      // This has to be an ASSERT: the next lines follow component.info to its fields, which is
      // allowed only once it is known to be a class of this registry.
      ASSERT_TRUE(std::any_of(classes.begin(), classes.end(), [&](const auto& info) {
        return info.get() == component.info;
      })) << object.name;
      const std::vector<FieldInfo>& fields = component.info->fields;
      for (const FieldSetting& setting : component.fields) {
        // A setting points at one element of its class's `fields`, so the address itself has to
        // match. A field of the same name and kind in another registry's class would not do.
        EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [&](const FieldInfo& field) {
          return &field == setting.field;
        })) << object.name;
      }
    }
  }
  // The steps of build() without its load(), which would read the folder again and replace the
  // rebound content under test.
  source = std::make_unique<ContentSceneSource>(*loaded);
  t.runtime().set_scene_source(*source);
  ASSERT_TRUE(t.runtime().load_now(0));
  expect_every_kind_as_the_file_says();
}

TEST_F(ContentLoaderTest, LoadsEachClipFileOnceAndNamesItAfterTheFile) {
  folder.clip("sounds/a.wav", 0.5f);
  folder.clip("sounds/b.wav", 0.25f);
  folder.single_scene(every_kind_scene);
  build();

  const Probe& probe = *at("Root").find_component<Probe>();
  // The null in the middle of the list keeps its place: the items are a, nothing, b, not just the
  // two clips.
  ASSERT_EQ(probe.sounds.size(), 3u);
  EXPECT_EQ(probe.sound, probe.sounds[0]);  // the same clip, not a second copy
  EXPECT_EQ(probe.sounds[1], nullptr);
  // The name is the file's without folder and extension, so "./sounds/b.wav" gives "b".
  EXPECT_EQ(probe.sound->name, "a");
  EXPECT_EQ(probe.sounds[2]->name, "b");
  EXPECT_FLOAT_EQ(probe.sounds[2]->length_seconds, 0.25f);
  // The scene has three clip paths, a.wav twice and b.wav once, which makes two files and two
  // clips.
  EXPECT_EQ(loaded->clip_count, 2u);
}

// The log is written by the probes as they are created. Root's line stands before the one from its
// child, and the child is inactive in the file, so creation does not wait for an object to become
// active.
TEST_F(ContentLoaderTest, CreatesInDocumentOrderWithFieldsSetAndCompanionsAdded) {
  folder.clip("sounds/a.wav", 0.5f);
  folder.clip("sounds/b.wav", 0.25f);
  folder.single_scene(every_kind_scene);
  build();

  // The caption points at a Label further down the file: set before the first on_creation.
  EXPECT_THAT(t.log, ElementsAre("created Root with caption", "player on Root/Child"));
  // The file lists NeedsPlayer alone on this object; the AudioPlayer comes from the class's need
  // for one.
  const auto& components = at("Root/Child").components();
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0]->class_name(), "AudioPlayer");  // added before the class that needs it
  EXPECT_EQ(components[1]->class_name(), "NeedsPlayer");
  // The file says nothing about the added player, so it has no clip.
  EXPECT_EQ(static_cast<const AudioPlayer&>(*components[0]).clip, nullptr);
}

TEST_F(ContentLoaderTest, ButtonActionsRunInOrderOnAPress) {
  folder.clip("sounds/a.wav", 0.5f);
  folder.clip("sounds/b.wav", 0.25f);
  folder.single_scene(every_kind_scene);
  build();
  // Drops the lines logged at creation, so that what is left below comes from the press alone.
  t.log.clear();

  t.runtime().press(*at("Root/Press").find_component<Button>());
  // The three actions of Press leave one trace each: the argument 4 in `hits`, Child switched on
  // although the file has it inactive, and the text given to Say in the log.
  EXPECT_EQ(at("Root").find_component<Probe>()->hits, 4);
  EXPECT_TRUE(at("Root/Child").active_self());
  EXPECT_THAT(t.log, ElementsAre("pressed"));
}

// The file's name is passed as "Stage" here, so the message can only have taken its scene name
// from the file. `unset` is left out altogether, which leaves it as empty as a null would.
TEST_F(ContentLoaderTest, TheGuardNamesTheSceneOfTheFile) {
  folder.single_scene(R"([ { "name": "Root", "components": [ { "type": "Probe" } ] } ])", "Stage");
  build();
  t.log.clear();

  Probe& probe = *at("Root").find_component<Probe>();
  // "Use" is looked up by name and called with no argument. The empty reference ends as an error
  // line in the log, and the call still returns to the test.
  t.runtime().call(probe, *probe.class_info().find_command("Use"), {});
  EXPECT_THAT(t.log, ElementsAre("Error: Probe on Stage/Root: 'unset' is not set"));
}

TEST_F(ContentLoaderTest, ASceneLoadedAgainStartsFromItsFile) {
  folder.single_scene(
      R"([ { "name": "Root", "components": [ { "type": "Probe", "count": 3 } ] } ])");
  build();
  // Changes the live component only. The next load builds from the content held by the scene
  // source, where the count is still 3.
  at("Root").find_component<Probe>()->count = 9;
  ASSERT_TRUE(t.runtime().load_now(0));
  EXPECT_EQ(at("Root").find_component<Probe>()->count, 3);
  // One Probe from build() and one from the second load make 2: the object is created anew, not
  // set back in place.
  EXPECT_EQ(Probe::created.get(), 2);
}

// A path has to lead to one object. Two children of one parent with the same name would break
// that, and the row DuplicateSiblingName has them refused; A/Item and B/Item differ in their
// parent.
TEST_F(ContentLoaderTest, SiblingsNeedDistinctNamesButCousinsMayShareOne) {
  folder.single_scene(R"([ { "name": "A", "children": [ { "name": "Item" } ] },
                           { "name": "B", "children": [ { "name": "Item" } ] } ])");
  build();
  EXPECT_NE(&at("A/Item"), &at("B/Item"));
}

TEST_F(ContentLoaderTest, OneBadSceneMeansNoSceneAtAll) {
  // The good scene comes first in the list, so it is the later one that has to undo the whole
  // load.
  folder.file("build.json",
              R"({ "scenes": ["scenes/good.json", "scenes/bad.json"], "screen": [720, 1280] })");
  folder.file("scenes/good.json", R"({ "name": "Good", "objects": [ { "name": "A" } ] })");
  folder.file(
      "scenes/bad.json",
      R"({ "name": "Bad", "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })");
  // The local `load` hides the member function of that name from its own declaration on, hence the
  // this->.
  const Result<Content> load = this->load();
  ASSERT_FALSE(load);
  // Both files could be read; the fault lies in what one of them says. A caller can tell this from
  // a missing file, which AMissingFolderIsUnreadable covers.
  EXPECT_FALSE(any_unreadable(load.problems()));
}

TEST_F(ContentLoaderTest, EveryProblemOfAFileIsListed) {
  // Four mistakes in one object: "active" is a number, 0 is below the count's lower limit of 1,
  // "c" is not one of a and b, and no object B exists. A bad key on the object does not keep its
  // components from being checked.
  folder.single_scene(R"([ { "name": "A", "active": 1, "components": [
      { "type": "Probe", "count": 0, "mode": "c", "target": "B" } ] } ])");
  const Result<Content> load = this->load();
  ASSERT_FALSE(load);
  std::vector<std::string> places;
  for (const Problem& problem : load.problems()) places.push_back(problem.where);
  // ElementsAre fixes the order as well as the set, so a change in the order of checking shows up
  // here.
  EXPECT_THAT(places,
              ElementsAre("/objects/0/active", "/objects/0/components/0/count",
                          "/objects/0/components/0/mode", "/objects/0/components/0/target"));
}

TEST_F(ContentLoaderTest, ProblemsDeepInTheTreeArePlacedByTheirPath) {
  // Counting from 0, E is /objects/1, D is its children/1 and F is D's children/0. The bad count
  // is in components/1 of D, as the Panel before it takes index 0.
  folder.single_scene(R"([ { "name": "A" },
      { "name": "E", "children": [ { "name": "C" },
          { "name": "D", "components": [ { "type": "Panel" }, { "type": "Probe", "count": 0 } ],
            "children": [ { "name": "F", "components": [ { "type": "Nope" } ] } ] } ] } ])");
  const Result<Content> load = this->load();
  ASSERT_FALSE(load);
  std::vector<std::string> places;
  for (const Problem& problem : load.problems()) places.push_back(problem.where);
  // F's unknown type is expected before D's bad count, although D's components stand before its
  // children in the file.
  EXPECT_THAT(places, ElementsAre("/objects/1/children/1/children/0/components/0/type",
                                  "/objects/1/children/1/components/1/count"));
}

TEST_F(ContentLoaderTest, TheBuildListGivesTheScreenSizeAndSceneNames) {
  folder.file("build.json",
              R"({ "scenes": ["scenes/one.json", "scenes/two.json"], "screen": [720, 1280] })");
  // A scene without objects is valid, which keeps these files down to what the build list needs.
  folder.file("scenes/one.json", R"({ "name": "One", "objects": [] })");
  folder.file("scenes/two.json", R"({ "name": "Two", "objects": [] })");
  const Result<Content> load = this->load();
  ASSERT_TRUE(load) << to_text(load.problem());
  EXPECT_EQ(load->screen.width, 720);
  EXPECT_EQ(load->screen.height, 1280);
  // Scene numbers follow the order of "scenes" in build.json, so 1 is the second path. The name
  // comes from inside the scene file, "Two", not from the path "scenes/two.json".
  ContentSceneSource scenes(*load);
  EXPECT_EQ(scenes.scene_count(), 2);
  EXPECT_EQ(scenes.scene_name(1), "Two");
}

// The folder itself exists, but its subfolder "nowhere" was never made. That gives a single
// problem of its own kind, not one for each file that could not be found.
TEST_F(ContentLoaderTest, AMissingFolderIsUnreadable) {
  const Result<Content> load = load_content(folder.path() / "nowhere", t.registry());
  ASSERT_FALSE(load);
  ASSERT_EQ(load.problems().size(), 1u);
  EXPECT_EQ(load.problem().kind, Problem::Kind::unreadable);
  EXPECT_THAT(load.problem().what, HasSubstr("no content folder"));
}

// One mistake per row: the file it is reported in, the JSON place, and the reason.
struct BadContent {
  // Also the last part of the test's name, through the lambda at the end of the table. GoogleTest
  // therefore needs it unique and made of letters and digits only.
  std::string name;
  std::string objects;  // the root objects of scenes/main.json, or a whole file (see `file`)
  // A path of keys and indexes from the top of the file, such as /objects/0/name. It is empty when
  // the document as a whole is at fault, and "line L, column C" when the text is not JSON and so
  // has no places yet.
  std::string where;
  // Only a part of the message; the test looks for it with HasSubstr, so the wording around it may
  // change.
  std::string what;
  std::string file = "scenes/main.json";  // "build.json": `objects` is the build list's text
  bool whole_file = false;                // `objects` is the whole scene file
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadContent.
// Failures then show the row's name in place of its contents.
void PrintTo(const BadContent& row, std::ostream* out) {
  *out << row.name;
}

// Adds the row to the fixture above, so the table's test has the same folder, registry and load().
class BadContentTest : public ContentLoaderTest,
                       public ::testing::WithParamInterface<BadContent> {};

// The row's text goes into the file it belongs to and the rest of the folder is made valid, so the
// one problem found has to be the row's own.
TEST_P(BadContentTest, IsReportedWithItsFilePlaceAndReason) {
  const BadContent& row = GetParam();
  // Put in for every row, though few name them. A file that nothing refers to is no problem, or
  // the other rows would count more than one.
  folder.clip("sounds/good.wav", 0.1f);
  folder.file("sounds/garbage.wav", "RIFF....WAVEjunk");
  if (row.file == "build.json") {
    folder.file("build.json", row.objects);
    // A valid scene, so that a row about the build list finds no second mistake in the file it
    // names.
    folder.file("scenes/main.json", R"({ "name": "Main", "objects": [] })");
  } else if (row.whole_file) {
    // "screen" is left out: a build list may do without it, or these rows would report that too.
    folder.file("build.json", R"({ "scenes": ["scenes/main.json"] })");
    folder.file("scenes/main.json", row.objects);
  } else {
    // Here `objects` is the array alone; the scene around it and the build list come from the
    // helper.
    folder.single_scene(row.objects);
  }
  const Result<Content> load = this->load();
  ASSERT_FALSE(load) << "no problem";
  // The message is evaluated only when the count is wrong, and shows the second problem, the one
  // that was not expected.
  ASSERT_EQ(load.problems().size(), 1u) << to_text(load.problems()[1]);
  const Problem& problem = load.problem();
  // Problems carry the path with the content folder in front, not the relative one written in
  // build.json.
  EXPECT_EQ(problem.file, (folder.path() / row.file).string());
  EXPECT_EQ(problem.where, row.where);
  EXPECT_THAT(problem.what, HasSubstr(row.what));
}

// Short forms of a component on a root object "A" (and a sibling "B" with a Label, "C" without).
std::string with(const std::string& component) {
  // The text is pasted between the brackets as it is, so it may hold several components parted by
  // commas. The rows with a Probe and a Button do so: the Button becomes components/1, and their
  // places are written out in full. B is there for paths that start at an existing object, C for
  // references to an object without the class they need.
  return R"([ { "name": "A", "components": [ )" + component +
         R"( ] }, { "name": "B", "components": [ { "type": "Label" } ] }, { "name": "C" } ])";
}
// The place of the first component on A, with the closing slash, so a row adds just the key:
// field_at + "count" is /objects/0/components/0/count.
const std::string field_at = "/objects/0/components/0/";

// Each row holds exactly one mistake, as the test expects one problem. Columns count from 1: in
// MalformedScene the stray brace is character 32, and the build list that breaks off after 14
// characters is reported at column 15, just past its end. Limits are tried one step outside where
// they are whole numbers, 51 for 1 ... 50 and 256 for 0 ... 255. A new row needs a name of its own
// and, for a file other than scenes/main.json, the `file` member.
INSTANTIATE_TEST_SUITE_P(
    Table, BadContentTest,
    ::testing::Values(
        BadContent{"MalformedScene", R"({ "name": "Main", "objects": [ })", "line 1, column 32",
                   "malformed JSON", "scenes/main.json", true},
        // An object's keys are still known after a nested object with keys of its own.
        BadContent{"KeyNamedAgainAfterNestedObjects",
                   R"({ "name": "Main", "objects": [ { "name": "A", "components": [
                        { "type": "Label", "text": "x" } ], "children": [ { "name": "B" } ],
                        "name": "C" } ] })",
                   "/objects/0/name", "the key \"name\" is already in this object",
                   "scenes/main.json", true},
        BadContent{"MalformedBuildList", R"({ "scenes": [ )", "line 1, column 15", "malformed JSON",
                   "build.json"},
        BadContent{"BuildListWithoutScenes", R"({ "screen": [1080, 1920] })", "",
                   "needs \"scenes\"", "build.json"},
        BadContent{"BadScreenSize", R"({ "scenes": ["scenes/main.json"], "screen": [1080] })",
                   "/screen", "[width, height]", "build.json"},
        BadContent{"MissingSceneFile", R"({ "scenes": ["scenes/none.json"] })", "/scenes/0",
                   "cannot read the scene file \"scenes/none.json\"", "build.json"},
        BadContent{"FilesNotAList", R"({ "scenes": ["scenes/main.json"], "files": "a.wav" })",
                   "/files", "an array of the content's other file paths", "build.json"},
        BadContent{"ListedFileOutsideTheFolder",
                   R"({ "scenes": ["scenes/main.json"], "files": ["sounds/../../x.wav"] })",
                   "/files/0", "outside the content folder", "build.json"},
        BadContent{
            "ListedFileMissing",
            R"({ "scenes": ["scenes/main.json"], "files": ["sounds/good.wav", "sounds/no.wav"] })",
            "/files/1", "names the file \"sounds/no.wav\", which is not there", "build.json"},
        BadContent{"SceneNotAnObject", "[]", "", "holds an object", "scenes/main.json", true},
        BadContent{"SceneWithoutName", R"({ "objects": [] })", "", "needs a \"name\"",
                   "scenes/main.json", true},
        BadContent{"UnknownSceneKey", R"({ "name": "Main", "objects": [], "camera": 1 })",
                   "/camera", "unknown key \"camera\"", "scenes/main.json", true},
        BadContent{"ObjectWithoutName", R"([ { "active": true } ])", "/objects/0",
                   "needs a \"name\""},
        BadContent{"NameWithASlash", R"([ { "name": "A/B" } ])", "/objects/0/name",
                   "not allowed in names"},
        BadContent{"DuplicateSiblingName", R"([ { "name": "A" }, { "name": "A" } ])",
                   "/objects/1/name", "already the name of a sibling (/objects/0)"},
        BadContent{"UnknownObjectKey", R"([ { "name": "A", "childs": [] } ])", "/objects/0/childs",
                   "unknown key \"childs\""},
        BadContent{"BadRect", R"([ { "name": "A", "rect": [0, 0, 10] } ])", "/objects/0/rect",
                   "[x, y, w, h]"},
        BadContent{"NegativeRectSize", R"([ { "name": "A", "rect": [0, 0, -1, 5] } ])",
                   "/objects/0/rect", "at least 0"},
        BadContent{"UnknownType", with(R"({ "type": "Nope" })"), field_at + "type",
                   "unknown component type \"Nope\""},
        BadContent{"TypeInTheWrongCase", with(R"({ "type": "probe" })"), field_at + "type",
                   "did you mean \"Probe\""},
        BadContent{"UnknownField", with(R"({ "type": "Probe", "colour": 1 })"), field_at + "colour",
                   "Probe has no field \"colour\""},
        BadContent{"RunTimeField", with(R"({ "type": "Probe", "hits": 1 })"), field_at + "hits",
                   "run-time state"},
        BadContent{"FieldOfAnUnwritableKind", with(R"({ "type": "Probe", "offset": [1, 2] })"),
                   field_at + "offset", "cannot be set in a scene"},
        BadContent{"WrongKind", with(R"({ "type": "Probe", "flag": "yes" })"), field_at + "flag",
                   "expected true or false, found a string"},
        BadContent{"NotIntegral", with(R"({ "type": "Probe", "count": 2.5 })"), field_at + "count",
                   "not an integer"},
        BadContent{"OutsideEditorLimits", with(R"({ "type": "Probe", "count": 51 })"),
                   field_at + "count", "51 is outside the limits of 'count': 1 ... 50"},
        BadContent{"OutsideItsType", with(R"({ "type": "Probe", "small": 256 })"),
                   field_at + "small", "outside the limits of 'small': 0 ... 255"},
        BadContent{"RealOutsideLimits", with(R"({ "type": "AudioPlayer", "volume": 1.5 })"),
                   field_at + "volume", "1.5 is outside the limits of 'volume': 0 ... 1"},
        BadContent{"NotOneOfTheChoices", with(R"({ "type": "Probe", "mode": "c" })"),
                   field_at + "mode", "\"c\" is not one of a, b"},
        BadContent{"ShortColor", with(R"({ "type": "Probe", "tint": "#12345" })"),
                   field_at + "tint", "not a color"},
        BadContent{"ColorNotHex", with(R"({ "type": "Panel", "color": "#12345z" })"),
                   field_at + "color", "not a hex digit"},
        BadContent{"DanglingReference", with(R"({ "type": "Probe", "target": "B/Nowhere" })"),
                   field_at + "target",
                   "no object at \"B/Nowhere\" in this scene: no object 'Nowhere' under 'B'"},
        BadContent{"LabelReferenceWithoutLabel", with(R"({ "type": "Probe", "caption": "C" })"),
                   field_at + "caption", "\"C\" carries no Label"},
        BadContent{"GarbageClip", with(R"({ "type": "Probe", "sound": "sounds/garbage.wav" })"),
                   field_at + "sound", "bad clip file \"sounds/garbage.wav\""},
        BadContent{"MissingClip", with(R"({ "type": "Probe", "sound": "sounds/none.wav" })"),
                   field_at + "sound", "bad clip file \"sounds/none.wav\""},
        BadContent{"ClipListItemOfTheWrongKind",
                   with(R"({ "type": "Probe", "sounds": ["sounds/good.wav", 3] })"),
                   field_at + "sounds/1", "expected a clip path"},
        BadContent{"ActionWithoutTarget",
                   with(R"({ "type": "Button", "onPress": [ { "call": "Probe.Ping" } ] })"),
                   field_at + "onPress/0", "needs a \"target\""},
        BadContent{
            "ActionOnAnObjectWithoutTheClass",
            with(R"({ "type": "Button", "onPress": [ { "target": "C", "call": "Probe.Ping" } ] })"),
            field_at + "onPress/0/call", "\"C\" has no Probe component"},
        BadContent{
            "ActionWithAnUnknownCommand",
            with(
                R"({ "type": "Probe" }, { "type": "Button", "onPress": [ { "target": "A", "call": "Probe.Pong" } ] })"),
            "/objects/0/components/1/onPress/0/call",
            "Probe has no command \"Pong\" (it has Hit, Ping, Say, Use)"},
        BadContent{
            "ActionArgumentOfTheWrongKind",
            with(
                R"({ "type": "Probe" }, { "type": "Button", "onPress": [ { "target": "A", "call": "Probe.Hit", "arg": "x" } ] })"),
            "/objects/0/components/1/onPress/0/arg", "expected an integer argument for Probe.Hit"},
        BadContent{
            "ActionArgumentMissing",
            with(
                R"({ "type": "Probe" }, { "type": "Button", "onPress": [ { "target": "A", "call": "Probe.Hit" } ] })"),
            "/objects/0/components/1/onPress/0", "Probe.Hit takes an integer argument"},
        BadContent{
            "ActionTextMissing",
            with(
                R"({ "type": "Probe" }, { "type": "Button", "onPress": [ { "target": "A", "call": "Probe.Say" } ] })"),
            "/objects/0/components/1/onPress/0", "Probe.Say takes a string argument"},
        BadContent{
            "ActionArgumentNotTaken",
            with(
                R"({ "type": "Probe" }, { "type": "Button", "onPress": [ { "target": "A", "call": "Probe.Ping", "arg": 1 } ] })"),
            "/objects/0/components/1/onPress/0/arg", "Probe.Ping takes no argument"},
        BadContent{
            "ActionBothCallAndSetActive",
            with(
                R"({ "type": "Button", "onPress": [ { "target": "C", "call": "Probe.Ping", "setActive": true } ] })"),
            field_at + "onPress/0", "exactly one of \"call\" and \"setActive\""},
        BadContent{
            "ActionNotClassDotMethod",
            with(R"({ "type": "Button", "onPress": [ { "target": "C", "call": "Ping" } ] })"),
            field_at + "onPress/0/call", "not of the form \"Class.Method\""}),
    [](const ::testing::TestParamInfo<BadContent>& row) { return row.param.name; });

}  // namespace
}  // namespace bv
