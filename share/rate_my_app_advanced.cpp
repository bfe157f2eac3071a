/*
 * Makes the component the rating prompt's delegate at creation; before_showing() then overwrites
 * the message in the prompt's settings.
 */
#include "share/rate_my_app_advanced.h"

#include "core/engine.h"

namespace bv {

void RateMyAppAdvanced::on_creation() {
  engine().share_service().rating_prompt().set_delegate(Ref<Component>(ref_to(*this)), *this);
}

void RateMyAppAdvanced::before_showing() {
  engine().share_service().rating_prompt_settings().message = message;
}

}  // namespace bv
