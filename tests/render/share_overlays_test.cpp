// The share service's overlays (the share sheet, the rating prompt), their layers, the link
// toast and the line breaking they share: through a recording painter, and once through SDL.
#include "render/share_overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/offscreen_target.h"
#include "render/overlay_text.h"
#include "render/renderer.h"
#include "render/sdl_overlay_painter.h"
#include "render/share_overlay_layers.h"
#include "render/toast_overlay.h"
#include "tests/support/scene_fixture.h"

namespace bv {
namespace {

// Checks the share overlays by drawing them through a painter that records calls instead of
// rendering, then asking the returned tap regions what a given point would do. The layer tests go
// a step further: lambdas over local optionals decide what is shown, and tapped() is called
// directly to see which callback answers. Toasts get the time as an argument of draw(), so a test
// sets the clock itself. Line breaking is compared as plain data, and the last test draws into an
// offscreen target and reads pixels back.
class RecordingPainter final : public OverlayPainter {
 public:
  // The default size is the same value the tests pass to share_sheet_layout as {}, so a layout
  // computed in a test matches what was drawn here.
  ScreenSize screen() const override { return {}; }
  void fill_rect(const ScreenRect& rect, Color) override {
    ++fills;
    // Kept in drawing order: the toast test reads back() as the latest fill.
    fills_at.push_back(rect);
  }
  void draw_text(std::string_view text, float, Color, const ScreenRect&, TextAlign) override {
    // Copied into a string, so the record does not depend on how long the caller's buffer lives.
    texts.emplace_back(text);
  }
  void draw_image(const std::shared_ptr<const Image>&, const ScreenRect& box) override {
    images.push_back(box);
  }

