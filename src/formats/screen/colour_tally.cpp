/*
 * Maps colours to the VGA palette while counting the distinct ones in a bitmap, from which note()
 * words its message.
 */
#include "formats/screen/colour_tally.hpp"

#include "io/fixed_text.hpp"

std::uint8_t ColourTally::nearest(const Rgb& colour, std::size_t colours) {
  const std::uint8_t chosen = nearestVgaColour(colour, colours);
  if (seen_.empty()) {
    // 2^18 words of 64 bits give one bit to each of the 2^24 colours.
    seen_.assign(std::size_t{1} << 18U, 0);
  }
  const auto key = static_cast<std::uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue);
  // Red 0, green 1, blue 2 makes key 258: word 4, bit 2.
  std::uint64_t& word = seen_[key >> 6U];
  const std::uint64_t bit = std::uint64_t{1} << (key & 63U);
  // A colour is judged exact or approximated at its first sight only, so repeats leave both counts
  // alone.
  if ((word & bit) == 0) {
    word |= bit;
    ++distinct_;
    const Rgb& drawn = kVgaPalette[chosen];
    approximated_ +=
        drawn.red == colour.red && drawn.green == colour.green && drawn.blue == colour.blue ? 0 : 1;
  }
  return chosen;
}

std::string ColourTally::note(std::string_view colours) const {
  if (approximated_ == 0) {
    return {};
  }
  FixedText<240> text;
  text.appendf(
      "%.*s are drawn as the nearest of the 16 text-mode colours: %llu distinct %s, "
      "%llu of them approximated",
      static_cast<int>(colours.size()), colours.data(), static_cast<unsigned long long>(distinct_),
      distinct_ == 1 ? "colour" : "colours", static_cast<unsigned long long>(approximated_));
  return std::string(text.view());
}
