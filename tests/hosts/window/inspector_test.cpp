// The inspector in the window host on SDL's dummy drivers: it widens the window without moving
// the phone screen, the phone screen keeps its taps, a paused window runs exactly the frames it
// is stepped, edits go through the scene reader's checks, the network's switches act as the
// `ads` lines do, and the log panel finds the object an error names. Frames are the window's
// own (WindowExtension::frame), which the time control governs.
#include "hosts/window/inspector.h"

#include <gtest/gtest.h>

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
            "components": [ { "type": "Label", "text": "Hello", "size": 40 } ] } ] } ] }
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
      {"Label.size", "large", Problem::Kind::failed, "expected a number"},
      {"Label.color", "#ff0000", std::nullopt, "#ff0000"},
      {"Label.nothing", "1", Problem::Kind::failed, "Label has no field 'nothing'"},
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
