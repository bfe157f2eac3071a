#pragma once
// DesktopUrlOpener: what the window host does with a URL the app opens (the phone's link record
// has it already). http and https links go to the desktop's opener, started as a program with its
// arguments ({"xdg-open", url}), never through a shell; any other scheme (a store's market://
// link) has no handler on a desktop and is shown as a notice instead. A notice has words for the
// user ("Opening the store…") and the detail for the log (the URL and why). A URL is handed on only
// when it starts with a plain scheme and holds no control characters or spaces, so nothing in it
// can be read as an option or split into more arguments. The program is started through the
// injected spawn function, so tests never start a browser. Main loop only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/url_opener.h"

namespace bv {

// The scheme, lower-cased ("https"), when the URL is well-formed enough to hand on; else empty.
std::string openable_scheme(std::string_view url);

class DesktopUrlOpener final : public UrlOpener {
 public:
  // Starts the program argv[0] with those arguments; 0, or the errno of why it could not start.
  using Spawn = std::function<int(const std::vector<std::string>& argv)>;
  // Shows a short notice to the user; `detail` is for the log.
  using Notice = std::function<void(std::string shown, std::string detail)>;

  static constexpr std::string_view desktop_opener = "xdg-open";

  DesktopUrlOpener(Spawn spawn, Notice notice)
      : m_spawn(std::move(spawn)), m_notice(std::move(notice)) {}

  void open(std::string_view url) override;

 private:
  Spawn m_spawn;
  Notice m_notice;
};

}  // namespace bv
