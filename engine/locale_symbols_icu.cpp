// Number symbols from ICU (the desktop): see locale_symbols.h. ICU is reached through its C
// functions, bound on first use (locale_symbols_icu_library.h), so only a locale other than C
// loads it.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/locale_symbols_icu.h"

#include "engine/locale_symbols.h"

namespace bv {
namespace {

// ICU's C functions write into the caller's buffer and say how much they needed: a second call
// with that much room when the first had too little.
template <class Write>
std::optional<std::string> written(Write write) {
  std::string out(ULOC_FULLNAME_CAPACITY, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t size = write(out.data(), static_cast<int32_t>(out.size()), status);
  if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
    out.assign(static_cast<std::size_t>(size) + 1, '\0');
    status = U_ZERO_ERROR;
    size = write(out.data(), static_cast<int32_t>(out.size()), status);
  }
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// The ICU locale name of a BCP 47 tag, with the Latin-digit numbering system, when the whole tag
// is well-formed and ICU has data for its language (its own or, e.g. for "de-XX", a parent's).
// std::nullopt where ICU would fall back to the process's default locale or to root.
std::optional<std::string> known_locale(const IcuFunctions& icu, const std::string& bcp47) {
  int32_t parsed = 0;
  const std::optional<std::string> id = written([&](char* out, int32_t room, UErrorCode& status) {
    return icu.for_language_tag(bcp47.c_str(), out, room, &parsed, &status);
  });
  if (!id || parsed != static_cast<int32_t>(bcp47.size())) return std::nullopt;
  std::optional<std::string> name = written([&](char* out, int32_t room, UErrorCode& status) {
    return icu.get_name(id->c_str(), out, room, &status);
  });
  if (!name) return std::nullopt;
  const std::optional<std::string> language =
      written([&](char* out, int32_t room, UErrorCode& status) {
        return icu.get_language(name->c_str(), out, room, &status);
      });
  if (!language || language->empty()) return std::nullopt;

  UErrorCode status = U_ZERO_ERROR;
  UResourceBundle* bundle = icu.open_bundle(nullptr, name->c_str(), &status);
  const bool has_data = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
  if (bundle != nullptr) icu.close_bundle(bundle);
  if (!has_data) return std::nullopt;

  // The formats always write the digits 0-9.
  return written([&](char* out, int32_t room, UErrorCode& set_status) {
    const std::size_t length = name->copy(out, static_cast<std::size_t>(room));
    if (length < static_cast<std::size_t>(room)) out[length] = '\0';
    return icu.set_keyword_value("numbers", "latn", out, room, &set_status);
  });
}

std::optional<std::string> symbol(const IcuFunctions& icu, const UNumberFormat* format,
                                  UNumberFormatSymbol which) {
  std::u16string text(8, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length =
      icu.get_symbol(format, which, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    text.assign(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length = icu.get_symbol(format, which, text.data(), length, &status);
  }
  if (U_FAILURE(status)) return std::nullopt;
  return written([&](char* out, int32_t room, UErrorCode& to_status) {
    int32_t size = 0;
    icu.to_utf8(out, room, &size, text.data(), length, &to_status);
    return size;
  });
}

}  // namespace

Result<std::optional<NumberFormat>> icu_locale_symbols(const Result<IcuFunctions>& icu,
                                                       const std::string& bcp47) {
  if (!icu) {
    return Problem::invalid("the number symbols of \"" + bcp47 +
                            "\" come from ICU, which could not be loaded: " + icu.problem().what);
  }
  const std::optional<std::string> locale = known_locale(*icu, bcp47);
  if (!locale) return std::optional<NumberFormat>();

  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format =
      icu->open_format(UNUM_DECIMAL, nullptr, 0, locale->c_str(), nullptr, &status);
  std::optional<std::string> minus;
  std::optional<std::string> decimal;
  if (U_SUCCESS(status) && format != nullptr) {
    minus = symbol(*icu, format, UNUM_MINUS_SIGN_SYMBOL);
    decimal = symbol(*icu, format, UNUM_DECIMAL_SEPARATOR_SYMBOL);
  }
  if (format != nullptr) icu->close_format(format);
  if (!minus || !decimal || minus->empty() || decimal->empty())
    return std::optional(NumberFormat{});
  return std::optional(NumberFormat(std::move(*minus), std::move(*decimal)));
}

Result<std::optional<NumberFormat>> known_locale_symbols(const std::string& bcp47) {
  return icu_locale_symbols(build_icu(), bcp47);
}

}  // namespace bv
