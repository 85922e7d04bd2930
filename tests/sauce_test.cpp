#include "formats/art/sauce.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "picture_input.hpp"

namespace {

// What scanSauce makes of `bytes`, read from a file.
SauceScan scanned(const std::string& bytes,
                  std::optional<std::uint64_t> cellsStart = std::nullopt) {
  const TemporaryFile file(bytes);
  InputFile input;
  std::string problem;
  EXPECT_TRUE(input.open(file.path(), &problem)) << problem;
  EXPECT_TRUE(input.makeSeekable(&problem)) << problem;
  SauceScan scan;
  EXPECT_TRUE(scanSauce(input, &scan, &problem, cellsStart)) << problem;
  return scan;
}

// A record whose words are padded with `pad`, as the programs that write them do, one way or
// the other.
std::string recordPaddedWith(char pad) {
  std::string record = "SAUCE00" + std::string(83, pad) + std::string(38, '\0');
  record.replace(7, 5, "Title");
  record.replace(42, 3, "Ann");
  record.replace(62, 4, "Mist");
  record.replace(82, 8, "19961231");
  record.replace(106, 7, "IBM VGA");
  return record;
}

TEST(SauceTest, ReadsWordsWithoutTheirPadding) {
  for (const char pad : {' ', '\0'}) {
    const SauceScan scan = scanned("ab\x1a" + recordPaddedWith(pad));
    ASSERT_TRUE(scan.sauce) << int{pad};
    EXPECT_EQ(scan.sauce->text.title, "Title") << int{pad};
    EXPECT_EQ(scan.sauce->text.author, "Ann") << int{pad};
    EXPECT_EQ(scan.sauce->text.group, "Mist") << int{pad};
    EXPECT_EQ(scan.sauce->text.date, "19961231") << int{pad};
    EXPECT_EQ(scan.sauce->fontName, "IBM VGA") << int{pad};
    EXPECT_EQ(scan.pictureEnd, 2U) << int{pad};
  }
}

// The Ctrl-Z written between a picture and its record is always the mark; a file's last
// Ctrl-Z without a record is the end-of-file mark only where it would be half a cell.
TEST(SauceTest, EndsThePictureBeforeTheCtrlZThatMarksItsEnd) {
  const std::string record = recordPaddedWith(' ');
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::uint64_t> cellsStart;
    std::uint64_t pictureEnd;
  } cases[] = {
      {"a record after a Ctrl-Z", "abc\x1a" + record, std::nullopt, 3},
      {"a record after a Ctrl-Z, in cells", "ab\x1a" + record, 0, 2},
      {"a record with no Ctrl-Z before it", "ab" + record, 0, 2},
      {"a Ctrl-Z that would be half a cell", "ab\x1a", 0, 2},
      {"a Ctrl-Z that would be half a cell from byte 1", "\x01" "ab\x1a", 1, 3},
      {"a Ctrl-Z that is a cell's attribute", "a\x1a", 0, 2},
      {"a Ctrl-Z after the cells' start only", "\x1a", 1, 1},
      {"a stream's last Ctrl-Z, which may be its own", "ab\x1a", std::nullopt, 3},
      {"an odd byte that is no Ctrl-Z", "abc", 0, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scanned(c.bytes, c.cellsStart).pictureEnd, c.pictureEnd) << c.name;
  }
}

TEST(SauceTest, WritesTheCommentsAndTheirCount) {
  const struct {
    std::size_t given;
    std::size_t written;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {255, 255}, {300, 255}};
  for (const auto& c : cases) {
    Sauce sauce;
    sauce.text.title = "Title";
    for (std::size_t line = 0; line < c.given; ++line) {
      sauce.text.comments.push_back("line " + std::to_string(line));
    }
    const std::string trailer = sauceTrailer(sauce, 2);
    const std::size_t block = c.written == 0 ? 0 : 5 + 64 * c.written;
    ASSERT_EQ(trailer.size(), 1 + block + 128) << c.given;
    const std::string record = trailer.substr(1 + block);
    EXPECT_EQ(static_cast<unsigned char>(record[104]), c.written) << c.given;
    if (c.written != 0) {
      EXPECT_EQ(trailer.substr(1, 5 + 6), "COMNTline 0") << c.given;
    }
    // And read back as they were written.
    const SauceScan scan = scanned("ab" + trailer);
    ASSERT_TRUE(scan.sauce) << c.given;
    ASSERT_EQ(scan.sauce->text.comments.size(), c.written) << c.given;
    if (c.written != 0) {
      EXPECT_EQ(scan.sauce->text.comments.back(), "line " + std::to_string(c.written - 1));
    }
    EXPECT_EQ(scan.pictureEnd, 2U) << c.given;
  }
}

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
