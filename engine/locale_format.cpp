// The locale rules of the number format (tags, the environment, C/POSIX): see locale_format.h.
// The symbols themselves come from engine/locale_symbols.h.
#include "engine/locale_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/locale_symbols.h"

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

}  // namespace

NumberFormat number_format_for_locale(std::string_view bcp47_tag) {
  const std::string tag = to_bcp47(bcp47_tag.empty() ? environment_locale() : bcp47_tag);
  if (tag.empty() || is_c_locale(tag)) {
    return NumberFormat{};
  }

  // An unknown tag gives ICU's root symbols, "-" and ".", never the process's default locale's.
  const Result<std::optional<NumberFormat>> symbols = known_locale_symbols(tag);
  return symbols ? symbols->value_or(NumberFormat{}) : NumberFormat{};
}

Result<> check_locale_tag(std::string_view tag) {
  if (tag.empty()) {
    return {};  // the environment's locale
  }
  const Problem unknown = Problem::invalid("\"" + std::string(tag) +
                                           "\" is not a locale tag this build knows (e.g. de-DE)");
  if (!is_plausible_posix_suffix(tag)) {
    return unknown;
  }
  const std::string bcp47 = to_bcp47(tag);
  if (is_c_locale(bcp47)) {
    return {};
  }
  Result<std::optional<NumberFormat>> symbols = known_locale_symbols(bcp47);
  if (!symbols) {
    return std::move(symbols).take_problems();
  }
  if (!symbols->has_value()) {
    return unknown;
  }
  return {};
}

}  // namespace bv
