#include "hosts/app_keys.h"

#include "sim/sim_share_service.h"

namespace bv {

void act_on_key(Key key, SimShareService& share, const std::function<void(std::string)>& notice) {
  if (key == Key::f2 && !share.show_rating_prompt()) {
    notice("The rating prompt's delegate said no");
  }
}

}  // namespace bv
