// Number symbols from the browser's Intl (the web build): see locale_symbols.h. Intl formats a
// negative fraction in the tag's locale with the Latin digits; its parts give the minus sign and
// the decimal separator. supportedLocalesOf() is empty where the browser has no data for the
// language, as ICU's lookup falls back to root.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/locale_symbols.h"

namespace bv {
namespace {

// "MINUS\nDECIMAL" for a known tag, else an empty string; malloc'ed, the caller frees it.
// clang-format off
EM_JS(char*, intl_number_symbols, (const char* tag_text), {
  const tag = UTF8ToString(tag_text);
  let text = "";
  try {
    if (Intl.NumberFormat.supportedLocalesOf([tag]).length > 0) {
      const parts = new Intl.NumberFormat(tag, {numberingSystem: "latn", useGrouping: false})
                        .formatToParts(-1.5);
      // The minus is all that comes before the digits: ICU's symbol holds the bidi mark that
      // Intl gives as a part of its own (Hebrew, Arabic, Persian).
      let minus = "";
      let decimal = "";
      let digits = false;
      for (const p of parts) {
        if (p.type == "integer") digits = true;
        if (!digits && (p.type == "literal" || p.type == "minusSign")) minus += p.value;
        if (p.type == "decimal") decimal = p.value;
      }
      text = minus + "\n" + decimal;
    }
  } catch (error) {
    text = "";  // a malformed tag
  }
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

}  // namespace

Result<std::optional<NumberFormat>> known_locale_symbols(const std::string& bcp47) {
  const std::unique_ptr<char, decltype(&std::free)> symbols(intl_number_symbols(bcp47.c_str()),
                                                            &std::free);
  const std::string text = symbols ? symbols.get() : "";
  const std::size_t cut = text.find('\n');
  if (cut == std::string::npos) {
    return std::nullopt;
  }
  std::string minus = text.substr(0, cut);
  std::string decimal = text.substr(cut + 1);
  if (minus.empty() || decimal.empty()) {
    return NumberFormat{};
  }
  return NumberFormat(std::move(minus), std::move(decimal));
}

}  // namespace bv
