#pragma once
// RunMarks: where a scenario run leaves its marks as they happen (the script's actions and
// expects, the events of the services its lines drive); the timeline keeps them. Main loop only.
#include <cstdint>
#include <string>

namespace bv {

class RunMarks {
 public:
  enum class Mark { action, held, failed };

  virtual ~RunMarks() = default;
  // A line of the script; `line` 0 when it came from elsewhere.
  virtual void add(double time_seconds, std::int64_t frame, Mark mark, std::string text,
                   int line = 0) = 0;
  // A point on a lane of events (the ad network, scene loads, the cadence counter).
  virtual void event(const std::string& lane, double time_seconds, std::string label) = 0;
};

}  // namespace bv
