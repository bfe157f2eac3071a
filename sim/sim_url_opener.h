#pragma once
// SimUrlOpener: the phone's opening of links. It records every URL the app opens, in order, for
// checks and queries, and hands each on to the host's own opener when there is one (the window's
// desktop opener). Main loop only. The host's opener must outlive the last call.
#include <string>
#include <string_view>
#include <vector>

#include "core/services/url_opener.h"

namespace bv {

class SimUrlOpener final : public UrlOpener {
 public:
  void open(std::string_view url) override;

  // Null: nothing beyond the record.
  void hand_on_to(UrlOpener* host) { m_host = host; }
  const std::vector<std::string>& opened() const { return m_opened; }

 private:
  std::vector<std::string> m_opened;
  UrlOpener* m_host = nullptr;
};

}  // namespace bv
