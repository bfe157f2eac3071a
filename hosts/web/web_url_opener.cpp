/*
 * Decides what a browser does with a link: web links open in a tab, store links are first
 * rewritten to a web page, and the rest end in a notice.
 */
#include "hosts/web/web_url_opener.h"

#include "hosts/window/window_url_opener.h"

namespace bv {

std::string store_page_url(std::string_view url, std::string_view store_host) {
  constexpr std::string_view store_scheme = "market://";
  if (openable_scheme(url) != "market" || url.size() <= store_scheme.size()) return {};
  const std::string_view rest = url.substr(store_scheme.size());
  // Only the details page and its query, never another host or path: the page is on the store
  // host.
  if (rest != "details" && !rest.starts_with("details?")) return {};
  return "https://" + std::string(store_host) + "/" + std::string(rest);
}

void WebUrlOpener::open(std::string_view url) {
  const std::string scheme = openable_scheme(url);
  if (scheme.empty()) {
    m_notice("This link cannot be opened",
             "Not opened: \"" + std::string(url.substr(0, 80)) + "\" is not a well-formed link");
    return;
  }
  if (scheme == "http" || scheme == "https") {
    m_open_tab(std::string(url));
    return;
  }
  // A market link that is not a details page yields an empty page and falls through to the last
  // notice, with no tab opened.
  if (const std::string page = store_page_url(url, m_store_host); !page.empty()) {
    m_notice("Opening the store…", "Opening " + page + " for " + std::string(url));
    m_open_tab(page);
    return;
  }
  m_notice("Opening the link…", "Would open: " + std::string(url));
}

}  // namespace bv
