#pragma once
// SnapScrolling: builds the song carousel's row of panels and tracks which panel lies nearest
// the scroll position. Its own object is the scrolling content: before the first frame it clones
// the panel template panCount times under itself, left to right; every fixed step it compares
// its own anchored x with each panel's recorded position. It moves nothing after the set-up.
// Main loop only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/math_types.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

class SnapScrolling final : public Component {
 public:
  static constexpr std::string_view type_name = "SnapScrolling";

  // The editor keeps these within their limits; the code trusts them.
  std::int32_t panCount = 0;
  std::int32_t panOffset = 0;
  Ref<SceneObject> panPrefab;  // carries a rectangle layout whose width is the panel width

  void before_first_frame() override;
  void every_fixed_step() override;

  void Scrolling(bool scroll);

  template <class Builder>
  static void declare(Builder& c) {
    c.field("panCount", &SnapScrolling::panCount).range(1, 50).heading("Controllers");
    c.field("panOffset", &SnapScrolling::panOffset).range(0, 500);
    c.field("panPrefab", &SnapScrolling::panPrefab).heading("Other Objects");
    c.private_field("instPans", &SnapScrolling::instPans);
    c.private_field("pansPos", &SnapScrolling::pansPos);
    c.private_field("contentRect", &SnapScrolling::contentRect);
    c.private_field("selectedPanID", &SnapScrolling::selectedPanID);
    c.private_field("isScrolling", &SnapScrolling::isScrolling);
    c.command("Scrolling", &SnapScrolling::Scrolling);
  }

 private:
  void lay_out_panel(std::size_t index, float panel_width);

  std::vector<Ref<SceneObject>> instPans;
  std::vector<Vec2> pansPos;  // negated local x, y of each panel; entry 0 stays (0, 0)
  // The object whose rectangle layout is the content's: a Ref outlives no object, unlike a
  // pointer to the layout itself.
  Ref<SceneObject> contentRect;
  std::int32_t selectedPanID = 0;
  bool isScrolling = false;  // nothing reads it
};

}  // namespace bv
