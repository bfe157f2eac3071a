#pragma once
// titlescreen: hides the title screen two seconds of frame time after its own first frame. The
// wait starts once in the component's life, so the title screen is hidden once and never shown
// again by this code. Main loop only.
#include <string_view>

#include "core/component.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

class titlescreen final : public Component {
 public:
  static constexpr std::string_view type_name = "titlescreen";
  static constexpr float wait_seconds_before_hiding = 2.0f;

  Ref<SceneObject> tile_screen;

  void before_first_frame() override;
  // Only builds the routine; the component starts it itself.
  Routine Title();

  template <class Builder>
  static void declare(Builder& c) {
    c.field("tile_screen", &titlescreen::tile_screen);
  }
};

}  // namespace bv
