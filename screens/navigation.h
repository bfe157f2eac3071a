#pragma once
// The navigation commands that scenes bind to on-screen controls: bring a screen back, and load
// another scene by its build index. Main loop only.
#include <cstdint>
#include <string_view>

#include "core/component.h"
#include "core/ref.h"
#include "core/scene_object.h"

namespace bv {

class BackToHome final : public Component {
 public:
  static constexpr std::string_view type_name = "BackToHome";

  Ref<SceneObject> cat_select;  // set in scenes, used by no code

  // Activates this component's own object.
  void back();

  template <class Builder>
  static void declare(Builder& c) {
    c.field("cat_select", &BackToHome::cat_select);
    c.command("back", &BackToHome::back);
  }
};

class ChangeScene final : public Component {
 public:
  static constexpr std::string_view type_name = "ChangeScene";

  // Loads the scene of that build index before the next frame; the index goes to the scene
  // loader unchecked, and the loader logs one that names no scene.
  void changeToScene(std::int32_t changeTheScene);

  template <class Builder>
  static void declare(Builder& c) {
    c.command("changeToScene", &ChangeScene::changeToScene);
  }
};

}  // namespace bv
