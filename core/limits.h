#pragma once
// The sizes the readers and the drawing hold to, each in one place; docs/limits.md says why each
// is what it is. Every input past one is refused with a message, except a label, which is drawn
// as far as it can be seen.
#include <cstddef>
#include <cstdint>

namespace bv {

// Each side of the screen: a capture of it (four bytes a pixel, a few copies on its way to a PNG)
// stays within a few hundred MB.
inline constexpr int largest_screen_side = 4096;

// Each side of any PNG decoded (a reference screenshot, a shared sheet's image): every image read
// is a screen or is compared with one, so a larger one could never match. 64 MB of pixels.
inline constexpr int largest_image_side = largest_screen_side;

// A PNG file read whole: the largest image stored without compression (each row with its filter
// byte, deflate's stored blocks and the chunks around them) with room to spare.
inline constexpr std::uintmax_t largest_png_file_bytes = std::uintmax_t{72} << 20;

// Each side of a window snapshot scaled to WIDTH: as large as the largest screen, no larger.
inline constexpr int largest_snapshot_side = largest_screen_side;

// The longest text (in bytes of UTF-8) a label rasterises whole. A line of text is drawn on one
// row; past this length no screen shows all of it at a legible size, so only the part that can be
// on screen is rasterised (its start, middle or end, by the label's alignment), as a phone clips
// it.
inline constexpr std::size_t longest_label_rasterised = 4096;

// The output of one script that a suite keeps in memory for its report, per stream. All of it is
// printed, streamed from the script's file; the report keeps the end (where failures and the
// summary are) and says how much it left out.
inline constexpr std::size_t suite_output_kept_per_script = std::size_t{1} << 20;

// The failed or invalid lines of one script kept, with their messages, for its report (a suite's
// closing list and JUnit file, `play --report`); past them the rest are counted. Each is printed
// as it comes, so a script of millions of bad lines, or a console fed them without end, costs no
// more memory than this many.
inline constexpr std::size_t script_problems_kept = 1000;

}  // namespace bv
