#include "unlock/video_button.h"

#include "unlock/slots.h"

namespace bv {

void video_button::on_creation() {
  register_singleton(instance, *this);  // nothing follows: a second registry is gone here
}

void video_button::disable_button(std::int32_t nb) {
  if (!is_slot_number(nb)) {
    log("full screen ad not loaded");
    return;
  }
  (this->*lock_button_of_slot[nb - 1])->set_active(false);
}

}  // namespace bv
