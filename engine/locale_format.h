#pragma once
// The device's number format (minus sign and decimal separator) from a locale, looked up in ICU.
//
// Tags: BCP 47 ("de-DE", "sv-SE"). POSIX locale names are taken too ("de_DE.UTF-8",
// "sr_RS@latin": the codeset and modifier are dropped, '_' becomes '-'). "C" and "POSIX" (with any
// codeset, e.g. "C.UTF-8") give the default NumberFormat: "-" and ".".
//
// An empty tag means the environment's locale, as POSIX resolves LC_NUMERIC: the first non-empty
// one of LC_ALL, LC_NUMERIC, LANG; none set gives the default NumberFormat.
//
// The symbols are those of the Latin-digit ("latn") numbering system, whatever the locale's own
// default numbering system is, because the formats always write the digits 0-9.
//
// Never fails: a malformed tag, or one whose language ICU has no data for, gives ICU's root symbols
// ("-" and "."), the same on every machine (ICU's own fallback would use the process's default
// locale); so does any tag but C when ICU is not installed. Hosts that want to reject such input
// check check_locale_tag() first.
#include <string_view>

#include "core/number_format.h"
#include "core/result.h"

namespace bv {

NumberFormat number_format_for_locale(std::string_view bcp47_tag);

// Success for a tag that number_format_for_locale() resolves to real locale data: a well-formed
// BCP 47 tag or POSIX locale name whose language ICU has data for ("de-DE", "de_DE.UTF-8",
// "de-XX"), "C" / "POSIX", and the empty tag (the environment's locale). A problem saying so for
// malformed input ("xx_!!", "123", "de DE") and for well-formed tags of languages ICU does not
// know ("xx", "zz-ZZ", "und"); one naming what is missing when ICU cannot be loaded (only tags
// other than C and the empty tag ask it: it is loaded on first use).
Result<> check_locale_tag(std::string_view tag);

}  // namespace bv
