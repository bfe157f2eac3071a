/*
 * Keeps a copy of each URL in the record first, then passes it to the host's opener if one is set.
 */
#include "sim/sim_url_opener.h"

namespace bv {

void SimUrlOpener::open(std::string_view url) {
  m_opened.emplace_back(url);
  if (m_host != nullptr) m_host->open(url);
}

}  // namespace bv
