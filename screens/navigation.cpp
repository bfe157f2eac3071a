/*
 * Carries out scene-bound commands by setting an active flag or loading a scene.
 */
#include "screens/navigation.h"

#include "core/engine.h"

namespace bv {

void BackToHome::back() {
  object().set_active(true);
}

void ChangeScene::changeToScene(std::int32_t changeTheScene) {
  engine().load_scene(changeTheScene);
}

}  // namespace bv
