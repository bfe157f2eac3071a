#pragma once
// The simulated share service's drawings: the share sheet (the shared image scaled down, the
// text, the link and a Close button) and the rating prompt (a dialog with a title, a message and
// three buttons). Each takes a plain description and returns the tap regions of what it drew;
// both dim the scene and block taps to it. Sizes are in the units of render/ad_overlays.h.
// Main loop only.
#include <memory>
#include <string_view>

#include "render/overlay_painter.h"

namespace bv {

struct ShareSheetCard {
  std::shared_ptr<const Image> preview;  // null: still being prepared (a blank frame shows)
  ScreenSize preview_size;               // the shared image's size, for the frame's proportions
  std::string_view text;
  std::string_view url;
};

struct ShareSheetLayout {
  ScreenRect sheet;         // the card rising from the bottom
  ScreenRect preview_area;  // the image is fitted inside, centred
  ScreenRect text;
  ScreenRect url;
  ScreenRect close;
};

ShareSheetLayout share_sheet_layout(ScreenSize screen);
// Where the image goes: preview_area narrowed to the image's proportions.
ScreenRect share_preview_rect(ScreenSize screen, ScreenSize image);

// "Close" closes the sheet; everywhere else blocks.
TapRegions draw_share_sheet(OverlayPainter& painter, const ShareSheetCard& card);

struct RatingPromptDialog {
  std::string_view title;
  std::string_view message;
  std::string_view rate_button;
  std::string_view later_button;
  std::string_view never_button;
};

// The buttons, in order: rate (leave_app: the store), later (close), never (decline); everywhere
// else blocks.
TapRegions draw_rating_prompt(OverlayPainter& painter, const RatingPromptDialog& dialog);

}  // namespace bv
