// What a tap or a drag reaches, on the walk the renderer draws; and scrolling a view's content.
#include "input/hit_testing.h"

#include <gtest/gtest.h>

#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

constexpr Color grey{0x30, 0x30, 0x30, 0xff};

class HitTestingTest : public ::testing::Test {
 protected:
  // The root's panel fills the whole screen, so a tap that misses every button still lands on a
  // drawn surface.
  HitTestingTest() {
    root = &test::rect_object(t, "Screen", nullptr, {0, 0, 1080, 1920});
    test::add_panel(t, *root, grey);
  }

  // The rectangle is relative to the parent, and the panel gives the button something drawn to be
  // hit.
  Button& button(std::string name, SceneObject* parent, ScreenRect rect, bool active = true) {
    SceneObject& object = test::rect_object(t, std::move(name), parent, rect, active);
    test::add_panel(t, object, grey);
    return t.add<Button>(object);
  }
  // Gives "none" for a null result, whether the tap reached no surface or a surface that belongs
  // to no button.
  std::string pressed_at(Vec2 point) {
    const Button* found = topmost_button_at(t.world(), point);
    return found == nullptr ? "none" : found->object().name();
  }

  test::TestRuntime t;
  SceneObject* root = nullptr;
};

TEST_F(HitTestingTest, TheTopmostSurfaceUnderTheTapDecides) {
  button("Lower", root, {100, 100, 300, 200});
  // The two buttons overlap for x from 200 to 400 and y from 150 to 300, so (250, 200) lies in
  // both while (150, 120) lies only in Lower.
  button("Upper", root, {200, 150, 300, 200});  // later in tree order: drawn on top
  button("Off", root, {100, 600, 300, 200}, false);
  button("Under", root, {600, 100, 300, 200});
  test::add_label(t, test::rect_object(t, "Caption", root, {600, 100, 300, 200}),
                  "Over the button");
  Button& play = button("Play", root, {100, 1000, 300, 200});
  // Placed from Play's corner, the icon spans 120 to 180 across and 1020 to 1080 down, so the tap
  // at (130, 1030) meets it before the button's own panel.
  test::add_panel(t, test::rect_object(t, "Icon", &play.object(), {20, 20, 60, 60}), grey);
  button("Covered", root, {600, 1000, 300, 200});
  // A sibling of the button, not its child, so a tap on it has no button to pass to.
  test::add_panel(t, test::rect_object(t, "Sheet", root, {550, 950, 400, 300}), grey);
  // A group without a rectangle is not a surface; its button is placed from the group.
  SceneObject& group = t.object("Group", root);
  // The group's offset of 1400 puts its button at y 1400 to 1600, where the tap at 1450 finds it.
  group.transform().local_position = {0, 1400, 0};
  button("Grouped", &group, {100, 0, 300, 200});

  struct Row {
    const char* what;
    Vec2 point;
    const char* expected;
  };
  // Rectangles include their near edges and exclude their far ones: Lower ends at y 300, so 299.5
  // hits and 300 misses. The x of 199.5 also stays just left of Upper.
  const Row rows[] = {
      {"only the lower button there", {150, 120}, "Lower"},
      {"both: the later one is on top", {250, 200}, "Upper"},
      {"an inactive button is not there", {150, 650}, "none"},
      {"a label is see-through", {700, 150}, "Under"},
      {"a panel inside a button presses the button", {130, 1030}, "Play"},
      {"a panel drawn over a button covers it", {700, 1100}, "none"},
      {"the screen's own panel presses nothing", {50, 50}, "none"},
      {"a button inside a rect-less group", {150, 1450}, "Grouped"},
      {"the last pixel of a button", {199.5f, 299.5f}, "Lower"},
      {"just past a button's edge", {100, 300}, "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(pressed_at(row.point), row.expected);
  }
}

TEST_F(HitTestingTest, ButtonScrolledOutOfItsViewCannotBeTapped) {
  SceneObject& viewport = test::rect_object(t, "Viewport", root, {0, 200, 1080, 400});
  SceneObject& content = test::rect_object(t, "Content", &viewport, {0, 0, 3000, 400});
  // The content starts at the view's corner, so the buttons below it begin at y 250 on the screen.
  t.add<ScrollView>(viewport).content = ref_to(content);
  button("Visible", &content, {100, 50, 300, 300});
  button("PastTheEdge", &content, {1200, 50, 300, 300});
  // Spans x 900 to 1200 while the view ends at 1080, so only its first 180 units can be tapped.
  button("Straddling", &content, {900, 50, 300, 300});

  EXPECT_EQ(pressed_at({200, 300}), "Visible");
  EXPECT_EQ(pressed_at({1000, 300}), "Straddling");
  // Past the view's edge the straddling button is clipped away.
  EXPECT_EQ(pressed_at({1090, 300}), "none");
  EXPECT_EQ(scroll_view_at(t.world(), {200, 300}), viewport.find_component<ScrollView>());
  // The view covers y 200 to 600, so a point at 900 belongs to no scroll view and gives null.
  EXPECT_EQ(scroll_view_at(t.world(), {200, 900}), nullptr);
}

TEST_F(HitTestingTest, ScrollingMovesTheContentAlongItsAxisNoFurtherThanItsEdges) {
  // View and content are equally wide, so the scroll range must come from the children: they reach
  // 3000, less the view's 1000, which leaves 2000.
  SceneObject& viewport = test::rect_object(t, "Viewport", root, {40, 200, 1000, 400});
  SceneObject& content = test::rect_object(t, "Content", &viewport, {0, 0, 1000, 400});
  ScrollView& view = t.add<ScrollView>(viewport);
  view.content = ref_to(content);
  // The panels reach past the content's own rectangle: 3 panels of 1000, as a carousel lays out.
  for (int i = 0; i < 3; ++i) {
    test::rect_object(t, "Pan" + std::to_string(i), &content,
                      {static_cast<float>(i) * 1000.0f, 0, 1000, 400});
  }
  struct Row {
    const char* what;
    Vec2 delta;
    float moved;
    float content_x;
  };
  // The rows share one view and must run in this order, each starting where the last one stopped.
  // The third asks for 500 from -100 and moves only 100, since the content may not pass 0.
  const Row rows[] = {
      {"drag left", {-300, 50}, -300, -300},
      {"vertical part ignored, back right", {200, 999}, 200, -100},
      {"not past the start", {500, 0}, 100, 0},
      {"to the last panel and no further", {-5000, 0}, -2000, -2000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The return value is the distance really moved, not the one asked for.
    EXPECT_FLOAT_EQ(scroll_content(view, row.delta), row.moved);
    EXPECT_FLOAT_EQ(content.transform().local_position.x, row.content_x);
    EXPECT_FLOAT_EQ(content.transform().local_position.y, 0.0f);
  }
}

TEST_F(HitTestingTest, VerticalViewScrollsInYAndSmallContentStaysPut) {
  SceneObject& viewport = test::rect_object(t, "List", root, {0, 0, 1080, 1000});
  SceneObject& content = test::rect_object(t, "Rows", &viewport, {0, 0, 1080, 1600});
  ScrollView& view = t.add<ScrollView>(viewport);
  // A view scrolls in x unless this is cleared; then the x part of a drag is dropped instead.
  view.horizontal = false;
  view.content = ref_to(content);
  // The content is 600 taller than the view, so the full 250 fits within the range.
  EXPECT_FLOAT_EQ(scroll_content(view, {-40, -250}), -250);
  EXPECT_FLOAT_EQ(content.transform().local_position.y, -250);
  EXPECT_FLOAT_EQ(content.transform().local_position.x, 0);

  // Content of 600 in a view of 1000 has nowhere to go. The position is put back to 0 so the
  // earlier scroll doesn't affect the result.
  content.rect_layout()->set_size({1080, 600});
  content.transform().local_position.y = 0;
  EXPECT_FLOAT_EQ(scroll_content(view, {0, -250}), 0);

  // With no content set, scrolling reports 0 rather than failing.
  view.content.reset();
  EXPECT_FLOAT_EQ(scroll_content(view, {0, -250}), 0);
}

}  // namespace
}  // namespace bv
