#pragma once
// Shrinking a failing script: first the shortest end of it that fails alone, or after the frames
// the lines before it ran (quick to find, and it makes every later candidate quick to play), then
// delta debugging over its lines (chunks of them taken away, or only their actions, their frames
// kept, for a fault that needs hours; halving the chunks when none can go) and over its frame
// counts (each `frames N` cut to the smallest N that still fails; frames lines that come to
// follow one another joined, as they run the same), round after round until nothing makes it
// smaller. Whether a candidate still fails the same way is the caller's: candidates come in
// batches, so it may judge them at once. Pure.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bv {

using ScriptLines = std::vector<std::string>;

// For each candidate, whether it fails the same way the script did.
using FailureOracle = std::function<std::vector<bool>(const std::vector<ScriptLines>&)>;

struct ShrinkOutcome {
  ScriptLines lines;
  int candidates_tried = 0;
};

// `lines` must fail the same way. `batch` candidates at most go to the oracle at once. The first
// `kept` lines stay as they are (what the script's checks need, such as `invariants`).
ShrinkOutcome shrink_script(ScriptLines lines, const FailureOracle& fails, int batch = 1,
                            std::size_t kept = 0);

// The N of a `frames N` line; 0 when the line is not one.
std::int64_t frame_count_of(const std::string& line);
// The frames that whole script runs by its `frames` lines.
std::int64_t frames_in(const ScriptLines& lines);

}  // namespace bv
