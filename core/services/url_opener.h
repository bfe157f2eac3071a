#pragma once
// Opening a link outside the app (a store page, a web address), as the phone does it. Components
// ask through Engine::open_url; a host attaches the opener it has. Main loop only.
#include <string_view>

namespace bv {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(std::string_view url) = 0;
};

}  // namespace bv
