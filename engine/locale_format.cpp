// Number symbols of a locale from ICU: see locale_format.h.
#include "engine/locale_format.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

namespace bv {
namespace {

// The locale that decides LC_NUMERIC, as POSIX resolves it: empty values count as unset.
std::string_view environment_locale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

// "de_DE.UTF-8" -> "de-DE", "sr_RS@latin" -> "sr-RS"; a BCP 47 tag stays as it is.
std::string to_bcp47(std::string_view tag) {
  std::string out(tag.substr(0, tag.find_first_of(".@")));
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

bool is_c_locale(std::string_view bcp47) {
  return bcp47 == "C" || bcp47 == "POSIX";
}

// The ".codeset" / "@modifier" part of a POSIX name is dropped by to_bcp47(); for validation it
// must still look like one: non-empty parts of letters, digits, '-' and '_'.
bool is_plausible_posix_suffix(std::string_view tag) {
  const std::size_t cut = tag.find_first_of(".@");
  if (cut == std::string_view::npos) {
    return true;
  }
  std::string_view suffix = tag.substr(cut);
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = suffix[i];
    if (c == '.' || c == '@') {
      if (i + 1 == suffix.size() || suffix[i + 1] == '.' || suffix[i + 1] == '@') {
        return false;
      }
    } else if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_')) {
      return false;
    }
  }
  return true;
}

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

NumberFormat number_format_for_locale(std::string_view bcp47_tag) {
  const std::string tag = to_bcp47(bcp47_tag.empty() ? environment_locale() : bcp47_tag);
  if (tag.empty() || is_c_locale(tag)) {
    return NumberFormat{};
  }

  const std::optional<icu::Locale> locale = known_locale(tag);
  if (!locale) {
    return NumberFormat{};  // ICU's root symbols: "-" and "."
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

bool is_valid_locale_tag(std::string_view tag) {
  if (tag.empty()) {
    return true;  // the environment's locale
  }
  if (!is_plausible_posix_suffix(tag)) {
    return false;
  }
  const std::string bcp47 = to_bcp47(tag);
  return is_c_locale(bcp47) || known_locale(bcp47).has_value();
}

}  // namespace bv
