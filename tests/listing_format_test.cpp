/*
 * Checks the listing format in both directions: a screen of patterned cells is written as text by
 * writeListing or writePackedListing, then read back by readListing through a temporary stream and
 * compared cell by cell. Reading and writing must be given the same first line number. Other tests
 * edit a packed listing's remark before reading, match the hex form against DataListingWriter, and
 * try sizes and line numbers that the writer must refuse.
 */
#include "formats/listing/listing_format.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/listing/data_listing_writer.hpp"
#include "formats/listing/packed_listing.hpp"
#include "text_stream.hpp"

namespace {

struct Outcome {
  std::string problem;  // "" when the listing was read
  Screen screen;
};

// Whatever readListing returns is dropped, so callers judge the read by `problem` and must check
// it before they trust `screen`.
Outcome readText(const std::string& text, int firstLineNumber) {
  return readFromText(text, [firstLineNumber](std::FILE* input) {
    Outcome outcome;
    readListing(input, firstLineNumber, &outcome.screen, &outcome.problem);
    return outcome;
  });
}

// Fills a screen so that a lost, moved or swapped byte shows in a comparison.
Screen patterned(ScreenSize size) {
  Screen screen = Screen::blank(size);
  for (std::size_t at = 0; at < screen.cells.size(); ++at) {
    // Kept to its low 8 bits: byte 1 is 37, and byte 7 is 259 - 256 = 3. The at / 256 term shifts
    // each block of 256 by one, so byte 256 is 1 where byte 0 is 0, and blocks do not repeat their
    // neighbours.
    screen.cells[at] = static_cast<std::uint8_t>(at * 37 + at / 256);
  }
  return screen;
}

TEST(ListingFormatTest, WhatIsWrittenReadsBackTheSame) {
  for (const ScreenSize size : kTextScreens) {
    // 55519 is the highest start that the longest listing, 80 x 50, can have: 55519 + 10010 =
    // 65529.
    for (const int first : {30000, 0, 55519}) {
      const Screen screen = patterned(size);
      std::string bytes;
      std::string problem;
      ASSERT_TRUE(writeListing(screen, first, &bytes, &problem)) << problem;
      const Outcome outcome = readText(bytes, first);
      ASSERT_EQ(outcome.problem, "");
      EXPECT_EQ(outcome.screen.size, size);
      EXPECT_EQ(outcome.screen.cells, screen.cells) << size.columns << " x " << size.rows;
    }
  }
}

TEST(ListingFormatTest, ReadsAPackedListingWhateverBlanksStandBeforeItsRemark) {
  const Screen screen = patterned({40, 25});
  std::string packed;
  std::string problem;
  ASSERT_TRUE(writePackedListing(screen, 30000, &packed, &problem)) << problem;
  // The cut after 5 characters below relies on this prefix: it falls between the line number and
  // its blank.
  ASSERT_EQ(packed.substr(0, 10), "30000 REM ");
  for (const std::string& blanks : {std::string(), std::string("\t"), std::string(40, ' ')}) {
    const Outcome outcome = readText(packed.substr(0, 5) + blanks + packed.substr(5), 30000);
    EXPECT_EQ(outcome.problem, "") << blanks.size() << " more blanks";
    EXPECT_EQ(outcome.screen.cells, screen.cells) << blanks.size() << " more blanks";
  }
}

TEST(ListingFormatTest, ReadsAPackedListingWhoseRemarkIsChangedOrGone) {
  // The coding gives the size; a remark that names a packed screen must name that one.
  for (const ScreenSize size : kTextScreens) {
    const Screen screen = patterned(size);
    std::string packed;
    std::string problem;
    ASSERT_TRUE(writePackedListing(screen, 30000, &packed, &problem)) << problem;
    // The DATA lines alone, without the remark line, so that each case can put its own first line,
    // or none, before them.
    const std::string data = packed.substr(packed.find("\r\n") + 2);
    const std::string columns = std::to_string(size.columns);
    const std::string rows = std::to_string(size.rows);
    // With 80 columns this names another text screen than `size` each time: 80 x 25 for 80 x 50,
    // and 80 x 50 for the rest.
    const std::string otherRows = size.rows == 50 ? "25" : "50";
    const struct {
      std::string first;  // line 30000
      std::string problem;
    } cases[] = {
        {"", ""},
        {"30000 REM PACKED SCREEN " + columns + " X " + rows + "\r\n", ""},
        {"30000 ' my title screen\r\n", ""},
        {"30000 REM packed screen 80 x " + otherRows + "\r\n",
         "line 30000: the remark's size is not the one its DATA gives: " + columns + " x " + rows},
    };
    for (const auto& c : cases) {
      const Outcome outcome = readText(c.first + data, 30000);
      EXPECT_EQ(outcome.problem, c.problem) << c.first << columns << " x " << rows;
      if (c.problem.empty()) {
        EXPECT_EQ(outcome.screen.size, size) << c.first;
        EXPECT_EQ(outcome.screen.cells, screen.cells) << c.first;
        EXPECT_TRUE(outcome.screen.packedListing) << c.first;
      }
    }
  }
}

TEST(ListingFormatTest, WritesA40By25ScreenAsCellpackDoes) {
  const Screen screen = patterned({40, 25});
  CellImage image;
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    // A screen holds each cell as a character byte and then its attribute, so cell 1 is bytes 2
    // and 3; the image keeps them in separate planes.
    image.charPlane[cell] = screen.cells[2 * cell];
    image.attrPlane[cell] = screen.cells[2 * cell + 1];
  }
  ListingText cellpacks;
  DataListingWriter::write(cellpacks, image, 9000);
  std::string bytes;
  std::string problem;
  ASSERT_TRUE(writeListing(screen, 9000, &bytes, &problem)) << problem;
  EXPECT_EQ(bytes, cellpacks.view());
}

TEST(ListingFormatTest, RefusesWhatBasicCannotHold) {
  const struct {
    ScreenSize size;
    int first;
    const char* problem;
  } cases[] = {
      {{80, 24}, 30000,
       "the listing format holds a 40 x 25, 80 x 25, 80 x 43 or 80 x 50 screen only, not 80 x 24"},
      {{40, 50}, 30000,
       "the listing format holds a 40 x 25, 80 x 25, 80 x 43 or 80 x 50 screen only, not 40 x 50"},
      // 1002 lines, 10010 past the first.
      {{80, 50}, 55520,
       "the listing of the 80 x 50 screen from line 55520 would end at line 65530, past 65529, "
       "BASIC's largest line number"},
      {{40, 25}, 63020,
       "the listing of the 40 x 25 screen from line 63020 would end at line 65530, past 65529, "
       "BASIC's largest line number"},
      {{80, 50}, 55519, ""},
      {{40, 25}, 63019, ""},
  };
  for (const auto& c : cases) {
    std::string bytes;
    std::string problem;
    // An empty `problem` marks a case that must be written, such as 63019 + 2510 = 65529, the last
    // number allowed.
    EXPECT_EQ(writeListing(Screen::blank(c.size), c.first, &bytes, &problem), *c.problem == '\0');
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
