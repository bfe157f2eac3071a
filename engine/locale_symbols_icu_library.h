#pragma once
// ICU's C functions behind the desktop's number symbols (locale_symbols_icu.cpp), bound from
// ICU's own libraries on first use: a run in the C locale (tests, suites, the monkey, most
// scripts) never loads ICU, whose libraries were the largest part of the start left.
//
// The libraries and each function's name are the ones the ICU headers of the build give
// (libicui18n.so.72, unum_open_72): fixed when the program is built, never taken from outside
// input or the environment. Loaded libraries stay loaded for the life of the process.
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include "core/result.h"

namespace bv {

struct IcuFunctions {
  // From the common library.
  decltype(&uloc_forLanguageTag) for_language_tag = nullptr;
  decltype(&uloc_getName) get_name = nullptr;
  decltype(&uloc_getLanguage) get_language = nullptr;
  decltype(&uloc_setKeywordValue) set_keyword_value = nullptr;
  decltype(&ures_open) open_bundle = nullptr;
  decltype(&ures_close) close_bundle = nullptr;
  decltype(&u_strToUTF8) to_utf8 = nullptr;
  // From the formatting library.
  decltype(&unum_open) open_format = nullptr;
  decltype(&unum_close) close_format = nullptr;
  decltype(&unum_getSymbol) get_symbol = nullptr;
};

// The build's ICU: libicuuc and libicui18n of the headers' version. Loaded once; later calls
// give the same result. A problem names the library or function that could not be found.
const Result<IcuFunctions>& build_icu();

// The functions from the two libraries named: build_icu() with the build's names; tests name
// others to see a missing library or function reported.
Result<IcuFunctions> load_icu(const char* common_library, const char* format_library);

}  // namespace bv
