#include "formats/sauce.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The CCYYMMDD date of a record made when SOURCE_DATE_EPOCH says it is `epoch`.
std::string dateAt(const char* epoch) {
  setenv("SOURCE_DATE_EPOCH", epoch, 1);
  const auto trailer = sauceTrailer(Sauce{}, 0);
  unsetenv("SOURCE_DATE_EPOCH");
  return std::string(trailer.data() + 1 + 82, 8);
}

TEST(SauceTest, DatesTheRecordInUniversalTime) {
  const struct {
    const char* epoch;
    const char* date;
  } cases[] = {
      {"0", "19700101"},
      {"-1", "19691231"},           // the last second of 1969
      {"946684800", "20000101"},    // 2000-01-01T00:00:00Z
      {"951782399", "20000228"},    // a second before the leap day
      {"951782400", "20000229"},
      {"253402300799", "99991231"}, // the last second that has a four-digit year
      {"253402300800", "00000000"}, // year 10000: no date
      {"-62167219201", "00000000"}, // before year 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dateAt(c.epoch), c.date) << c.epoch;
  }
}

}  // namespace
