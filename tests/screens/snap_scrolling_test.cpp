// The song carousel: the panel row laid out before the first frame, and the panel nearest the
// content's anchored x chosen every fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/class_info.h"
#include "screens/snap_scrolling.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

struct CarouselSetup {
  std::int32_t pan_count = 4;
  Vec3 template_position{};
  float template_width = 300.0f;
  std::int32_t pan_offset = 20;
  bool template_set = true;
  bool template_has_rect = true;
  bool content_has_rect = true;
};

// A panel template beside the content object that carries the carousel; the first frame (set-up
// and fixed steps) has run.
struct Carousel {
  explicit Carousel(const CarouselSetup& setup)
      : panel(t.object("Panel")), content(t.object("Content")) {
    if (setup.template_has_rect) panel.set_rect_layout({setup.template_width, 400.0f});
    panel.transform().local_position = setup.template_position;
    if (setup.content_has_rect) content.set_rect_layout({1080.0f, 600.0f});
    carousel = &t.add<SnapScrolling>(content);
    carousel->panCount = setup.pan_count;
    carousel->panOffset = setup.pan_offset;
    if (setup.template_set) carousel->panPrefab = ref_to(panel);
    t.frame(0.02f);
  }

  std::string field(std::string_view name) const {
    for (const FieldInfo& info : carousel->class_info().fields) {
      if (info.name == name) return info.text(*carousel);
    }
    return "no field " + std::string(name);
  }
  // Sets the content's scroll position and runs a frame that holds two fixed steps.
  std::string select_at(float anchored_x) {
    content.rect_layout()->set_anchored_position({anchored_x, 0.0f});
    t.frame(0.05f);
    return field("selectedPanID");
  }
  std::vector<Vec3> panel_positions() const {
    std::vector<Vec3> positions;
    for (const auto& child : content.children())
      positions.push_back(child->transform().local_position);
    return positions;
  }

  test::TestRuntime t;
  SceneObject& panel;
  SceneObject& content;
  SnapScrolling* carousel = nullptr;
};

std::string points_text(const std::vector<Vec2>& points) {
  std::string text = "[";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) text += ", ";
    text += "(" + query_text(points[i].x) + ", " + query_text(points[i].y) + ")";
  }
  return text + "]";
}

TEST(SnapScrollingTest, SetUpClonesTheTemplateIntoARowUnderItsOwnObject) {
  struct Row {
    std::string_view name;
    CarouselSetup setup;
    std::vector<Vec3> positions;
    std::vector<Vec2> recorded;
    std::string selected_far_left;  // at anchored x -12345
  };
  const std::vector<Row> rows = {
      {"no panel: nothing to select", {.pan_count = 0}, {}, {}, "0"},
      {"one panel stays where cloning put it",
       {.pan_count = 1, .template_position = {50, 10, 5}},
       {{50, 10, 5}},
       {{0, 0}},
       "0"},
      {"template at the origin, 300 wide, gap 20",
       {.pan_count = 4},
       {{0, 0, 0}, {320, 0, 0}, {640, 0, 0}, {960, 0, 0}},
       {{0, 0}, {-320, -0.0f}, {-640, -0.0f}, {-960, -0.0f}},  // negated, y too
       "3"},
      {"template at (50, 10, 5): z flattened from panel 1 on, entry 0 stays (0, 0)",
       {.pan_count = 3, .template_position = {50, 10, 5}, .template_width = 100, .pan_offset = 25},
       {{50, 10, 5}, {175, 10, 0}, {300, 10, 0}},
       {{0, 0}, {-175, -10}, {-300, -10}},
       "2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Carousel c(row.setup);
    EXPECT_EQ(c.panel_positions(), row.positions);
    EXPECT_EQ(c.field("pansPos"), points_text(row.recorded));
    std::string clones = "[";
    for (const auto& child : c.content.children()) {
      EXPECT_EQ(child->name(), "Panel(Clone)");
      clones += (clones.size() > 1 ? ", " : "") + child->path();
    }
    EXPECT_EQ(c.field("instPans"), clones + "]");
    EXPECT_EQ(c.panel.transform().local_position, row.setup.template_position);  // untouched
    EXPECT_EQ(c.select_at(-12345.0f), row.selected_far_left);
    EXPECT_TRUE(c.t.log.empty());
  }
}

TEST(SnapScrollingTest, EveryFixedStepSelectsTheNearestPanelWhateverScrollingSays) {
  struct Row {
    float anchored_x;
    std::string selected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Recorded x of the panels: 0, -320, -640, -960. Rows run in order on one carousel.
  const std::vector<Row> rows = {
      {-320.0f, "1"}, {-800.0f, "2"},  // halfway between panels 2 and 3: the lower index
      {-480.0f, "1"}, {-5000.0f, "3"}, {nan, "3"},  // a NaN selects nothing
      {1000.0f, "0"}, {-160.5f, "1"},  {infinity, "1"}, {-160.0f, "0"},
  };
  for (bool scrolling : {false, true}) {
    SCOPED_TRACE(scrolling ? "Scrolling(true) before each step" : "never scrolling");
    Carousel c({});
    for (const Row& row : rows) {
      SCOPED_TRACE(row.anchored_x);
      if (scrolling) c.carousel->Scrolling(true);
      EXPECT_EQ(c.select_at(row.anchored_x), row.selected);
    }
    EXPECT_EQ(c.field("isScrolling"), scrolling ? "true" : "false");
    EXPECT_EQ(c.panel_positions(),
              (std::vector<Vec3>{{0, 0, 0}, {320, 0, 0}, {640, 0, 0}, {960, 0, 0}}));  // none moved
  }
}

// What the set-up makes of a scene the editor would not let through: a log line, and no crash.
TEST(SnapScrollingTest, SceneMistakesAreLoggedAndPassedOver) {
  struct Row {
    std::string_view name;
    CarouselSetup setup;
    std::vector<std::string> log;
    std::size_t clones;
  };
  const std::vector<Row> rows = {
      {"no template",
       {.pan_count = 2, .template_set = false},
       {"Error: SnapScrolling on Content: 'panPrefab' is not set"},
       0},
      {"a template without a rectangle layout",
       {.pan_count = 3, .template_has_rect = false},
       {"SnapScrolling on Content: 'panPrefab' has no rectangle layout"},
       2},  // stops at panel 1
      {"content without a rectangle layout",
       {.pan_count = 3, .content_has_rect = false},
       {"SnapScrolling on Content: its own object has no rectangle layout"},
       3},
      {"a negative panel count",
       {.pan_count = -2},
       {"SnapScrolling on Content: no panels for panCount -2"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Carousel c(row.setup);
    c.t.frames(3, 0.05f);  // the fixed steps go on quietly
    EXPECT_EQ(c.t.log, row.log);
    EXPECT_EQ(c.content.children().size(), row.clones);
    EXPECT_EQ(c.field("selectedPanID"), "0");
  }
}

}  // namespace
}  // namespace bv
