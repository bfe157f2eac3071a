#include "testing/script_shrinker.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace bv {
namespace {

std::int64_t frames_run_by(ScriptLines::const_iterator begin, ScriptLines::const_iterator end);

class Shrinker {
 public:
  Shrinker(const FailureOracle& fails, int batch)
      : m_fails(&fails), m_batch(static_cast<std::size_t>(std::max(batch, 1))) {}

  // The first candidate, in order, that still fails; judged a batch at a time.
  std::optional<std::size_t> first_failing(const std::vector<ScriptLines>& candidates) {
    for (std::size_t start = 0; start < candidates.size(); start += m_batch) {
      const std::size_t end = std::min(candidates.size(), start + m_batch);
      const std::vector<ScriptLines> slice(candidates.begin() + static_cast<long>(start),
                                           candidates.begin() + static_cast<long>(end));
      const std::vector<bool> verdicts = (*m_fails)(slice);
      m_tried += static_cast<int>(slice.size());
      for (std::size_t i = 0; i < verdicts.size() && i < slice.size(); ++i) {
        if (verdicts[i]) return start + i;
      }
    }
    return std::nullopt;
  }

  // Takes chunks away: n chunks, each candidate the script without one, and without its actions
  // but with its frames (a failure that needs hours of frames before it keeps them while the
  // actions among them go); one that fails is kept (and the chunks stay as many, of it); when
  // none fails, twice as many, down to single lines.
  // Each round starts at the chunk where the last one went: those before it were just tried, and
  // a long script would otherwise be tried again from its start for every line that goes.
  ScriptLines without_lines(ScriptLines lines) {
    std::size_t chunks = 2;
    std::size_t first = 0;
    while (lines.size() >= 2) {
      chunks = std::min(chunks, lines.size());
      first = std::min(first, chunks - 1);
      std::vector<ScriptLines> candidates;
      std::vector<std::size_t> chunk_of;
      for (std::size_t n = 0; n < chunks; ++n) {
        const std::size_t i = (first + n) % chunks;
        const auto begin = lines.begin() + static_cast<long>(lines.size() * i / chunks);
        const auto end = lines.begin() + static_cast<long>(lines.size() * (i + 1) / chunks);
        const std::int64_t frames = frames_run_by(begin, end);
        ScriptLines rest(lines.begin(), begin);
        rest.insert(rest.end(), end, lines.end());
        candidates.push_back(rest);
        chunk_of.push_back(i);
        if (end - begin < 2 && frame_count_of(*begin) > 0) continue;  // the same as it is
        rest.insert(rest.begin() + (begin - lines.begin()), "frames " + std::to_string(frames));
        candidates.push_back(std::move(rest));
        chunk_of.push_back(i);
      }
      if (const auto found = first_failing(candidates)) {
        lines = std::move(candidates[*found]);
        first = chunk_of[*found];
        chunks = std::max<std::size_t>(chunks - 1, 2);
      } else if (chunks == lines.size()) {
        break;
      } else {
        chunks *= 2;
        first = 0;
      }
    }
    return lines;
  }

  // Each `frames N` line to the smallest count that still fails, searched with a batch of counts
  // spread over what is left between the largest that did not fail and the smallest that did.
  ScriptLines fewer_frames(ScriptLines lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::int64_t fails_at = frame_count_of(lines[i]);
      if (fails_at == 0) continue;
      std::int64_t holds_at = 0;  // without the line: the line pass tried that
      while (fails_at - holds_at > 1) {
        const std::int64_t span = fails_at - holds_at;
        const std::int64_t points =
            std::min<std::int64_t>(static_cast<std::int64_t>(m_batch), span - 1);
        std::vector<std::int64_t> counts;
        std::vector<ScriptLines> candidates;
        for (std::int64_t k = 1; k <= points; ++k) {
          // With room for more than one, the last is one less than fails: a count that cannot go
          // lower (a fault that needs all its hours) is then settled in one batch.
          counts.push_back(k == points && points > 1 ? fails_at - 1
                                                     : holds_at + span * k / (points + 1));
          ScriptLines candidate = lines;
          candidate[i] = "frames " + std::to_string(counts.back());
          candidates.push_back(std::move(candidate));
        }
        const auto found = first_failing(candidates);
        if (found) {
          fails_at = counts[*found];
          if (*found > 0) holds_at = counts[*found - 1];
        } else {
          holds_at = counts.back();
        }
      }
      lines[i] = "frames " + std::to_string(fails_at);
    }
    return lines;
  }

