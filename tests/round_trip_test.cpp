// cellunpack's values, packed again, give the very image they came from, and its listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "formats/values/cell_value_reader.hpp"
#include "formats/values/cell_value_writer.hpp"
#include "formats/listing/data_listing_writer.hpp"
#include "formats/listing/listing_reader.hpp"
#include "text_stream.hpp"

namespace {

// The generator is taken by reference, so each call goes on with its sequence and gives a
// different image.
CellImage randomImage(std::mt19937& random) {
  CellImage image;
  // Drawn as int because the standard does not allow this distribution over 8-bit types.
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    image.charPlane[cell] = static_cast<std::uint8_t>(byte(random));
    image.attrPlane[cell] = static_cast<std::uint8_t>(byte(random));
  }
  return image;
}

TEST(RoundTripTest, ListingToValuesToListingIsExact) {
  // A fixed seed, so that a round that fails can be run again with the same image.
  std::mt19937 random(20261213);
  CellImage extremes;
  extremes.charPlane.fill(255);
  extremes.attrPlane.fill(255);
  CellImage zeros;
  zeros.clear();
  for (int round = 0; round < 20; ++round) {
    // The first two rounds take the ends of the byte range, which random images would hardly ever
    // fill a whole plane with.
    const CellImage image = round == 0 ? zeros : round == 1 ? extremes : randomImage(random);
    ListingText listing;
    DataListingWriter::write(listing, image);

    ListedScreen fromListing;
    std::string problem;
    readFromText(listing.view(), [&](std::FILE* input) {
      return ListingReader::read(input, kFirstLineNumber, &fromListing, &problem);
    });
    ASSERT_EQ(problem, "");
    // Must hold before the planes are compared: std::equal is given no end for its second range.
    ASSERT_EQ(fromListing.size, (ScreenSize{40, 25}));
    EXPECT_TRUE(std::equal(image.charPlane.begin(), image.charPlane.end(),
                           fromListing.charPlane.begin()));
    EXPECT_TRUE(std::equal(image.attrPlane.begin(), image.attrPlane.end(),
                           fromListing.attrPlane.begin()));

    ValueText values;
    // Written from what the reader returned, not from the image, so the chain runs through every
    // step.
    CellValueWriter::write(values, fromListing.planes());
    CellImage repacked;
    repacked.clear();
    const ReadResult packed = readFromText(
        values.view(), [&](std::FILE* input) { return CellValueReader::read(input, repacked); });
    EXPECT_EQ(packed.separatorCount, 2999U);
    ListingText again;
    DataListingWriter::write(again, repacked);
    // Comparing the listings is enough, as the checks above have shown that a listing carries both
    // planes exactly.
    EXPECT_EQ(again.view(), listing.view()) << "round " << round;
  }
}

}  // namespace
