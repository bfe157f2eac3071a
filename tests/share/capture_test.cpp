// What a share sends: the scene as drawn at the end of the press frame, captured offscreen and
// decoded back from the sheet's PNG; and the sheets saved to the outbox.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "engine/ui_components.h"
#include "render/offscreen_capture.h"
#include "share/register_share.h"
#include "share/sharing.h"
#include "sim/sim_share_service.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

std::vector<std::uint8_t> decode_rgba(const std::vector<std::uint8_t>& png, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

// Turns its panel red in every frame once armed: the capture must see this frame's drawing.
class Recolour final : public Component {
 public:
  static constexpr std::string_view type_name = "Recolour";
  template <class B>
  static void declare(B&) {}
  bool armed = false;
  void every_frame() override {
    if (armed) find_component<Panel>()->color = Color{0xff, 0x00, 0x00, 0xff};
  }
};

class ShareCaptureTest : public ::testing::Test {
 protected:
  ShareCaptureTest() {
    RendererOptions options;
    options.screen = ScreenSize{40, 80};
    capture = std::make_unique<OffscreenCapture>(t.world(), t.runtime().clock(), options);
    t.runtime().set_share_service(service);
    t.runtime().set_screen_capture(*capture);
    register_share(t.registry());
  }

  test::TempDir outbox;
  SimShareService service{outbox.path()};
  test::TestRuntime t;
  std::unique_ptr<OffscreenCapture> capture;
};

TEST_F(ShareCaptureTest, ImageIsThePressFrameAsDrawnAtItsEnd) {
  SceneObject& screen = t.object("Screen");
  screen.set_rect_layout({40.0f, 80.0f});
  t.add<Panel>(screen).color = Color{0x00, 0x00, 0xff, 0xff};
  Recolour& recolour = t.add<Recolour>(screen);
  sharing& share = t.add<sharing>(t.object("Share"));
  t.frame(0.02f);

  recolour.armed = true;
  share.ShareSocialMedia();
  t.frame(0.02f);
  ASSERT_EQ(service.sheets().size(), 1u);
  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> pixels = decode_rgba(service.sheets()[0].png.get(), width, height);
  ASSERT_EQ(width, 40);
  ASSERT_EQ(height, 80);
  const std::size_t middle = (static_cast<std::size_t>(40) * 40 + 20) * 4;
  EXPECT_EQ(pixels[middle + 0], 0xff);  // red: drawn in the press frame, not the one before
  EXPECT_EQ(pixels[middle + 2], 0x00);
  EXPECT_TRUE(service.sheet_on_screen());  // the open sheet is not in its own image
}

TEST_F(ShareCaptureTest, EverySheetIsSavedToTheOutboxAsPngAndJson) {
  sharing& share = t.add<sharing>(t.object("Share"));
  share.ShareSocialMedia();
  t.frame(0.02f);
  share.ShareSocialMedia();
  t.frame(0.02f);
  service.finish_saving();
  for (const char* name : {"sheet-0001.png", "sheet-0001.json", "sheet-0002.png", "sheet-0002.json"}) {
    EXPECT_TRUE(std::filesystem::exists(outbox.path() / name)) << name;
  }
  std::ifstream json(outbox.path() / "sheet-0002.json");
  const std::string text((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Get your Beatvolt App!!!"), std::string::npos);
  EXPECT_NE(text.find("\"width\": 40"), std::string::npos);
}

}  // namespace
}  // namespace bv
