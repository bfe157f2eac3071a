/*
 * Logs one fixed line per activation and keeps no state.
 */
#include "ads/mainlist.h"

namespace bv {

void MainList::on_activation() {
  log("MainList:************** ");
}

}  // namespace bv
