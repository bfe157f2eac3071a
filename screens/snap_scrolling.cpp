#include "screens/snap_scrolling.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/engine.h"

namespace bv {

void SnapScrolling::before_first_frame() {
  contentRect = ref_to(object());
  if (object().rect_layout() == nullptr) {
    log("SnapScrolling on " + object().path() + ": its own object has no rectangle layout");
  }
  if (panCount < 0) {
    log("SnapScrolling on " + object().path() + ": no panels for panCount " +
        std::to_string(panCount));
  }
  const std::size_t count = panCount > 0 ? static_cast<std::size_t>(panCount) : 0;
  instPans.assign(count, Ref<SceneObject>{});
  pansPos.assign(count, Vec2{});
  for (std::size_t i = 0; i < count; ++i) {
    instPans[i] = engine().clone(*panPrefab, object());
    // Panel 0 keeps the placement cloning gave it, and its recorded position stays (0, 0).
    if (i == 0) continue;
    const RectLayout* template_rect = panPrefab->rect_layout();
    if (template_rect == nullptr) {
      log("SnapScrolling on " + object().path() + ": 'panPrefab' has no rectangle layout");
      return;
    }
    lay_out_panel(i, template_rect->size().x);
  }
}

void SnapScrolling::lay_out_panel(std::size_t index, float panel_width) {
  const float previous_x = instPans[index - 1]->transform().local_position.x;
  Vec3& position = instPans[index]->transform().local_position;
  // y stays the template's as cloning copied it; z is flattened to 0.
  position = Vec3{(previous_x + panel_width) + static_cast<float>(panOffset), position.y, 0.0f};
  pansPos[index] = Vec2{-position.x, -position.y};
}

void SnapScrolling::every_fixed_step() {
  const RectLayout* content = contentRect->rect_layout();
  if (content == nullptr) return;  // reported at set-up
  const float scroll_x = content->anchored_position().x;
  // Only a strictly smaller distance wins: ties go to the lower index, and a NaN wins nothing.
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < pansPos.size(); ++i) {
    const float distance = std::abs(scroll_x - pansPos[i].x);
    if (distance < best) {
      best = distance;
      selectedPanID = static_cast<std::int32_t>(i);
    }
  }
}

void SnapScrolling::Scrolling(bool scroll) {
  isScrolling = scroll;
}

}  // namespace bv
