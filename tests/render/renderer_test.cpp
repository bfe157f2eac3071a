// The renderer, offscreen on a fixture scene built in code: where panels land, alpha blending,
// labels, scroll view clipping, pressed feedback, and text drawn from the cache.
#include "render/renderer.h"

#include <gtest/gtest.h>

#include "render/offscreen_target.h"
#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

using test::pixel;
using test::rgb;
using test::Rgb;

// The fixture draws a test world into a 400x700 offscreen target and reads the pixels back, so
// most tests compare colours at chosen points. Its root object is a full-screen panel and the
// tests hang their objects below it, so a point they leave uncovered shows the background colour.
// Time is passed to each draw, which lets the press feedback be stepped without waiting. Text
// caching is judged by the renderer's rasterisation count instead of by pixels.
constexpr ScreenSize screen{400, 700};
constexpr Color background{0x10, 0x10, 0x20, 0xff};
constexpr Color red{0xe0, 0x20, 0x20, 0xff};
// The one translucent colour here: alpha 0x80 is 128 of 255, slightly more than half.
constexpr Color veil{0xff, 0xff, 0xff, 0x80};
constexpr Color blue{0x20, 0x40, 0xd0, 0xff};
constexpr Color green{0x20, 0xc0, 0x40, 0xff};
constexpr Color yellow{0xf0, 0xd0, 0x20, 0xff};
constexpr Color grey{0x30, 0x30, 0x30, 0xff};

// Source over destination, as the blend is defined.
Rgb blended(Color source, Color destination) {
  // Adding 127 before dividing rounds to the nearest value. For the red channel of veil over red:
  // (255 * 128 + 224 * 127 + 127) / 255 = 240.
  const auto mix = [&](int s, int d) { return (s * source.a + d * (255 - source.a) + 127) / 255; };
  return {mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b)};
}

class RendererTest : public ::testing::Test {
 protected:
  static RendererOptions at_screen() {
    RendererOptions options;
    options.screen = screen;
    return options;
  }

  // Members are built in declaration order, so the target must stay declared before the renderer
  // that is given its SDL renderer; on destruction the renderer goes first.
  RendererTest() : target(screen), renderer(target.renderer(), at_screen()) {
    SceneObject& screen_object = test::rect_object(t, "Screen", nullptr, {0, 0, 400, 700});
    test::add_panel(t, screen_object, background);
  }

  Image draw(double now_seconds = 0.0) {
    renderer.draw(t.world(), now_seconds);
    return target.read();
  }

  // The Screen panel made in the constructor. Tests using this fixture add their objects below it,
  // so it stays the first root.
  SceneObject& root() { return *t.world().roots().front(); }

  test::TestRuntime t;
  OffscreenTarget target;
  Renderer renderer;
};

TEST_F(RendererTest, PanelsFillTheirRectanglesAtTheSumOfTheirAncestorsPositions) {
  test::add_panel(t, test::rect_object(t, "Red", &root(), {20, 20, 100, 60}), red);
  // Added after the red panel and so drawn over it; they share x 70 to 119.
  test::add_panel(t, test::rect_object(t, "Veil", &root(), {70, 20, 100, 60}), veil);
  // A group without a rectangle: it fills nothing, its children are placed from its position.
  SceneObject& group = t.object("Group", &root());
  // Positions add up: the outer panel starts at {200, 20} and the inner one at {230, 60}, which
  // puts the inner one's last pixel at {279, 109}.
  group.transform().local_position = {200, 20, 0};
  SceneObject& outer = test::rect_object(t, "Outer", &group, {0, 0, 150, 150});
  test::add_panel(t, outer, blue);
  test::add_panel(t, test::rect_object(t, "Inner", &outer, {30, 40, 50, 50}), green);
  test::add_panel(t, test::rect_object(t, "Hidden", &root(), {20, 100, 50, 50}, false), yellow);

  const Image image = draw();
  ASSERT_EQ(image.width(), screen.width);
  ASSERT_EQ(image.height(), screen.height);
  struct Row {
    const char* what;
    int x, y;
    Rgb expected;
  };
  // The far edges are exclusive: the red panel covers y 20 to 79, so row 79 is still inside and
  // row 80 is background. Its last pixel also lies under the veil, hence the blended colour.
  const Row rows[] = {
      {"red panel", 30, 30, rgb(red)},
      {"red panel's last pixel", 119, 79, blended(veil, red)},
      {"just outside the red panel", 30, 80, rgb(background)},
      {"half-transparent veil over red", 100, 50, blended(veil, red)},
      {"half-transparent veil over the background", 150, 50, blended(veil, background)},
      {"outer panel, placed by its rect-less group", 205, 25, rgb(blue)},
      {"inner panel, offset inside the outer one", 230, 60, rgb(green)},
      {"inner panel's far corner", 279, 109, rgb(green)},
      {"outer panel beside the inner one", 281, 111, rgb(blue)},
      {"inactive panel: not drawn", 40, 120, rgb(background)},
  };
  for (const Row& row : rows) {
    // A small tolerance, since the blending that drew the pixel may round differently from
    // blended().
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(test::close_to(pixel(image, row.x, row.y), row.expected))
        << pixel(image, row.x, row.y) << " expected " << row.expected;
  }
}

