#include "engine/object_path.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

struct PathRow {
  std::string_view path;
  std::string_view problem;  // a fragment; empty: the path can name an object
};

TEST(ObjectPath, NamesWhatCanExistAndRefusesWhatCannot) {
  for (const PathRow& row : {
           PathRow{"Songs/Song5/Lock", ""},
           PathRow{"List/Panel(Clone)[1]", ""},
           PathRow{"Pads[18446744073709551615]", ""},
           PathRow{"Pads[18446744073709551616]", "\"Pads[18446744073709551616]\": [k] takes"},
           PathRow{"A/Pads[99999999999999999999999]/B", "\"Pads[99999999999999999999999]\" in"},
           PathRow{"Pads[-1]", "[k] takes a whole number"},
           PathRow{"Pads[]", "[k] takes a whole number"},
           PathRow{"Pads]", "[k] takes a whole number"},
           PathRow{"A//B", "has an empty name"},
           PathRow{"[2]", "has an empty name"},
           PathRow{"", "not empty"},
       }) {
    SCOPED_TRACE(row.path);
    const Result<> usable = check_object_path(row.path);
    if (row.problem.empty())
      EXPECT_TRUE(usable) << usable.problem().what;
    else
      EXPECT_NE(usable ? std::string::npos : usable.problem().what.find(row.problem),
                std::string::npos)
          << (usable ? "usable" : usable.problem().what);
  }
}

TEST(ObjectPath, StepsCarryTheirSiblingIndex) {
  std::string_view path = "A/B[3]/C";
  std::vector<std::pair<std::string_view, std::size_t>> steps;
  while (!path.empty()) {
    const auto step = take_path_step(path);
    ASSERT_TRUE(step);
    steps.emplace_back(step->name, step->index);
  }
  EXPECT_EQ(steps,
            (std::vector<std::pair<std::string_view, std::size_t>>{{"A", 0}, {"B", 3}, {"C", 0}}));
}

}  // namespace
}  // namespace bv