  // Matches the whole text of one draw call, so a text broken over several lines is not found by
  // its full wording.
  bool wrote(std::string_view text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  int fills = 0;
  std::vector<ScreenRect> fills_at;
  std::vector<std::string> texts;
  std::vector<ScreenRect> images;
};

Vec2 centre(const ScreenRect& rect) {
  return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

constexpr std::string_view link =
    "https://apps.example.org/store/apps/details?id=com.ostrel.rhythmgrid";

// Without an argument the card has its size, text and link but no image yet, the state in which
// the sheet must draw no picture.
ShareSheetCard sheet_card(std::shared_ptr<const Image> preview = nullptr) {
  return {.preview = std::move(preview),
          .preview_size = {1080, 1920},
          .text = "Get your Beatvolt App!!!",
          .url = link};
}

constexpr RatingPromptDialog prompt{.title = "Rate this app",
                                    .message = "My own localised message",
                                    .rate_button = "Rate",
                                    .later_button = "Later",
                                    .never_button = "No, thanks"};

TEST(ShareSheetTest, OnlyCloseActsAndTheRestOfTheScreenBlocks) {
  RecordingPainter painter;
  const TapRegions regions = draw_share_sheet(painter, sheet_card());
  const ShareSheetLayout layout = share_sheet_layout({});
  struct Row {
    const char* where;
    Vec2 point;
    OverlayAction action;
  };
  // Close and the point beside it share the same y, so a button region stretched over the full
  // width of the screen would fail the fourth row.
  const Row rows[] = {{"Close", centre(layout.close), OverlayAction::close},
                      {"the preview", centre(layout.preview_area), OverlayAction::block},
                      {"the scene above the sheet", {540, 100}, OverlayAction::block},
                      {"beside Close", {10, centre(layout.close).y}, OverlayAction::block},
                      {"the last pixel", {1079, 1919}, OverlayAction::block}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    EXPECT_EQ(regions.action_at(row.point), row.action);
  }
  EXPECT_TRUE(painter.wrote("Get your Beatvolt App!!!"));
  EXPECT_TRUE(painter.wrote("Close"));
  EXPECT_TRUE(painter.images.empty()) << "an image drawn before the preview was ready";
}

TEST(ShareSheetTest, TheLinkIsWrittenWholeOverItsLines) {
  RecordingPainter painter;
  draw_share_sheet(painter, sheet_card());
  std::string written;
  for (const std::string& text : painter.texts) {
    // The link is expected in two pieces, the second starting at its query. A break anywhere else
    // leaves a piece that neither test picks up, and the joined text then differs from the link.
    if (text.starts_with("https://") || text.starts_with("?id=")) written += text;
  }
  EXPECT_EQ(written, link);
}

TEST(ShareSheetTest, PreviewKeepsTheImagesProportionsInsideItsArea) {
  const ScreenRect area = share_sheet_layout({}).preview_area;
  struct Row {
    ScreenSize image;
    float aspect;  // width / height
  };
  // Portrait, square and landscape: aspects of 0.5625, 1 and about 1.78, so both a height-bound
  // and a width-bound fit can come up.
  for (const Row& row : {Row{{1080, 1920}, 1080.0f / 1920.0f}, Row{{500, 500}, 1.0f},
                         Row{{1920, 1080}, 1920.0f / 1080.0f}}) {
    SCOPED_TRACE(row.image.width);
    RecordingPainter painter;
    ShareSheetCard card = sheet_card(std::make_shared<Image>(row.image.width, row.image.height));
    // Replaces the card's portrait default, so that the size the layout is given agrees with the
    // image.
    card.preview_size = row.image;
    draw_share_sheet(painter, card);
    ASSERT_EQ(painter.images.size(), 1u);
    const ScreenRect& box = painter.images[0];
    EXPECT_NEAR(box.width / box.height, row.aspect, 0.01f);
    EXPECT_GE(box.x, area.x);
    EXPECT_GE(box.y, area.y);
    // The far edges are sums of floats, so they get half a pixel of slack; the near edges get
    // none.
    EXPECT_LE(box.x + box.width, area.x + area.width + 0.5f);
    EXPECT_LE(box.y + box.height, area.y + area.height + 0.5f);
    EXPECT_NEAR(centre(box).x, centre(area).x, 0.5f);
  }
}

TEST(RatingPromptTest, EachButtonAnswersInItsOwnWayAndTheRestBlocks) {
  RecordingPainter painter;
  const TapRegions regions = draw_rating_prompt(painter, prompt);
  for (const char* text :
       {"Rate this app", "My own localised message", "Rate", "Later", "No, thanks"}) {
    EXPECT_TRUE(painter.wrote(text)) << text;
  }
  // Top to bottom: Rate goes to the store, Later closes, No, thanks declines.
  std::vector<const TapRegion*> buttons;
  // Regions that merely block are dropped, which leaves the buttons in the order they were added.
  // The loop below needs that order to run from top to bottom and checks it by y.
  for (const TapRegion& region : regions.all()) {
    if (region.action != OverlayAction::block) buttons.push_back(&region);
  }
  ASSERT_EQ(buttons.size(), 3u);
  const OverlayAction answers[] = {OverlayAction::leave_app, OverlayAction::close,
                                   OverlayAction::decline};
  for (std::size_t i = 0; i < 3; ++i) {
    // Asked through the whole set of regions rather than the button's own record, so a blocking
    // region that won over the button would show up here.
    EXPECT_EQ(regions.action_at(centre(buttons[i]->rect)), answers[i]) << i;
    if (i > 0) {
      EXPECT_GT(buttons[i]->rect.y, buttons[i - 1]->rect.y);
    }
  }
  EXPECT_EQ(regions.action_at({540, 700}), OverlayAction::block) << "the card's title";
  EXPECT_EQ(regions.action_at({20, 20}), OverlayAction::block) << "the dimmed scene";
}

TEST(ShareOverlayLayersTest, DrawWhatTheServiceShowsAndTurnTapsIntoItsUserActions) {
  std::optional<ShareSheetCard> card;
  std::optional<RatingPromptDialog> dialog;
  int closes = 0;
  std::vector<RatingPromptButton> answers;
  // The lambdas hold the locals by reference, so assigning card or dialog later changes what the
  // layers show without another call to them.
  ShareSheetLayer sheet([&] { return card; }, [&] { ++closes; });
  RatingPromptLayer prompt_layer([&] { return dialog; },
                                 [&](RatingPromptButton button) { answers.push_back(button); });
  RecordingPainter painter;

  // With both optionals empty a layer must return no tap region and paint nothing, not even a
  // dimmed background.
  EXPECT_TRUE(sheet.draw(painter, 1.0).empty());
  EXPECT_TRUE(prompt_layer.draw(painter, 1.0).empty());
  EXPECT_EQ(painter.fills, 0);

  card = sheet_card();
  dialog = prompt;
  EXPECT_FALSE(sheet.draw(painter, 2.0).empty());
  EXPECT_FALSE(prompt_layer.draw(painter, 2.0).empty());
  sheet.tapped(OverlayAction::close);
  sheet.tapped(OverlayAction::leave_app);  // no such button: nothing happens
  // Four actions go in and three answers are expected: block is passed over.
  for (const OverlayAction action : {OverlayAction::leave_app, OverlayAction::close,
                                     OverlayAction::decline, OverlayAction::block})
    prompt_layer.tapped(action);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(answers,
            (std::vector<RatingPromptButton>{RatingPromptButton::rate, RatingPromptButton::later,
                                             RatingPromptButton::never}));
}

TEST(ToastTest, ShowsForItsTimeFromItsFirstFrameAndANewerOneTakesItsPlace) {
  ToastLayer toast;
  RecordingPainter painter;
  EXPECT_TRUE(toast.draw(painter, 0.0).empty());
  EXPECT_EQ(painter.fills, 0);

  toast.show("Would open: market://details?id=com.kivamo.dropmix");
  struct Row {
    double now;
    bool shown;
  };
  // Shown at 10 s (its first frame, however late after show()).
  for (const Row& row : {Row{10.0, true}, Row{10.0 + toast_seconds - 0.01, true},
                         Row{10.0 + toast_seconds, false}, Row{20.0, false}}) {
    SCOPED_TRACE(row.now);
    painter.texts.clear();
    EXPECT_TRUE(toast.draw(painter, row.now).empty()) << "a toast took a tap";
    EXPECT_EQ(!painter.texts.empty(), row.shown);
    // The text is cleared as well as no longer drawn, so text() tells whether a toast is up.
    EXPECT_EQ(!toast.text().empty(), row.shown);
  }

  toast.show("first");
  toast.draw(painter, 30.0);
  toast.show("second");
  painter.texts.clear();
  // The first frame of "second" starts its time at 30 + toast_seconds - 0.5. The next draw comes
  // one second into it, when "first" would already have run out.
  toast.draw(painter, 30.0 + toast_seconds - 0.5);
  toast.draw(painter, 30.0 + toast_seconds + 0.5);  // the second's clock started later
  EXPECT_EQ(painter.texts, (std::vector<std::string>{"second", "second"}));
}

TEST(ToastTest, KeepsClearOfTheAreaItIsGivenAndElseSitsAboveTheBanner) {
  const ScreenSize screen{1080, 1920};
  const ScreenRect sheet = share_sheet_layout(screen).sheet;
  // A strip at the top that the toast's usual place does not meet, so it must leave the toast
  // where it was.
  const ScreenRect far_away{0, 0, 1080, 100};
  RecordingPainter painter;
  const ScreenRect plain = draw_toast(painter, "Opening the store…");
  EXPECT_GT(plain.y, 1500.0f) << "near the bottom";
  EXPECT_EQ(draw_toast(painter, "Opening the store…", far_away).y, plain.y);
  const ScreenRect over_sheet = draw_toast(painter, "Opening the store…", sheet);
  EXPECT_LE(over_sheet.y + over_sheet.height, sheet.y) << "above the sheet and its Close";
  EXPECT_GE(over_sheet.y, 0.0f);

  ToastLayer toast;
  std::optional<ScreenRect> clear;
  // The area is asked for through a callback, so changing clear moves a toast that is already
  // showing, with no new show().
  toast.set_keep_clear([&] { return clear; });
  toast.show("Opening the store…");
  for (const std::optional<ScreenRect> area : {std::optional<ScreenRect>{}, std::optional{sheet}}) {
    clear = area;
    painter.fills_at.clear();
    toast.draw(painter, 1.0);
    ASSERT_FALSE(painter.fills_at.empty());
    EXPECT_EQ(painter.fills_at.back().y, area ? over_sheet.y : plain.y);
  }
}

TEST(WrapTextTest, BreaksAtSpacesThenInsideLinks) {
  struct Row {
    std::string_view text;
    std::size_t max_chars;
    std::vector<std::string_view> lines;
  };
  const Row rows[] = {
      {"short", 20, {"short"}},
      {"", 20, {}},
      {"My own localised message", 12, {"My own", "localised", "message"}},
      {"Would open: market://details?id=com.kivamo.dropmix",
       40,
       {"Would open:", "market://details?id=com.kivamo.dropmix"}},
      {"https://apps.example.org/store/apps/details?id=x",
       30,
       {"https://apps.example.org/", "store/apps/details?id=x"}},
      {"https://apps.example.org/details?id=com.ostrel",
       35,
       {"https://apps.example.org/details", "?id=com.ostrel"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a b c d e f", 1, {"a", "b", "c", "d"}},  // what does not fit in four lines is left out
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const WrappedText wrapped = wrap_text(row.text, row.max_chars);
    EXPECT_EQ(std::vector<std::string_view>(wrapped.lines().begin(), wrapped.lines().end()),
              row.lines);
  }
}

TEST(ShareSheetDrawingTest, ThePreviewImageFillsItsPlaceOnTheCard) {
  OffscreenTarget target(ScreenSize{});
  Renderer renderer(target.renderer());
  SdlOverlayPainter painter(renderer);
  auto image = std::make_shared<Image>(9, 16);
  // Four bytes a pixel: red at offset 0 and alpha at offset 3. Green and blue stay at zero, as the
  // expected colour below needs.
  for (std::size_t i = 0; i < image->pixels().size(); i += 4) {
    image->pixels()[i] = 0xe0;
    image->pixels()[i + 3] = 0xff;
  }
  draw_share_sheet(painter, sheet_card(image));
  const Image drawn = target.read();

  // Uses the preview size that sheet_card sets, not the 9 by 16 of the image; both have the
  // proportion 0.5625, so the image fills the place without a margin.
  const ScreenRect preview = share_preview_rect({}, {1080, 1920});
  const Vec2 middle = centre(preview);
  EXPECT_EQ(test::pixel(drawn, static_cast<int>(middle.x), static_cast<int>(middle.y)),
            (test::Rgb{0xe0, 0, 0}));
  const ScreenRect close = share_sheet_layout({}).close;
  // Four pixels in from the corner reads the button's background, clear of its edge and its
  // centred label.
  EXPECT_EQ(test::pixel(drawn, static_cast<int>(close.x) + 4, static_cast<int>(close.y) + 4),
            (test::Rgb{0x30, 0x30, 0x40}));
  EXPECT_EQ(test::pixel(drawn, 20, static_cast<int>(preview.y) + 10), (test::Rgb{0xf4, 0xf4, 0xf8}))
      << "the card beside the preview";
}

}  // namespace
}  // namespace bv
