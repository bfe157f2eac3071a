// The inspector in the window host on SDL's dummy drivers: it widens the window without moving
// the phone screen, the phone screen keeps its taps, a paused window runs exactly the frames it
// is stepped, edits go through the scene reader's checks, the network's switches act as the
// `ads` lines do, a field a bound part writes is not edited (and says by what), a failure stays
// beside its control while it holds, the tree's search keeps what matches, and the log panel
// finds the object an error names. Frames are the window's
// own (WindowExtension::frame), which the time control governs.
#include "hosts/window/inspector.h"

#include <gtest/gtest.h>

#include "core/services/ad_sdk.h"
#include "engine/driven_fields.h"
#include "image/png_decoder.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"
#include "tests/hosts/window/window_session.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

// A line's problem kind; none for a line that ran.
std::optional<Problem::Kind> kind_of(const LineOutcome& outcome) {
  if (outcome) return std::nullopt;
  return outcome.problem().kind;
}

constexpr const char* scene = R"({ "name": "Inspected", "objects": [
  { "name": "Screen", "rect": [0, 0, 1080, 1920],
    "components": [ { "type": "Panel", "color": "#204060" } ],
    "children": [
      { "name": "Toolbar", "rect": [0, 40, 1080, 120],
        "components": [ { "type": "sharing" } ],
        "children": [
          { "name": "Share", "rect": [40, 0, 480, 120],
            "components": [ { "type": "Panel", "color": "#1f1b2e" },
              { "type": "Button", "onPress": [
                  { "target": "Screen/Toolbar", "call": "sharing.ShareSocialMedia" } ] } ] },
          { "name": "Caption", "rect": [600, 0, 400, 120],
            "components": [ { "type": "Label", "text": "Hello", "size": 40 } ] } ] },
      { "name": "Mirror", "rect": [0, 600, 500, 100],
        "components": [ { "type": "Label", "text": "", "size": 30 },
          { "type": "BoundText", "source": "Screen/Toolbar/Caption", "field": "Label.size" } ] },
      { "name": "Dot", "rect": [0, 800, 100, 100],
        "components": [ { "type": "Panel", "color": "#000000" },
          { "type": "BoundColor", "source": "Screen/Toolbar/Caption", "field": "Label.size",
            "equals": "40", "color": "#00ff00", "otherColor": "#ff0000" } ] },
      { "name": "Bar", "rect": [0, 950, 10, 20],
        "components": [ { "type": "Panel" }, { "type": "BoundBar", "seconds": 5 } ] } ] }
] })";

class InspectorTest : public test::WindowSessionTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start(scene));
    frame();
  }

  Inspector& inspector() { return window->inspector(); }
  test::TempDir scratch;
  // The window's own frame, which the time control governs.
  void frame() { ASSERT_TRUE(window->frame()); }
  int window_width() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_RenderGetWindow(&window->host().window().renderer()), &width, &height);
    return width;
  }
};

TEST_F(InspectorTest, ClosedItStartsNothingAndOpenItWidensTheWindowBesideAnUnmovedPhone) {
  EXPECT_FALSE(inspector().ui_started()) << "a window without the inspector starts no ImGui";
  const SDL_Rect phone = window->host().window().phone_area();
  const int width = window_width();

  ASSERT_TRUE(line({"inspector", "open"}));
  frame();
  EXPECT_TRUE(inspector().ui_started());
  EXPECT_EQ(window_width(), phone.w + Inspector::panel_width);
  const SDL_Rect beside = window->host().window().phone_area();
  EXPECT_EQ(beside.x, 0);
  EXPECT_EQ(beside.w, phone.w) << "the phone area keeps its size and scale";

  // A tap on the phone area still presses what is there.
  ASSERT_TRUE(line({"window-tap", "280", "100"}));
  frame();
  EXPECT_EQ(share->sheets().size(), 1u);

  // The whole window in a snapshot: phone and panel.
  const std::unique_ptr<Image> shot = window->host().snapshot(runtime().time());
  EXPECT_GT(shot->width(), phone.w + Inspector::panel_width / 2);

  ASSERT_TRUE(line({"inspector", "close"}));
  frame();
  EXPECT_EQ(window_width(), width);
}

