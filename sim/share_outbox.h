#pragma once
// The share outbox: a folder where every shared sheet is saved as sheet-NNNN.png and
// sheet-NNNN.json. Files are only ever created, never replaced, and links are not followed, so
// an outbox cannot be used to overwrite anything; numbering goes on after the highest sheet an
// earlier run left there. Pure functions of the file system, any thread.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bv {

// Why `folder` cannot take shared sheets; empty when it is a folder this process may write in,
// or does not exist yet and its nearest existing parent is one (it is made at start).
std::string outbox_problem(const std::filesystem::path& folder);

// One past the highest NNNN of the sheet-NNNN.* files in `folder` (1 when there are none).
std::size_t first_free_sheet_number(const std::filesystem::path& folder);

// Creates `file` and writes `bytes` to it, under its name only once written whole; false with
// `error` set when the file exists already (also as a link), or cannot be created or written.
bool write_new_file(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace bv
