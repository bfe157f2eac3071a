// Number symbols from ICU (the desktop): see locale_symbols.h.
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>

#include "engine/locale_symbols.h"

namespace bv {
namespace {

// The ICU locale of a BCP 47 tag, with the Latin-digit numbering system, when the tag is
// well-formed and ICU has data for its language (its own or, e.g. for "de-XX", a parent's).
// std::nullopt where ICU would fall back to the process's default locale or to root.
std::optional<icu::Locale> known_locale(const std::string& bcp47) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(bcp47, status);
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0') {
    return std::nullopt;
  }

  status = U_ZERO_ERROR;
  UResourceBundle* bundle = ures_open(nullptr, locale.getName(), &status);
  const bool has_data = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
  if (bundle != nullptr) {
    ures_close(bundle);
  }
  if (!has_data) {
    return std::nullopt;
  }

  status = U_ZERO_ERROR;
  locale.setKeywordValue("numbers", "latn", status);  // the formats always write the digits 0-9
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return locale;
}

std::string to_utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::optional<NumberFormat> known_locale_symbols(const std::string& bcp47) {
  const std::optional<icu::Locale> locale = known_locale(bcp47);
  if (!locale) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(*locale, status);
  if (U_FAILURE(status)) {
    return NumberFormat{};
  }
  std::string minus = to_utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
  std::string decimal =
      to_utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  if (minus.empty() || decimal.empty()) {
    return NumberFormat{};
  }
  return NumberFormat(std::move(minus), std::move(decimal));
}

}  // namespace bv
