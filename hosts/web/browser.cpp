#include "hosts/web/browser.h"

#include <emscripten/emscripten.h>

namespace bv::browser {
namespace {

// The JavaScript bodies stay as written: the formatter would read them as C++.
// clang-format off
EM_JS(void, js_open_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

// Sharing needs the user's recent touch, which the share button's press gave; where the share
// sheet refuses (or the browser has none), the file downloads instead.
EM_JS(void, js_offer_png, (const std::uint8_t* bytes, int size, const char* name_text,
                           const char* text_text, const char* url_text), {
  const name = UTF8ToString(name_text);
  const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "image/png"});
  const download = function() {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    console.log("share: the picture downloads as " + name);
  };
  const file = new File([blob], name, {type: "image/png"});
  const shared = {files: [file], text: UTF8ToString(text_text), url: UTF8ToString(url_text)};
  if (navigator.canShare && navigator.canShare(shared)) {
    console.log("share: the picture goes to the browser's share sheet");
    navigator.share(shared).catch(function(error) {
      if (error.name != "AbortError") download();
    });
  } else {
    download();
  }
});

EM_JS(void, js_show_result, (const char* text_text, int status), {
  const text = UTF8ToString(text_text);
  const pre = document.getElementById("result");
  pre.textContent = text;
  pre.dataset.status = String(status);
});

EM_JS(void, js_show_failed_start, (int status), {
  const pre = document.getElementById("result");
  // The page's parameters stand for play's options: name them as the page takes them.
  const lines = (Module.startLines || []).map(function(line) {
    for (const name of ["locale", "platform", "scene", "dt", "settings"]) {
      if (line.startsWith("--" + name + ":")) return "?" + line.slice(2);
    }
    return line;
  });
  pre.textContent = lines.join("\n") + "\n";
  pre.dataset.status = String(status);
});
// clang-format on

}  // namespace

void open_tab(const std::string& url) {
  js_open_tab(url.c_str());
}

void offer_png(const std::vector<std::uint8_t>& png, const std::string& file_name,
               const std::string& text, const std::string& url) {
  js_offer_png(png.data(), static_cast<int>(png.size()), file_name.c_str(), text.c_str(),
               url.c_str());
}

void show_result(const std::string& text, int status) {
  js_show_result(text.c_str(), status);
}

void show_failed_start(int status) {
  js_show_failed_start(status);
}

}  // namespace bv::browser