TEST_F(RendererTest, LabelTextStaysInsideItsRectangleInItsAlignment) {
  const ScreenRect box{20, 250, 360, 80};
  SceneObject& caption = test::rect_object(t, "Caption", &root(), box);
  Label& label = test::add_label(t, caption, "Beatvolt", 40.0f);

  struct Row {
    const char* align;
    float ink_centre_from, ink_centre_to;  // where the ink's middle falls, in x
  };
  // The box runs from 20 to 380 with its middle at 200. The centre band allows 30 to either side,
  // and the left and right bands mirror each other around it.
  for (const Row row : {Row{"left", 20, 140}, Row{"center", 170, 230}, Row{"right", 260, 380}}) {
    SCOPED_TRACE(row.align);
    label.align = row.align;
    // The caption is the only thing on the plain background, so whatever differs from that colour
    // is text.
    const PixelRect ink = test::ink_bounds(draw(), rgb(background));
    ASSERT_FALSE(ink.empty()) << "no text drawn";
    EXPECT_GE(ink.x, 20);
    EXPECT_LE(ink.x + ink.width, 380);
    EXPECT_GE(ink.y, 250);
    EXPECT_LE(ink.y + ink.height, 330);
    // Centred vertically: as much room above the ink as below, within the face's own margins.
    EXPECT_NEAR((ink.y + ink.y + ink.height) / 2.0, 290.0, 8.0);
    const float centre = static_cast<float>(ink.x) + static_cast<float>(ink.width) / 2.0f;
    EXPECT_GE(centre, row.ink_centre_from);
    EXPECT_LE(centre, row.ink_centre_to);
  }
}

TEST_F(RendererTest, ScrollViewClipsItsContentToItsRectangle) {
  SceneObject& scroller = test::rect_object(t, "Scroller", &root(), {20, 400, 200, 120});
  test::add_panel(t, scroller, grey);
  SceneObject& content = test::rect_object(t, "Content", &scroller, {0, 0, 400, 120});
  // Only the object referred to here is clipped, together with what hangs below it; being a child
  // of the scroller is not enough.
  t.add<ScrollView>(scroller).content = ref_to(content);
  // Lands at x 20 + 150 = 170 and would reach 320, but the view ends at 220: column 219 is the
  // last one showing it.
  test::add_panel(t, test::rect_object(t, "Wide", &content, {150, 20, 150, 80}), yellow);
  // Not the content: a sibling of it is drawn whole.
  test::add_panel(t, test::rect_object(t, "Badge", &scroller, {190, 100, 60, 10}), green);

  const Image image = draw();
  EXPECT_EQ(pixel(image, 175, 450), rgb(yellow));
  EXPECT_EQ(pixel(image, 219, 450), rgb(yellow));
  EXPECT_EQ(pixel(image, 220, 450), rgb(background)) << "content drawn past the view's edge";
  EXPECT_EQ(pixel(image, 300, 450), rgb(background));
  // The badge spans x 210 to 269, so 240 is past the view's edge and still drawn.
  EXPECT_EQ(pixel(image, 240, 505), rgb(green));
}

TEST_F(RendererTest, AHeldButtonStaysLitAndFadesBackWithinTheFeedbackTimeOnceReleased) {
  SceneObject& pad = test::rect_object(t, "Pad", &root(), {50, 50, 200, 100});
  test::add_panel(t, pad, blue);
  const Button& button = t.add<Button>(pad);
  // The number identifies this hold; release() has to name the same one.
  renderer.hold(button, 3);

  const Rgb held = pixel(draw(2.0), 100, 100);
  EXPECT_EQ(pixel(draw(5.0), 100, 100), held) << "held: lit however long";
  // The fade runs from the time given here, so the next two draws fall at its middle and its end.
  renderer.release(3, 5.0);
  const Rgb fading = pixel(draw(5.0 + press_feedback_seconds / 2.0), 100, 100);
  const Rgb released = pixel(draw(5.0 + press_feedback_seconds), 100, 100);
  EXPECT_GT(held.r, fading.r) << "lit means lighter";
  EXPECT_GT(fading.r, released.r);
  EXPECT_EQ(released, rgb(blue));
  // A light that has faded out is dropped, not kept at zero strength.
  EXPECT_EQ(renderer.lit_count(), 0u);
  renderer.hold(button, 4);
  // The pad begins at {50, 50}, so this point is just outside it.
  EXPECT_EQ(pixel(draw(6.0), 30, 30), rgb(background)) << "the light spilled outside";
}