TEST_F(InspectorTest, APausedWindowRunsExactlyTheFramesItIsStepped) {
  ASSERT_TRUE(line({"inspector", "open"}));
  ASSERT_TRUE(line({"inspector", "pause"}));
  const std::int64_t paused_at = runtime().frame();
  struct Row {
    std::vector<std::string> step;  // empty: no step
    int window_frames;
    std::int64_t advanced;  // since the pause
  };
  const Row rows[] = {
      {{}, 5, 0}, {{"inspector", "step"}, 4, 1}, {{"inspector", "step", "3"}, 5, 4}, {{}, 3, 4}};
  for (const Row& row : rows) {
    if (!row.step.empty()) {
      ASSERT_TRUE(line(row.step));
    }
    for (int i = 0; i < row.window_frames; ++i) frame();
    EXPECT_EQ(runtime().frame() - paused_at, row.advanced);
    EXPECT_EQ(query("inspector.frames_paused"), std::to_string(row.advanced));
  }
  ASSERT_TRUE(line({"inspector", "resume"}));
  frame();
  EXPECT_EQ(runtime().frame() - paused_at, 5);
}

// The pause is the inspector's: closed while paused (F1, or the line), the app runs on, since
// nothing on screen would say it is frozen.
TEST_F(InspectorTest, ClosingThePausedInspectorResumes) {
  ASSERT_TRUE(line({"inspector", "open"}));
  ASSERT_TRUE(line({"inspector", "step", "2"}));
  EXPECT_EQ(query("inspector.paused"), "true");
  ASSERT_TRUE(line({"inspector", "close"}));
  EXPECT_EQ(query("inspector.paused"), "false");
  const std::int64_t closed_at = runtime().frame();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(runtime().frame() - closed_at, 3);
}

TEST_F(InspectorTest, EditsAreSceneValuesAndReadBackThroughTheQueries) {
  ASSERT_TRUE(line({"inspector", "select", "Screen/Toolbar/Caption"}));
  EXPECT_EQ(query("inspector.selected"), "Screen/Toolbar/Caption");
  struct Row {
    const char* field;
    const char* value;
    std::optional<Problem::Kind> kind;  // none: the line ran
    const char* reads;                  // the Label's field afterwards, or the failure's words
  };
  const Row rows[] = {
      {"Label.text", "Edited", std::nullopt, "Edited"},
      {"Label.size", "64", std::nullopt, "64"},
      {"Label.color", "#ff0000", std::nullopt, "#ff0000"},
      // The class names the field: what is wrong with the line itself is refused as it is read,
      // as a `set` line's is; only what the scene lacks fails as it runs.
      {"Label.size", "large", Problem::Kind::invalid,
       "inspector set Label.size: expected a number, found a string (\"large\")"},
      {"Label.color", "blue", Problem::Kind::invalid,
       "inspector set Label.color: \"blue\" is not a color"},
      {"Label.nothing", "1", Problem::Kind::invalid,
       "inspector set: Label has no field \"nothing\""},
      {"Labl.size", "1", Problem::Kind::invalid,
       "inspector set: unknown class \"Labl\" (did you mean \"Label\"?)"},
      {"Panel.color", "#ff0000", Problem::Kind::failed, "has no Panel component"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " " + row.value);
    const LineOutcome outcome = line({"inspector", "set", row.field, row.value});
    EXPECT_EQ(kind_of(outcome), row.kind) << message_of(outcome);
    if (!row.kind) {
      const std::string field = std::string(row.field).substr(6);
      const FieldInfo* info = runtime().registry().find("Label")->find_field(field);
      const Component& label = *runtime().world().find("Screen/Toolbar/Caption")->components()[0];
      EXPECT_EQ(info->text(label), row.reads);
    } else {
      EXPECT_NE(message_of(outcome).find(row.reads), std::string::npos) << message_of(outcome);
    }
  }
  EXPECT_EQ(kind_of(line({"inspector", "select", "Screen/Nowhere"})), Problem::Kind::failed);
}

