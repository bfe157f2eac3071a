#include "hosts/window/window_url_opener.h"

#include <cerrno>
#include <cstring>

namespace bv {
namespace {

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string openable_scheme(std::string_view url) {
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return {};
  }
  // A scheme is a letter, then letters, digits, '+', '-' or '.', then ':' (RFC 3986). Starting
  // with a letter also keeps a URL from ever looking like an option to the opener.
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(url[0])) return {};
  std::string scheme;
  for (const char c : url.substr(0, colon)) {
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += lower(c);
  }
  if (colon + 1 == url.size()) return {};  // a scheme and nothing to open
  return scheme;
}

void DesktopUrlOpener::open(std::string_view url) {
  const std::string scheme = openable_scheme(url);
  if (scheme.empty()) {
    m_notice("This link cannot be opened",
             "Not opened: \"" + std::string(url.substr(0, 80)) + "\" is not a well-formed link");
    return;
  }
  if (scheme != "http" && scheme != "https") {
    // A desktop has no store and no handler of its own for the other schemes.
    m_notice(scheme == "market" ? "Opening the store…" : "Opening the link…",
             "Would open: " + std::string(url));
    return;
  }
  const int error = m_spawn({std::string(desktop_opener), std::string(url)});
  if (error == ENOENT) {
    m_notice("Cannot open the link", "Cannot open " + std::string(url) + ": " +
                                         std::string(desktop_opener) + " is not installed");
  } else if (error != 0) {
    m_notice("Cannot open the link",
             "Cannot open " + std::string(url) + ": " + std::strerror(error));
  }
}

}  // namespace bv
