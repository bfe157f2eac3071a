#pragma once
// The share outbox: a folder where every shared sheet is saved as sheet-NNNN.png and
// sheet-NNNN.json. Files are only ever created, never replaced, and links are not followed, so
// an outbox cannot be used to overwrite anything; numbering goes on after the highest sheet an
// earlier run left there. Pure functions of the file system, any thread.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace bv {

// Whether `folder` can take shared sheets: a folder this process may write in, or one that does
// not exist yet whose nearest existing parent is one (it is made at start); else why not.
Result<> check_outbox(const std::filesystem::path& folder);

// One past the highest NNNN of the sheet-NNNN.* files in `folder` (1 when there are none).
std::size_t first_free_sheet_number(const std::filesystem::path& folder);

// Creates `file` and writes `bytes` to it, under its name only once written whole; fails when the
// file exists already (also as a link), or cannot be created or written.
Result<> write_new_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace bv
