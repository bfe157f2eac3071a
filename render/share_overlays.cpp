/*
 * Lays out and paints two modal overlays, and reports where taps count. Dimensions are worked out
 * from the screen on each call and nothing is kept between calls. Painting runs back to front: the
 * dimming, the card, then its contents. The share sheet takes its rectangles from fixed layout
 * functions, while the rating prompt wraps its message first and sizes its card from the line
 * count.
 */
#include "render/share_overlays.h"

#include <algorithm>

#include "image/image_scaling.h"
#include "render/ad_overlays.h"
#include "render/overlay_text.h"

namespace bv {
namespace {

// Alpha 0xa0 is 160 of 255, about 63 percent black, so the scene stays faintly visible behind the
// opaque card.
constexpr Color dim{0x00, 0x00, 0x00, 0xa0};
constexpr Color surface{0xf4, 0xf4, 0xf8, 0xff};
constexpr Color handle{0xc4, 0xc4, 0xd0, 0xff};
constexpr Color frame_blank{0xdc, 0xdc, 0xe4, 0xff};
constexpr Color ink{0x1c, 0x1c, 0x24, 0xff};
constexpr Color muted_ink{0x5a, 0x5a, 0x68, 0xff};
constexpr Color link_ink{0x2a, 0x6c, 0xf0, 0xff};
constexpr Color light_ink{0xff, 0xff, 0xff, 0xff};
constexpr Color button_surface{0x30, 0x30, 0x40, 0xff};
constexpr Color accent{0x2a, 0x6c, 0xf0, 0xff};

// Wrapped lines of `line_height` each from the top of `box`, as many as fit.
void draw_lines(OverlayPainter& painter, std::string_view text, float size_px, float line_height,
                Color color, const ScreenRect& box) {
  const WrappedText wrapped = wrap_text(text, characters_across(box.width, size_px));
  float y = box.y;
  for (const std::string_view line : wrapped.lines()) {
    // The half pixel absorbs float rounding. The rating prompt's box is exactly its line count
    // times the line height, and repeated addition could otherwise land just past the bottom and
    // drop the last line.
    if (y + line_height > box.y + box.height + 0.5f) break;
    painter.draw_text(line, size_px, color, {box.x, y, box.width, line_height}, TextAlign::center);
    y += line_height;
  }
}

}  // namespace

// Mixes screen fractions with units: the sheet and preview heights scale with the screen, while
// text, link and button have unit heights. At 640 pixels high and one pixel per unit, the sheet
// starts at 102.4, the preview spans 158.4 to 427.2, the text 443.2 to 487.2, the link 491.2 to
// 527.2 and the button 568 to 616. The button is placed from the bottom edge, so enlarging
// anything above it eats into that 40.8-pixel gap.
ShareSheetLayout share_sheet_layout(ScreenSize screen) {
  const float unit = pixels_per_unit(screen);
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);
  ShareSheetLayout layout;
  layout.sheet = {0.0f, height * 0.16f, width, height * 0.84f};
  layout.preview_area = {24.0f * unit, layout.sheet.y + 56.0f * unit, width - 48.0f * unit,
                         height * 0.42f};
  const float below_preview = layout.preview_area.y + layout.preview_area.height + 16.0f * unit;
  layout.text = {24.0f * unit, below_preview, width - 48.0f * unit, 44.0f * unit};
  layout.url = {24.0f * unit, layout.text.y + layout.text.height + 4.0f * unit,
                width - 48.0f * unit, 36.0f * unit};
  layout.close = {24.0f * unit, height - 72.0f * unit, width - 48.0f * unit, 48.0f * unit};
  return layout;
}

ScreenRect share_preview_rect(ScreenSize screen, ScreenSize image) {
  const ScreenRect area = share_sheet_layout(screen).preview_area;
  // An image width of zero or less means the size is unknown, so the screen's proportions stand in
  // for it. The casts drop fractions, keeping the limits within the area.
  const ScreenSize fitted =
      fitted_size(image.width > 0 ? image : screen, static_cast<int>(area.width),
                  static_cast<int>(area.height));
  const auto w = static_cast<float>(fitted.width);
  const auto h = static_cast<float>(fitted.height);
  // Splits the spare room evenly: a fitted width of 200 in an area of 312 leaves 56 on each side.
  return {area.x + (area.width - w) / 2.0f, area.y + (area.height - h) / 2.0f, w, h};
}

