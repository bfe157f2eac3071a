#include "sim/ad_network_record.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

// A network that never fills is asked again in every frame: a day of that must not pile up.
TEST(AdNetworkRecord, KeepsTheLatestRequestsAndCountsThemAll) {
  AdNetworkRecord record;
  constexpr int asked = 1000;
  for (int i = 0; i < asked; ++i) {
    record.add_request({i % 4 == 0 ? AdFormat::banner : AdFormat::rewarded,
                        "unit-" + std::to_string(i),
                        {},
                        "No fill"});
  }
  EXPECT_LE(record.requests.size(), 2 * AdNetworkRecord::kept_requests);
  EXPECT_GE(record.requests.size(), AdNetworkRecord::kept_requests);
  EXPECT_EQ(record.request_total(), static_cast<std::size_t>(asked));
  EXPECT_EQ(record.request_count(AdFormat::banner), asked / 4);
  EXPECT_EQ(record.request_count(AdFormat::rewarded), asked - asked / 4);
  EXPECT_EQ(record.requests.back().unit_id, "unit-999");
  EXPECT_EQ(record.requests.front().unit_id, "unit-" + std::to_string(record.requests_dropped));
}

}  // namespace
}  // namespace bv