// A bound part writes its field after every frame, so an edit there would be gone in the next:
// the inspector refuses it, names the part and what it shows, and the edit of that source lasts.
TEST_F(InspectorTest, AFieldABoundPartDrivesIsNotEditedAndSaysWhatDrivesIt) {
  ASSERT_TRUE(line({"inspector", "open"}));
  frame();
  struct Row {
    const char* object;
    const char* field;
    const char* value;
    const char* refused;  // the problem's words; none: the edit is made
  };
  const Row rows[] = {
      {"Screen/Mirror", "Label.text", "Typed",
       "Label.text: driven by BoundText, which shows Screen/Toolbar/Caption:Label.size"},
      {"Screen/Mirror", "Label.size", "32", nullptr},  // the part writes the text only
      {"Screen/Dot", "Panel.color", "#ffffff",
       "Panel.color: driven by BoundColor, which shows Screen/Toolbar/Caption:Label.size"},
      {"Screen/Toolbar/Caption", "Label.size", "64", nullptr},  // the source
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.object) + " " + row.field);
    ASSERT_TRUE(line({"inspector", "select", row.object}));
    const LineOutcome outcome = line({"inspector", "set", row.field, row.value});
    frame();  // drawn with the note, and the parts have written
    if (row.refused != nullptr) {
      EXPECT_EQ(kind_of(outcome), Problem::Kind::failed);
      EXPECT_NE(query("inspector.problems").find(row.refused), std::string::npos)
          << query("inspector.problems");
    } else {
      EXPECT_TRUE(outcome) << message_of(outcome);
    }
  }
  // A command that writes the driven field is refused the same way.
  ASSERT_TRUE(line({"inspector", "select", "Screen/Mirror"}));
  EXPECT_EQ(kind_of(line({"inspector", "call", "Label.SetText", "Typed"})), Problem::Kind::failed);
  EXPECT_NE(query("inspector.problems").find("Label.SetText: writes what is driven by BoundText"),
            std::string::npos)
      << query("inspector.problems");
  const auto text_of = [this](const char* path, const char* class_name, const char* field) {
    const SceneObject* object = runtime().world().find(path);
    const Component* component = object->find_component(class_name);
    return component->class_info().find_field(field)->text(*component);
  };
  EXPECT_EQ(text_of("Screen/Mirror", "Label", "text"), "64") << "the source's edit shows";
  EXPECT_EQ(text_of("Screen/Mirror", "Label", "size"), "32");
  EXPECT_EQ(text_of("Screen/Dot", "Panel", "color"), "#ff0000");

  // What the panel marks: the Label's text and the Panel's colour, the bar's width, nothing else.
  const SceneObject& mirror = *runtime().world().find("Screen/Mirror");
  ASSERT_TRUE(driver_of_field(*mirror.components()[0], "text"));
  EXPECT_FALSE(driver_of_field(*mirror.components()[0], "size"));
  EXPECT_FALSE(
      driver_of_field(*runtime().world().find("Screen/Toolbar/Caption")->components()[0], "text"))
      << "a Label no part is on";
  const std::optional<FieldDriver> bar = driver_of_width(*runtime().world().find("Screen/Bar"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(driven_by_text(*bar), "BoundBar, which shows its own clock, full after 5 s");
}

// A failure the run finds is said beside its control, naming it, and goes once it no longer
// holds: "no ad on screen" when one is, a field's when another object is selected.
TEST_F(InspectorTest, AFailureStaysBesideItsControlWhileItHolds) {
  ASSERT_TRUE(line({"inspector", "open"}));
  frame();
  EXPECT_EQ(query("inspector.problems"), "none");
  EXPECT_EQ(kind_of(line({"inspector", "ads", "close"})), Problem::Kind::failed);
  // A field's failure that only the run can find: the selected object has no such component.
  ASSERT_TRUE(line({"inspector", "select", "Screen/Bar"}));
  EXPECT_EQ(kind_of(line({"inspector", "set", "Label.size", "50"})), Problem::Kind::failed);
  frame();
  const std::string both = query("inspector.problems");
  EXPECT_NE(both.find("Close: no ad on screen"), std::string::npos) << both;
  EXPECT_NE(both.find("Label.size: Screen/Bar has no Label component"), std::string::npos) << both;

  // An ad on screen: the Close button's problem no longer holds.
  network->rewarded_video().load(AdRequest{}, "sim-unit");
  for (int i = 0; i < 600 && !network->rewarded_loaded(); ++i) frame();
  ASSERT_TRUE(network->rewarded_loaded());
  network->rewarded_video().show();
  frame();
  ASSERT_EQ(network->showing(), "rewarded");
  EXPECT_EQ(query("inspector.problems").find("Close"), std::string::npos)
      << query("inspector.problems");
  EXPECT_TRUE(line({"inspector", "ads", "close"}));

  // A line refused as it is read changes nothing beside the control; the field's failure goes
  // with the object it was about, and a good edit elsewhere brings none back.
  EXPECT_EQ(kind_of(line({"inspector", "set", "Label.size", "large"})), Problem::Kind::invalid);
  EXPECT_EQ(query("inspector.problems"), "Label.size: Screen/Bar has no Label component");
  ASSERT_TRUE(line({"inspector", "select", "Screen/Toolbar/Caption"}));
  EXPECT_EQ(query("inspector.problems"), "none");
  ASSERT_TRUE(line({"inspector", "set", "Label.size", "50"}));
  ASSERT_TRUE(line({"inspector", "select", "Screen/Mirror"}));
  frame();
  EXPECT_EQ(query("inspector.problems"), "none");

  // A missing object's stays while nothing is there.
  EXPECT_FALSE(line({"inspector", "select", "Screen/Later"}));
  frame();
  EXPECT_EQ(query("inspector.problems"), "Screen/Later: no object at \"Screen/Later\"");
}

TEST_F(InspectorTest, TheTreeSearchKeepsTheMatchesAndTheWayDownToThem) {
  ASSERT_TRUE(line({"inspector", "open"}));
  struct Row {
    const char* search;
    const char* matches;
    std::vector<const char*> shown;  // with the objects above the matches
    std::vector<const char*> hidden;
  };
  const Row rows[] = {
      {"cap",
       "1",
       {"Screen", "Screen/Toolbar", "Screen/Toolbar/Caption"},
       {"Screen/Toolbar/Share", "Screen/Mirror"}},
      {"LABEL", "2", {"Screen/Toolbar/Caption", "Screen/Mirror"}, {"Screen/Dot"}},
      {"bound", "3", {"Screen/Mirror", "Screen/Dot", "Screen/Bar"}, {"Screen/Toolbar"}},
      {"nothing like it", "0", {}, {"Screen"}},
      {"", "7", {"Screen/Toolbar/Share", "Screen/Bar"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.search);
    ASSERT_TRUE(line({"inspector", "search", row.search}));
    frame();  // the tree drawn with it
    EXPECT_EQ(query("inspector.search.matches"), row.matches);
    for (const char* path : row.shown)
      EXPECT_TRUE(inspector().search_shows(*runtime().world().find(path))) << path;
    for (const char* path : row.hidden)
      EXPECT_FALSE(inspector().search_shows(*runtime().world().find(path))) << path;
  }
}

TEST_F(InspectorTest, TheNetworkSwitchesActAsTheAdsLinesDo) {
  ASSERT_TRUE(line({"inspector", "ads", "fill", "off"}));
  EXPECT_FALSE(network->settings().fill);
  ASSERT_TRUE(line({"inspector", "ads", "latency", "2"}));
  EXPECT_EQ(network->settings().latency_seconds, 2.0);
  EXPECT_EQ(kind_of(line({"inspector", "ads", "fill", "maybe"})), Problem::Kind::invalid);
  EXPECT_EQ(kind_of(line({"inspector", "ads", "close"})), Problem::Kind::failed)
      << "nothing is on screen to close";
}

TEST_F(InspectorTest, APausedAppSaysSoOnThePhoneAndTheTextSizeScales) {
  ASSERT_TRUE(line({"inspector", "open"}));
  frame();
  const std::string file = (scratch.path() / "paused.png").string();
  const auto sign_at_top = [&] {
    EXPECT_TRUE(line({"window-snapshot", file}));
    const auto shown = read_png_file(file);
    // The window shows the phone scaled in its area; the pill's left end, past any letter.
    const SDL_Rect phone = window->host().window().phone_area();
    const float scale = static_cast<float>(phone.w) / 1080.0f;
    const int x = phone.x + static_cast<int>(260.0f * scale);
    const int y = phone.y + static_cast<int>(69.0f * scale);
    return shown && test::pixel(*shown, x, y) == test::Rgb{0xf5, 0x9e, 0x0b};
  };
  EXPECT_FALSE(sign_at_top());
  ASSERT_TRUE(line({"inspector", "pause"}));
  frame();
  EXPECT_TRUE(sign_at_top()) << "held frames are said on the phone";
  ASSERT_TRUE(line({"inspector", "resume"}));
  frame();
  EXPECT_FALSE(sign_at_top());

  EXPECT_EQ(query("inspector.text_size"), "17");
  ASSERT_TRUE(line({"inspector", "text-size", "24"}));
  frame();
  EXPECT_EQ(query("inspector.text_size"), "24");
  EXPECT_EQ(kind_of(line({"inspector", "text-size", "99"})), Problem::Kind::invalid);
}

TEST_F(InspectorTest, ControlClickOnThePhoneSelectsTheObjectUnderThePointer) {
  ASSERT_TRUE(line({"inspector", "open"}));
  frame();
  const SDL_Point at = window->host().window().window_point({800, 100});
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = at.x;
  press.button.y = at.y;
  SDL_SetModState(KMOD_LCTRL);
  SDL_PushEvent(&press);
  frame();
  SDL_SetModState(KMOD_NONE);
  EXPECT_EQ(query("inspector.selected"), "Screen/Toolbar/Caption");
  EXPECT_TRUE(share->sheets().empty()) << "the pick is not a tap";
}

TEST(InspectorLogTest, AnErrorLineNamesTheObjectItIsAbout) {
  struct Row {
    const char* line;
    std::optional<std::string> path;
  };
  const Row rows[] = {
      {"Error: c5 on Main/Songs/Song5/Timer: 'timerText' is not set", "Songs/Song5/Timer"},
      {"Error: Admanager on S/App/Ads: 'bannerview' is not set", "App/Ads"},
      {"video show", std::nullopt},
      {"Error: something odd", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(path_named_by(row.line), row.path);
  }
  LogTail tail;
  for (std::size_t i = 0; i < LogTail::capacity + 3; ++i)
    tail.add(static_cast<std::int64_t>(i), "line");
  tail.add(7, "Error: x on S/A: 'y' is not set");
  EXPECT_EQ(tail.lines().size(), LogTail::capacity) << "a bounded tail";
  EXPECT_EQ(tail.errors(), 1u);
  EXPECT_EQ(tail.lines().back().frame, 7);
}

}  // namespace
}  // namespace bv
