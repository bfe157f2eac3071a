// ICU's C functions, bound on first use: see locale_symbols_icu_library.h.
#include "engine/locale_symbols_icu_library.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include <unicode/uvernum.h>

namespace bv {
namespace {

// ICU renames every C function after its version (uloc_getName is uloc_getName_72), so the name
// to look up is the one the function's macro expands to.
#define BV_ICU_NAME_OF(function) BV_ICU_TEXT_OF(function)
#define BV_ICU_TEXT_OF(function) #function

struct Library {
  void* handle = nullptr;
  const char* name = nullptr;
  std::string missing;  // the functions it lacks, ", "-separated
};

Result<Library> open_library(const char* name) {
  // Never closed: the functions are kept for the process's life.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();  // names the library
    return Problem::invalid(why != nullptr ? why : std::string(name) + ": not found");
  }
  return Library{handle, name, {}};
}

template <class Function>
void bind(Function& slot, Library& library, const char* symbol) {
  slot = reinterpret_cast<Function>(dlsym(library.handle, symbol));
  if (slot == nullptr)
    library.missing += (library.missing.empty() ? "" : ", ") + std::string(symbol);
}

}  // namespace

Result<IcuFunctions> load_icu(const char* common_library, const char* format_library) {
  Result<Library> common = open_library(common_library);
  if (!common) return common.problems();
  Result<Library> format = open_library(format_library);
  if (!format) return format.problems();

  IcuFunctions icu;
  bind(icu.for_language_tag, *common, BV_ICU_NAME_OF(uloc_forLanguageTag));
  bind(icu.get_name, *common, BV_ICU_NAME_OF(uloc_getName));
  bind(icu.get_language, *common, BV_ICU_NAME_OF(uloc_getLanguage));
  bind(icu.set_keyword_value, *common, BV_ICU_NAME_OF(uloc_setKeywordValue));
  bind(icu.open_bundle, *common, BV_ICU_NAME_OF(ures_open));
  bind(icu.close_bundle, *common, BV_ICU_NAME_OF(ures_close));
  bind(icu.to_utf8, *common, BV_ICU_NAME_OF(u_strToUTF8));
  bind(icu.open_format, *format, BV_ICU_NAME_OF(unum_open));
  bind(icu.close_format, *format, BV_ICU_NAME_OF(unum_close));
  bind(icu.get_symbol, *format, BV_ICU_NAME_OF(unum_getSymbol));
  std::string missing;
  for (const Library* library : {&*common, &*format}) {
    if (library->missing.empty()) continue;
    missing +=
        (missing.empty() ? "" : "; ") + std::string(library->name) + " has no " + library->missing;
  }
  if (!missing.empty())
    return Problem::invalid(missing + " (not the ICU this program was built with)");
  return icu;
}

#undef BV_ICU_NAME_OF
#undef BV_ICU_TEXT_OF

const Result<IcuFunctions>& build_icu() {
  static const Result<IcuFunctions> loaded =
      load_icu("libicuuc.so." U_ICU_VERSION_SHORT, "libicui18n.so." U_ICU_VERSION_SHORT);
  return loaded;
}

}  // namespace bv
