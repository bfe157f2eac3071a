#pragma once
// WebUrlOpener: what the browser does with a URL the app opens (the phone's link record has it
// already). http and https links open in a new tab; a store link (market://details?id=...) opens
// the store's web page on the settings' store host in a new tab, with a notice; any other
// scheme, or a malformed link, only gets a notice. The tab is opened through the injected
// function, so tests open none. Main loop only.
#include <functional>
#include <string>
#include <string_view>

#include "core/services/url_opener.h"

namespace bv {

// The https page a store link stands for on a browser, or empty when it is no store link.
std::string store_page_url(std::string_view url, std::string_view store_host);

class WebUrlOpener final : public UrlOpener {
 public:
  using OpenTab = std::function<void(const std::string& url)>;
  // Shows a short notice to the user; `detail` is for the log.
  using Notice = std::function<void(std::string shown, std::string detail)>;

  WebUrlOpener(std::string store_host, OpenTab open_tab, Notice notice)
      : m_store_host(std::move(store_host)),
        m_open_tab(std::move(open_tab)),
        m_notice(std::move(notice)) {}

  void open(std::string_view url) override;

 private:
  std::string m_store_host;
  OpenTab m_open_tab;
  Notice m_notice;
};

}  // namespace bv
