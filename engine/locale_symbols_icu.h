#pragma once
// The desktop's side of engine/locale_symbols.h, on ICU's functions as given:
// known_locale_symbols() passes the build's ICU (build_icu()); tests pass one that failed to load.
#include <optional>
#include <string>

#include "core/number_format.h"
#include "core/result.h"
#include "engine/locale_symbols_icu_library.h"

namespace bv {

// What known_locale_symbols() gives for BCP47, read through ICU; when ICU could not be loaded, a
// problem naming the tag and what is missing.
Result<std::optional<NumberFormat>> icu_locale_symbols(const Result<IcuFunctions>& icu,
                                                       const std::string& bcp47);

}  // namespace bv
