#pragma once
// video_button: the lock-button registry, one lock button per slot 1 ... 33.
#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace bv {

class video_button final : public Component {
 public:
  static constexpr std::string_view type_name = "video_button";
  static constexpr int slot_count = 33;

  static inline Ref<video_button> instance;
  Ref<SceneObject> playvideo_button;  // set in scenes, used by no code
  // playvideo_button1 ... playvideo_button33: entry N-1 is the lock button of slot N.
  std::array<Ref<SceneObject>, slot_count> playvideo_buttons;

  void on_creation() override;
  // Deactivates the lock button of slot nb; any other value is logged and changes nothing.
  void disable_button(std::int32_t nb);

  template <class Builder>
  static void declare(Builder& c);
};

}  // namespace bv
