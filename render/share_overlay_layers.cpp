#include "render/share_overlay_layers.h"

namespace bv {

ShareSheetLayer::ShareSheetLayer(std::function<std::optional<ShareSheetCard>()> view,
                                 std::function<void()> close)
    : m_view(std::move(view)), m_close(std::move(close)) {}

TapRegions ShareSheetLayer::draw(OverlayPainter& painter, double /*now_seconds*/) {
  const std::optional<ShareSheetCard> card = m_view();
  if (!card) return {};
  return draw_share_sheet(painter, *card);
}

void ShareSheetLayer::tapped(OverlayAction action) {
  if (action == OverlayAction::close) m_close();
}

RatingPromptLayer::RatingPromptLayer(std::function<std::optional<RatingPromptDialog>()> view,
                                     std::function<void()> dismiss)
    : m_view(std::move(view)), m_dismiss(std::move(dismiss)) {}

TapRegions RatingPromptLayer::draw(OverlayPainter& painter, double /*now_seconds*/) {
  const std::optional<RatingPromptDialog> dialog = m_view();
  if (!dialog) return {};
  return draw_rating_prompt(painter, *dialog);
}

void RatingPromptLayer::tapped(OverlayAction action) {
  if (action == OverlayAction::close) m_dismiss();
}

}  // namespace bv
