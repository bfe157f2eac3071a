// The headless screen capture: the scene as it is when asked, at the content's screen size.
#include "render/offscreen_capture.h"

#include <gtest/gtest.h>

#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

// Each test gives a world and a clock to an OffscreenCapture and checks single pixels of the
// images it returns. The drawing target appears with the first capture, or earlier through
// prepare(), and a captured image keeps its pixels when the scene changes later. The options set
// size, background and face; when the face cannot be opened, captures still return an image, and
// usable() carries the problem.
TEST(OffscreenCaptureTest, CapturesTheSceneAsItIsWhenAskedAtTheScreenSize) {
  test::TestRuntime t;
  SceneObject& screen = test::rect_object(t, "Screen", nullptr, {0, 0, 1080, 1920});
  Panel& panel = test::add_panel(t, screen, Color{0x20, 0x30, 0x40, 0xff});
  OffscreenCapture capture(t.world(), t.runtime().clock());
  t.runtime().set_screen_capture(capture);
  EXPECT_FALSE(capture.has_target()) << "the offscreen image is made before anything asks for it";

  // Asked through the runtime, so the target appearing afterwards also shows that the registered
  // capture is the one used.
  const auto first = t.runtime().screen_capture().capture();
  EXPECT_TRUE(capture.has_target());
  ASSERT_EQ(first->width(), 1080);
  ASSERT_EQ(first->height(), 1920);
  EXPECT_EQ(test::pixel(*first, 1079, 1919), (test::Rgb{0x20, 0x30, 0x40}));
  // Byte 3 is the first pixel's alpha, which the Rgb comparisons leave out.
  EXPECT_EQ(first->pixels()[3], 0xff) << "captured pixels are not opaque";

  panel.color = Color{0x90, 0x10, 0x10, 0xff};
  // The first image is still held here, so this capture has to write to other memory.
  EXPECT_EQ(test::pixel(*capture.capture(), 540, 960), (test::Rgb{0x90, 0x10, 0x10}));
  EXPECT_EQ(test::pixel(*first, 540, 960), (test::Rgb{0x20, 0x30, 0x40}))
      << "images are not copies";
}

TEST(OffscreenCaptureTest, PrepareMakesTheTargetBeforeAnyCapture) {
  test::TestRuntime t;
  SceneObject& screen = test::rect_object(t, "Screen", nullptr, {0, 0, 1080, 1920});
  test::add_panel(t, screen, Color{0x20, 0x30, 0x40, 0xff});
  OffscreenCapture capture(t.world(), t.runtime().clock());
  capture.prepare();
  EXPECT_TRUE(capture.has_target());
  EXPECT_EQ(test::pixel(*capture.capture(), 540, 960), (test::Rgb{0x20, 0x30, 0x40}));
}

TEST(OffscreenCaptureTest, UsesTheContentsScreenSize) {
  test::TestRuntime t;
  RendererOptions options;
  options.screen = {720, 1280};
  options.background = {1, 2, 3, 0xff};
  OffscreenCapture capture(t.world(), t.runtime().clock(), options);
  // The world is empty, so the background alone decides every pixel.
  const auto image = capture.capture();
  EXPECT_EQ(image->width(), 720);
  EXPECT_EQ(image->height(), 1280);
  EXPECT_EQ(test::pixel(*image, 0, 0), (test::Rgb{1, 2, 3}));
}

TEST(OffscreenCaptureTest, AFaceThatCannotBeOpenedGivesBlankCapturesAndSaysWhy) {
  test::TestRuntime t;
  SceneObject& screen = test::rect_object(t, "Screen", nullptr, {0, 0, 1080, 1920});
  test::add_panel(t, screen, Color{0x20, 0x30, 0x40, 0xff});
  RendererOptions options;
  options.font_file = "no-such-face.ttf";
  OffscreenCapture capture(t.world(), t.runtime().clock(), options);
  const auto image = capture.capture();
  EXPECT_EQ(image->width(), 1080);
  // The panel needs no text, yet it is missing too: the whole image is blank, not just its labels.
  EXPECT_EQ(test::pixel(*image, 540, 960), (test::Rgb{0, 0, 0}));
  // Fatal if usable, because problem() is read next.
  ASSERT_FALSE(capture.usable());
  EXPECT_NE(capture.usable().problem().what.find("no-such-face.ttf"), std::string::npos)
      << capture.usable().problem().what;
}

}  // namespace
}  // namespace bv
