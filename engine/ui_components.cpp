/*
 * Implements the paging motion of ScrollView and registers the engine's component types. settle
 * picks a resting offset for the content and stores it in m_target; every_frame then eases the
 * content there and clears the target on arrival, so without a target nothing moves.
 */
#include "engine/ui_components.h"

#include <cmath>

#include "engine/bound_parts.h"

#include "core/audio.h"
#include "core/label.h"
#include "core/registry.h"

namespace bv {

void ScrollView::settle() {
  SceneObject* moved = content.get();
  const RectLayout* frame = object().rect_layout();
  if (!paging || moved == nullptr || frame == nullptr) return;
  const auto along = [this](Vec2 v) { return horizontal ? v.x : v.y; };
  const float middle = along(frame->size()) / 2.0f;
  const float offset = horizontal ? moved->transform().local_position.x
                                  : moved->transform().local_position.y;
  std::optional<float> best;
  // Picks the child whose centre needs the least travel to the frame's middle. With a frame and
  // pages 1000 wide, the second page at 1000 has its centre at 1500 and target -1000; an offset of
  // -700 chooses it over 0. On a tie the earlier child wins.
  for (const auto& child : moved->children()) {
    const RectLayout* layout = child->rect_layout();
    if (child->is_destroyed() || !child->active_self() || layout == nullptr) continue;
    const Vec3& at = child->transform().local_position;
    const float centre = (horizontal ? at.x : at.y) + along(layout->size()) / 2.0f;
    const float target = middle - centre;
    if (!best || std::fabs(target - offset) < std::fabs(*best - offset)) best = target;
  }
  m_target = best;
}

void ScrollView::every_frame() {
  SceneObject* moved = content.get();
  if (!m_target || moved == nullptr) {
    m_target.reset();
    return;
  }
  float& position =
      horizontal ? moved->transform().local_position.x : moved->transform().local_position.y;
  // Ease out: a fixed share of the way left each frame, whatever the frame rate.
  const float share = 1.0f - std::exp(-5.0f * delta() / settle_seconds);
  position += (*m_target - position) * share;
  // The easing alone only approaches the target, so the last half unit is jumped.
  if (std::fabs(*m_target - position) < 0.5f) {
    position = *m_target;
    m_target.reset();
  }
}

void register_engine_components(Registry& registry) {
  registry.add<Label>();
  registry.add<Panel>();
  registry.add<Button>();
  registry.add<AudioPlayer>();
  registry.add<ScrollView>();
  registry.add<BoundText>();
  registry.add<BoundBar>();
  registry.add<BoundColor>();
}

}  // namespace bv
