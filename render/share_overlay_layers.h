#pragma once
// The share service's overlays in the window, built on plain descriptions so the renderer knows
// nothing of the service: the host gives each layer a view of what the service shows and a way
// to act as the user. A tap on the sheet's Close closes the sheet; a tap on one of the prompt's
// buttons answers it with that button. Main loop only.
#include <functional>
#include <optional>

#include "render/share_overlays.h"

namespace bv {

class ShareSheetLayer final : public OverlayLayer {
 public:
  // `view` gives the sheet to draw, or nothing while none is on screen.
  ShareSheetLayer(std::function<std::optional<ShareSheetCard>()> view, std::function<void()> close);

  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction action) override;
  std::string_view name() const override { return "the share sheet"; }

 private:
  std::function<std::optional<ShareSheetCard>()> m_view;
  std::function<void()> m_close;
};

enum class RatingPromptButton { rate, later, never };

class RatingPromptLayer final : public OverlayLayer {
 public:
  RatingPromptLayer(std::function<std::optional<RatingPromptDialog>()> view,
                    std::function<void(RatingPromptButton)> answer);

  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction action) override;
  std::string_view name() const override { return "the rating prompt"; }

 private:
  std::function<std::optional<RatingPromptDialog>()> m_view;
  std::function<void(RatingPromptButton)> m_answer;
};

}  // namespace bv