TEST_F(RendererTest, SeveralButtonsLightAtOnce) {
  SceneObject& left = test::rect_object(t, "Left", &root(), {0, 0, 100, 100});
  SceneObject& right = test::rect_object(t, "Right", &root(), {200, 0, 100, 100});
  test::add_panel(t, left, blue);
  test::add_panel(t, right, blue);
  renderer.hold(t.add<Button>(left), 1);
  // Needs no release: it carries its own start time, and the draw at that same instant catches it
  // before any fading.
  renderer.show_press(t.add<Button>(right), 1.0);
  const Image image = draw(1.0);
  EXPECT_NE(pixel(image, 50, 50), rgb(blue));
  EXPECT_NE(pixel(image, 250, 50), rgb(blue));
}

TEST_F(RendererTest, SteadyFrameRasterisesNoText) {
  Label& title = test::add_label(t, test::rect_object(t, "Title", &root(), {0, 0, 400, 60}),
                                 "Song list", 36.0f);
  test::add_label(t, test::rect_object(t, "Timer", &root(), {0, 100, 400, 60}), "14:59", 36.0f);
  // The same text at the same size and colour is one image, however many labels show it.
  test::add_label(t, test::rect_object(t, "Again", &root(), {0, 200, 400, 60}), "14:59", 36.0f);

  draw();
  // Three labels but two distinct texts.
  EXPECT_EQ(renderer.rasterisations(), 2u);
  draw();
  EXPECT_EQ(renderer.rasterisations(), 2u) << "a steady frame rasterised text";

  title.set_text("Pads");
  draw();
  // Only the new title costs a rasterisation; the timer text comes from the cache.
  EXPECT_EQ(renderer.rasterisations(), 3u);
  // No label showed this text in the previous frame, so its image has to outlast a frame without
  // use.
  title.set_text("Song list");
  draw();
  EXPECT_EQ(renderer.rasterisations(), 3u) << "a text seen before was rasterised again";
}

TEST_F(RendererTest, DestroyedObjectIsNotDrawnBeforeItIsFreed) {
  SceneObject& doomed = test::rect_object(t, "Doomed", &root(), {20, 20, 100, 100});
  test::add_panel(t, doomed, red);
  // Nothing runs between this call and the draw, so the drawing itself has to skip the object.
  t.world().destroy(doomed);
  EXPECT_EQ(pixel(draw(), 50, 50), rgb(background));
}

// Without the fixture's opaque full-screen panel: the background must still be laid, and laid
// anew every frame.
TEST(RendererBackgroundTest, BackgroundShowsWhereTheSceneDrawsNothingEveryFrame) {
  test::TestRuntime t;
  OffscreenTarget target(screen);
  RendererOptions options;
  options.screen = screen;
  options.background = background;
  Renderer renderer(target.renderer(), options);
  SceneObject& spot = test::rect_object(t, "Spot", nullptr, {0, 0, 50, 50});
  test::add_panel(t, spot, red);
  // Starts inactive, so the first frame shows the spot and the bare background.
  SceneObject& glass = test::rect_object(t, "Glass", nullptr, {0, 0, 400, 700}, false);
  test::add_panel(t, glass, veil);

  renderer.draw(t.world(), 0.0);
  EXPECT_EQ(pixel(target.read(), 10, 10), rgb(red));
  EXPECT_EQ(pixel(target.read(), 100, 100), rgb(background));

  spot.set_active(false);
  glass.set_active(true);  // translucent and full-screen: it blends over the background
  renderer.draw(t.world(), 0.0);
  // The red channel tells the cases apart: veil over the background gives about 136, over the red
  // left from the first frame it would give 240.
  EXPECT_TRUE(test::close_to(pixel(target.read(), 10, 10), blended(veil, background)))
      << "the last frame's pixels showed through";
}

}  // namespace
}  // namespace bv
