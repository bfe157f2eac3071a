// The ad network's drawings and their tap regions, through a recording painter and once through
// SDL; and the layer that plays them from what the network shows.
#include "render/ad_overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ad_overlay_layer.h"
#include "render/offscreen_target.h"
#include "render/renderer.h"
#include "render/sdl_overlay_painter.h"
#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

// The drawing functions run against a painter that keeps rectangles and strings instead of pixels,
// and the tap regions they return are then asked by point or by action. One test sends the same
// video drawing through SDL and reads real pixels. The layer tests work through two callbacks: one
// hands the layer the fixture's view, the other appends each action it reports to a vector. A test
// therefore sets the view, draws with a frame time of its choice and looks at what was appended.
class RecordingPainter final : public OverlayPainter {
 public:
  explicit RecordingPainter(ScreenSize size = {}) : m_size(size) {}
  ScreenSize screen() const override { return m_size; }
  void fill_rect(const ScreenRect& rect, Color) override { fills.push_back(rect); }
  void draw_text(std::string_view text, float, Color, const ScreenRect&, TextAlign) override {
    texts.emplace_back(text);
  }
  void draw_image(const std::shared_ptr<const Image>&, const ScreenRect&) override {}

  // Compares whole strings, so a search for "5 s" is not satisfied by a drawn "15 s".
  bool wrote(std::string_view text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::vector<ScreenRect> fills;
  std::vector<std::string> texts;

 private:
  ScreenSize m_size;
};

// Everything but the elapsed time keeps its default value.
RewardedVideoPlayback playback_at(double elapsed_seconds) {
  RewardedVideoPlayback playback;
  playback.elapsed_seconds = elapsed_seconds;
  return playback;
}

Vec2 centre(const ScreenRect& rect) {
  return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// The centre of the first region with that action.
Vec2 centre_of(const TapRegions& regions, OverlayAction action) {
  for (const TapRegion& region : regions.all()) {
    if (region.action == action) return centre(region.rect);
  }
  // ASSERT needs a function returning void, so this records the failure and carries on; the caller
  // then works with the point {0, 0}.
  ADD_FAILURE() << "no region with that action";
  return {};
}

bool has_action(const TapRegions& regions, OverlayAction action) {
  for (const TapRegion& region : regions.all()) {
    if (region.action == action) return true;
  }
  return false;
}

TEST(AdOverlaysTest, BannerSitsAtTheBottomScaledToTheScreenWidth) {
  struct Row {
    ScreenSize screen;
    ScreenRect expected;
  };
  // Both screens have the same shape, so the second row is the first times 720/1080: 960x150 with
  // a margin of 60 becomes 640x100 with a margin of 40. In both the banner ends on the bottom
  // edge, 1770 + 150 = 1920 and 1180 + 100 = 1280.
  for (const Row& row :
       {Row{{1080, 1920}, {60, 1770, 960, 150}}, Row{{720, 1280}, {40, 1180, 640, 100}}}) {
    SCOPED_TRACE(row.screen.width);
    RecordingPainter painter(row.screen);
    const TapRegions regions = draw_banner(painter, {});
    // Fatal on a mismatch, because the lines below index the first region.
    ASSERT_EQ(regions.all().size(), 1u);
    const ScreenRect& rect = regions.all()[0].rect;
    EXPECT_FLOAT_EQ(rect.x, row.expected.x);
    EXPECT_FLOAT_EQ(rect.y, row.expected.y);
    EXPECT_FLOAT_EQ(rect.width, row.expected.width);
    EXPECT_FLOAT_EQ(rect.height, row.expected.height);
    EXPECT_EQ(regions.all()[0].action, OverlayAction::block);
    EXPECT_EQ(regions.action_at({10, 10}), std::nullopt) << "the banner took a tap above it";
  }
}

TEST(AdOverlaysTest, FullScreenAdClosesOrLeavesTheAppAndBlocksTheRest) {
  RecordingPainter painter;
  const TapRegions regions = draw_fullscreen_ad(painter, {.title = "Drum kit sale"});
  EXPECT_TRUE(painter.wrote("Drum kit sale"));
  EXPECT_TRUE(painter.wrote("Close"));
  EXPECT_TRUE(painter.wrote("Visit site"));
  // The point comes from the region's own rectangle, so getting the same action back shows that
  // the blocking area does not win over the button.
  EXPECT_EQ(regions.action_at(centre_of(regions, OverlayAction::close)), OverlayAction::close);
  EXPECT_EQ(regions.action_at(centre_of(regions, OverlayAction::leave_app)),
            OverlayAction::leave_app);
  // The last pixel of the 1080x1920 screen is {1079, 1919}. A tap there must answer block rather
  // than nullopt, or it would count as not taken by the ad.
  for (const Vec2 corner : {Vec2{0, 0}, Vec2{1079, 1919}, Vec2{0, 1919}}) {
    EXPECT_EQ(regions.action_at(corner), OverlayAction::block);
  }
}

TEST(AdOverlaysTest, RewardedVideoOffersCloseOnlyOnceItHasPlayed) {
  struct Row {
    double elapsed;
    const char* shown;
    bool closable;
  };
  // The seconds left are rounded up: 2.5 played leaves 2.5 and shows "3 s", 4.99 leaves 0.01 and
  // still shows "1 s". At exactly 5.0 the countdown gives way to the reward text.
  const Row rows[] = {{0.0, "5 s", false},
                      {2.5, "3 s", false},
                      {4.99, "1 s", false},
                      {5.0, "Reward earned", true},
                      {9.0, "Reward earned", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.elapsed);
    RecordingPainter painter;
    const TapRegions regions = draw_rewarded_video(painter, playback_at(row.elapsed));
    EXPECT_TRUE(painter.wrote(row.shown));
    EXPECT_EQ(has_action(regions, OverlayAction::close), row.closable);
    EXPECT_FALSE(has_action(regions, OverlayAction::leave_app));
    // Holds in every row: taps beside the controls are swallowed before and after the end.
    EXPECT_EQ(regions.action_at({540, 1900}), OverlayAction::block);
  }
}

TEST(AdOverlaysTest, SdlPainterDrawsTheProgressBarAndImages) {
  OffscreenTarget target(ScreenSize{});
  Renderer renderer(target.renderer());
  SdlOverlayPainter painter(renderer);
  draw_rewarded_video(painter, playback_at(2.5));
  auto image = std::make_shared<Image>(2, 1);
  // Two opaque RGBA pixels, red on the left and blue on the right.
  image->pixels() = {0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff};
  painter.draw_image(image, {0, 0, 200, 100});
  const Image drawn = target.read();

  // The bar runs from 96 to 984 at y 960..984: half full at half time.
  const test::Rgb done = test::pixel(drawn, 300, 970);
  // The bar is 888 wide, so half of it ends at 96 + 444 = 540; 300 lies in the filled part and 800
  // in the rest.
  const test::Rgb to_go = test::pixel(drawn, 800, 970);
  EXPECT_EQ(done, (test::Rgb{0x4c, 0xd9, 0x64}));
  EXPECT_EQ(to_go, (test::Rgb{0x3a, 0x3a, 0x48}));
  EXPECT_EQ(test::pixel(drawn, 540, 1500), (test::Rgb{0, 0, 0}));
  // Bounds instead of exact colours, since stretching two pixels to a width of 200 may mix them;
  // the samples sit near the outer ends, where each colour is purest.
  EXPECT_GT(test::pixel(drawn, 10, 50).r, 0xc0);
  EXPECT_GT(test::pixel(drawn, 190, 50).b, 0xc0);
}

class AdOverlayLayerTest : public ::testing::Test {
 protected:
  // Both callbacks go through this to members declared after the layer, so they can be used only
  // once the whole fixture is built.
  AdOverlayLayer layer{[this] { return view; }, [this](AdUserAction a) { actions.push_back(a); }};
  RecordingPainter painter;
  AdScreenView view;
  std::vector<AdUserAction> actions;
};

TEST_F(AdOverlayLayerTest, RewardedVideoEarnsTheRewardOnceAfterFiveSecondsOfFrameTime) {
  view.showing = AdOnScreen::rewarded;
  // The first frame showing the video sets its start, so 14.9 is 4.9 seconds in and 15.0 completes
  // the five.
  layer.draw(painter, 10.0);
  layer.draw(painter, 14.9);
  EXPECT_TRUE(actions.empty());
  const TapRegions regions = layer.draw(painter, 15.0);
  // A further frame past the end must not report a second reward.
  layer.draw(painter, 16.0);
  EXPECT_EQ(actions, std::vector<AdUserAction>{AdUserAction::reward});
  EXPECT_EQ(regions.action_at(centre_of(regions, OverlayAction::close)), OverlayAction::close);
  layer.tapped(OverlayAction::close);
  EXPECT_EQ(actions, (std::vector<AdUserAction>{AdUserAction::reward, AdUserAction::close}));

  // Closed, then shown again: a new video from its beginning.
  view.showing = AdOnScreen::none;
  layer.draw(painter, 17.0);
  view.showing = AdOnScreen::rewarded;
  layer.draw(painter, 20.0);
  // Four seconds into the video begun at 20.0, so nothing new yet; counted from the old start at
  // 10.0 it would be long over.
  layer.draw(painter, 24.0);
  EXPECT_EQ(actions.size(), 2u);
  layer.draw(painter, 25.0);
  EXPECT_EQ(actions.size(), 3u);
}

TEST_F(AdOverlayLayerTest, FullScreenAdLiesOverTheBanner) {
  view.banner_visible = true;
  view.showing = AdOnScreen::fullscreen;
  const TapRegions regions = layer.draw(painter, 1.0);
  // Asks the code under test for the banner's place, so the taps below follow its layout.
  const ScreenRect banner = banner_rect(painter.screen(), {});
  EXPECT_EQ(regions.action_at(centre(banner)), OverlayAction::block);
  layer.tapped(OverlayAction::leave_app);
  EXPECT_EQ(actions, std::vector<AdUserAction>{AdUserAction::leave});

  view.showing = AdOnScreen::none;
  const TapRegions banner_only = layer.draw(painter, 2.0);
  EXPECT_EQ(banner_only.action_at(centre(banner)), OverlayAction::block);
  // Well above the banner, which starts at y 1770 on this screen: such a tap is left for the
  // scene.
  EXPECT_EQ(banner_only.action_at({540, 500}), std::nullopt);

  view.banner_visible = false;
  EXPECT_TRUE(layer.draw(painter, 3.0).empty());
}

}  // namespace
}  // namespace bv