TapRegions draw_share_sheet(OverlayPainter& painter, const ShareSheetCard& card) {
  const ScreenSize screen = painter.screen();
  const float unit = pixels_per_unit(screen);
  const ShareSheetLayout layout = share_sheet_layout(screen);
  const ScreenRect everything = ScreenRect::whole(screen);
  painter.fill_rect(everything, dim);
  painter.fill_rect(layout.sheet, surface);
  painter.fill_rect({(layout.sheet.width - 40.0f * unit) / 2.0f, layout.sheet.y + 8.0f * unit,
                     40.0f * unit, 4.0f * unit},
                    handle);
  painter.draw_text("Share", 18.0f * unit, ink,
                    {0.0f, layout.sheet.y + 20.0f * unit, layout.sheet.width, 28.0f * unit},
                    TextAlign::center);

  // The frame follows preview_size rather than the image itself, so it keeps its place when the
  // preview arrives, as long as that size was already given.
  const ScreenRect preview = share_preview_rect(screen, card.preview_size);
  // A thin frame, so a dark screenshot stands out from the card.
  painter.fill_rect({preview.x - unit, preview.y - unit, preview.width + 2.0f * unit,
                     preview.height + 2.0f * unit},
                    handle);
  if (card.preview) {
    painter.draw_image(card.preview, preview);
  } else {
    painter.fill_rect(preview, frame_blank);
  }
  // The text box is 44 units high and holds two 22-unit lines; the link box is 36 high and holds
  // two of 17. Further lines are left out.
  draw_lines(painter, card.text, 16.0f * unit, 22.0f * unit, ink, layout.text);
  draw_lines(painter, card.url, 12.0f * unit, 17.0f * unit, link_ink, layout.url);

  painter.fill_rect(layout.close, button_surface);
  painter.draw_text("Close", 17.0f * unit, light_ink, layout.close, TextAlign::center);

  TapRegions regions;
  regions.add(layout.close, OverlayAction::close);
  regions.add(everything, OverlayAction::block);
  return regions;
}

TapRegions draw_rating_prompt(OverlayPainter& painter, const RatingPromptDialog& dialog) {
  const ScreenSize screen = painter.screen();
  const float unit = pixels_per_unit(screen);
  const ScreenRect everything = ScreenRect::whole(screen);
  painter.fill_rect(everything, dim);

  // The card is as tall as its words: title, the message's lines, the three buttons.
  const float card_width = static_cast<float>(screen.width) - 64.0f * unit;
  const float inner_width = card_width - 40.0f * unit;
  const float message_size = 15.0f * unit;
  const float message_line = 22.0f * unit;
  // Counts lines with the same width and size that draw_lines uses below, so the reserved height
  // matches what is painted. Eight lines is the cap, or 176 units; the rest of a longer message is
  // not drawn.
  const std::size_t message_lines = std::min<std::size_t>(
      8, wrap_text(dialog.message, characters_across(inner_width, message_size)).lines().size());
  const float message_height = static_cast<float>(message_lines) * message_line;
  // In units: 68 down to the message, 16 below it, three button steps of 52 less the last 8-unit
  // gap, and a 24 margin, 256 in all. Two message lines add 44 for a 300-unit card; the last
  // button then ends at 276, leaving the margin. Change these numbers together with the positions
  // used below.
  const float card_height = (68.0f + 16.0f + 3.0f * 52.0f - 8.0f + 24.0f) * unit + message_height;
  const ScreenRect card{32.0f * unit, (static_cast<float>(screen.height) - card_height) / 2.0f,
                        card_width, card_height};
  painter.fill_rect(card, surface);
  const ScreenRect inner{card.x + 20.0f * unit, card.y, inner_width, card.height};
  painter.draw_text(dialog.title, 20.0f * unit, ink,
                    {inner.x, card.y + 24.0f * unit, inner.width, 32.0f * unit}, TextAlign::center);
  draw_lines(painter, dialog.message, message_size, message_line, muted_ink,
             {inner.x, card.y + 68.0f * unit, inner.width, message_height});

  TapRegions regions;
  float y = card.y + 68.0f * unit + message_height + 16.0f * unit;
  bool first = true;
  const std::pair<std::string_view, OverlayAction> buttons[] = {
      {dialog.rate_button, OverlayAction::leave_app},
      {dialog.later_button, OverlayAction::close},
      {dialog.never_button, OverlayAction::decline}};
  for (const auto& [label, action] : buttons) {
    const ScreenRect button{inner.x, y, inner.width, 44.0f * unit};
    // The first choice is the one the app hopes for: filled; the others read as plain links.
    painter.fill_rect(button, first ? accent : surface);
    painter.draw_text(label, 16.0f * unit, first ? light_ink : link_ink, button, TextAlign::center);
    // Each button is registered with the rectangle just painted, ahead of the card and full-screen
    // blocks that overlap it.
    regions.add(button, action);
    y += 52.0f * unit;
    first = false;
  }
  regions.add(card, OverlayAction::block);
  regions.add(everything, OverlayAction::block);
  return regions;
}

}  // namespace bv
