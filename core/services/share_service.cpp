/*
 * Turns a share result into text; unlisted values also give CLOSED.
 */
#include "core/services/share_service.h"

namespace bv {

const char* result_name(ShareResult result) {
  switch (result) {
    case ShareResult::CLOSED:
      return "CLOSED";
  }
  return "CLOSED";
}

}  // namespace bv
