#pragma once
// Where number symbols come from: the one seam between the locale rules (locale_format.cpp) and
// the locale data. The desktop reads ICU (locale_symbols_icu.cpp), loaded only when a locale
// other than C asks for it; the browser asks its own
// Intl (locale_symbols_intl.cpp), which carries the same CLDR data, so the site needs no ICU of
// its own.
#include <optional>
#include <string>

#include "core/number_format.h"
#include "core/result.h"

namespace bv {

// The minus sign and decimal separator of the Latin-digit numbering system of a BCP 47 tag;
// std::nullopt when the tag is malformed or the data knows nothing of its language (its own or,
// e.g. for "de-XX", a parent's). A problem, naming the tag and what is missing, when there is no
// locale data to ask (the desktop's ICU libraries not installed).
Result<std::optional<NumberFormat>> known_locale_symbols(const std::string& bcp47);

}  // namespace bv
