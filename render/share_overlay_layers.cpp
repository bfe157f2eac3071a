/*
 * Connects the two drawings to callbacks, keeping no copy of what is shown. Each draw asks the
 * view afresh, and an empty answer paints nothing and returns no tap regions. Both callbacks must
 * be callable, since invoking an empty std::function throws.
 */
#include "render/share_overlay_layers.h"

namespace bv {

ShareSheetLayer::ShareSheetLayer(std::function<std::optional<ShareSheetCard>()> view,
                                 std::function<void()> close)
    : m_view(std::move(view)), m_close(std::move(close)) {}

TapRegions ShareSheetLayer::draw(OverlayPainter& painter, double /*now_seconds*/) {
  // The card's text and link are string views, so the strings behind them must outlive this draw
  // call.
  const std::optional<ShareSheetCard> card = m_view();
  if (!card) return {};
  return draw_share_sheet(painter, *card);
}

void ShareSheetLayer::tapped(OverlayAction action) {
  if (action == OverlayAction::close) m_close();
}

RatingPromptLayer::RatingPromptLayer(std::function<std::optional<RatingPromptDialog>()> view,
                                     std::function<void(RatingPromptButton)> answer)
    : m_view(std::move(view)), m_answer(std::move(answer)) {}

TapRegions RatingPromptLayer::draw(OverlayPainter& painter, double /*now_seconds*/) {
  const std::optional<RatingPromptDialog> dialog = m_view();
  if (!dialog) return {};
  return draw_rating_prompt(painter, *dialog);
}

void RatingPromptLayer::tapped(OverlayAction action) {
  // Translates the generic actions that draw_rating_prompt attached to its buttons; a blocked tap
  // gives no answer.
  switch (action) {
    case OverlayAction::leave_app:
      m_answer(RatingPromptButton::rate);
      break;
    case OverlayAction::close:
      m_answer(RatingPromptButton::later);
      break;
    case OverlayAction::decline:
      m_answer(RatingPromptButton::never);
      break;
    case OverlayAction::block:
      break;
  }
}

}  // namespace bv