  // The shortest end of the script that fails by itself, from a fresh start, or after the
  // frames the lines before it ran: a failure often needs only the last few things the user did,
  // some of them only once the app has run for hours.
  ScriptLines last_lines(ScriptLines lines) {
    std::vector<ScriptLines> candidates;
    for (std::size_t count = 1; count < lines.size(); count *= 2) {
      const auto from = lines.end() - static_cast<long>(count);
      candidates.emplace_back(from, lines.end());
      const std::int64_t before = frames_run_by(lines.begin(), from);
      if (before == 0) continue;
      candidates.push_back({"frames " + std::to_string(before)});
      candidates.back().insert(candidates.back().end(), from, lines.end());
    }
    if (const auto found = first_failing(candidates)) return std::move(candidates[*found]);
    return lines;
  }

  int tried() const { return m_tried; }

 private:
  const FailureOracle* m_fails;
  std::size_t m_batch;
  int m_tried = 0;
};

// The frames a stretch of lines runs, near enough to keep the time a late fault needs when its
// actions go: a frames line its count, a drag its frames, any other line one (a tap, a key).
std::int64_t frames_run_by(ScriptLines::const_iterator begin, ScriptLines::const_iterator end) {
  std::int64_t total = 0;
  for (auto line = begin; line != end; ++line) {
    if (const std::int64_t count = frame_count_of(*line); count > 0) {
      total += count;
    } else if (line->starts_with("drag ") && std::count(line->begin(), line->end(), ' ') == 4) {
      const std::string_view last = std::string_view(*line).substr(line->rfind(' ') + 1);
      std::int64_t frames = 0;
      const auto [stop, error] = std::from_chars(last.data(), last.data() + last.size(), frames);
      total += error == std::errc() && stop == last.data() + last.size() && frames > 0 ? frames : 1;
    } else {
      total += 1;
    }
  }
  return total;
}

// Frames lines one after another run as one: joined, they are one line to take away or shorten.
ScriptLines joined_frames(ScriptLines lines) {
  ScriptLines out;
  for (std::string& line : lines) {
    const std::int64_t count = frame_count_of(line);
    if (count > 0 && !out.empty() && frame_count_of(out.back()) > 0)
      out.back() = "frames " + std::to_string(frame_count_of(out.back()) + count);
    else
      out.push_back(std::move(line));
  }
  return out;
}

}  // namespace

std::int64_t frame_count_of(const std::string& line) {
  if (!line.starts_with("frames ")) return 0;
  std::int64_t count = 0;
  const char* begin = line.data() + 7;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(begin, end, count);
  return error == std::errc() && stop == end && count > 0 ? count : 0;
}

std::int64_t frames_in(const ScriptLines& lines) {
  std::int64_t total = 0;
  for (const std::string& line : lines) total += frame_count_of(line);
  return total;
}

ShrinkOutcome shrink_script(ScriptLines lines, const FailureOracle& fails, int batch,
                            std::size_t kept) {
  kept = std::min(kept, lines.size());
  const ScriptLines head(lines.begin(), lines.begin() + static_cast<long>(kept));
  // The shrinker sees the rest; the oracle always the whole.
  const FailureOracle with_head = [&](const std::vector<ScriptLines>& candidates) {
    if (head.empty()) return fails(candidates);
    std::vector<ScriptLines> whole;
    for (const ScriptLines& candidate : candidates) {
      whole.push_back(head);
      whole.back().insert(whole.back().end(), candidate.begin(), candidate.end());
    }
    return fails(whole);
  };
  Shrinker shrinker(with_head, batch);
  ScriptLines rest(lines.begin() + static_cast<long>(kept), lines.end());
  rest = shrinker.last_lines(std::move(rest));
  while (true) {
    const std::size_t size_before = rest.size();
    const std::int64_t frames_before = frames_in(rest);
    rest = joined_frames(shrinker.fewer_frames(shrinker.without_lines(std::move(rest))));
    if (rest.size() == size_before && frames_in(rest) == frames_before) break;
  }
  ScriptLines result = head;
  result.insert(result.end(), rest.begin(), rest.end());
  return {std::move(result), shrinker.tried()};
}

}  // namespace bv
