#pragma once
// SongListLauncher: the song list screen. Its backHome command is one of the two counting
// events of the interstitial cadence (Admanager.counter); its object is the song list that the
// ad manager brings back when a full-screen ad ends (gameObjectVar).
#include <string_view>

#include "core/component.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

class SongListLauncher final : public Component {
 public:
  static constexpr std::string_view type_name = "SongListLauncher";

  // The song list of the latest SongListLauncher to reach its first frame; nothing clears it.
  static inline Ref<SceneObject> gameObjectVar;

  void before_first_frame() override;
  void backHome();

  template <class Builder>
  static void declare(Builder& c) {
    c.class_value("gameObjectVar", &gameObjectVar);
    c.command("backHome", &SongListLauncher::backHome);
  }
};

}  // namespace bv
