/*
 * Turns a key press into calls on the share service and tells the caller whether the scene should
 * still get that key.
 */
#include "hosts/app_keys.h"

#include "sim/sim_share_service.h"

namespace bv {

bool act_on_key(Key key, SimShareService& share, const std::function<void(std::string)>& notice) {
  if (key == Key::f2) {
    if (share.prompt_declined()) {
      notice("No rating prompt: the user answered \"No, thanks\"");
    } else if (!share.show_rating_prompt()) {
      notice("The rating prompt's delegate said no");
    }
    // F2 counts as taken even when no prompt appeared.
    return true;
  }
  if (key != Key::escape) return false;
  // A refused answer returns false, so Escape then still reaches the scene.
  if (share.prompt_on_screen()) return share.user_answer(PromptAnswer::later).ok();
  if (share.sheet_on_screen()) return share.user_close().ok();
  return false;
}

}  // namespace bv
