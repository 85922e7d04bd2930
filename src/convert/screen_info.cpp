/*
 * Builds the text of one report by appending "name: value" lines in a fixed order, leaving out
 * those with nothing to say, such as an empty SAUCE field. The last part depends on whether a text
 * screen can hold the picture. If one can, a copy is fitted to it and its listing is costed; if
 * not, a blank window stands in and the packed figure is left out. No failure is returned: a
 * listing or fit that cannot be made only shortens the report.
 */
#include "convert/screen_info.hpp"

#include <algorithm>

#include "convert/conversion.hpp"
#include "formats/memory/basic_memory.hpp"
#include "formats/screen/code_page_437.hpp"
#include "formats/listing/listing_format.hpp"
#include "formats/listing/listing_layout.hpp"
#include "formats/listing/packed_listing.hpp"
#include "io/console.hpp"

namespace {

void addLine(std::string& text, const char* name, const std::string& value) {
  text += name;
  text += ": ";
  text += value;
  text += kTextLineEnd;
}

std::string sizeText(ScreenSize size) {
  return std::to_string(size.columns) + " x " + std::to_string(size.rows);
}

std::string fontText(const Screen& screen) {
  if (!screen.font) {
    return "none of its own (the VGA font)";
  }
  return "its own, " + std::to_string(screen.font->characters) + " characters 8 x " +
         std::to_string(screen.font->height) + " pixels";
}

// Counts line feeds, so CR LF counts once and a last line without its line feed would not count.
std::size_t lineCount(const std::string& listing) {
  return static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n'));
}

// The lines, bytes and BASIC memory of the listings of `onText`, a screen on a text screen;
// of the packed listing only when `cellsKnown`, as its length depends on the cells.
void addListingCost(std::string& text, const Screen& onText, bool cellsKnown,
                    const ConversionOptions& options) {
  const std::uint64_t cells = onText.size.cells();
  addLine(text, "listing lines",
          std::to_string(listingLineCount(cells)) + ", from " +
              std::to_string(options.firstLineNumber) + " to " +
              std::to_string(lastLineNumber(options.firstLineNumber, cells)));
  // Unlike the memory figures below, the size in bytes depends on the first line number, since its
  // digits are written out in the text.
  addLine(text, "listing bytes", std::to_string(listingSize(options.firstLineNumber, cells)));
  // What each listing of the screen costs a BASIC program once merged. A line's number takes
  // two bytes whatever its digits, so the figures are the same from any first line: they are
  // worked out from 30000, where both listings of any text screen fit.
  std::string hex;
  std::string packed;
  // Receives the reason for a failure, which is never shown: the report just ends without the
  // memory lines.
  std::string problem;
  if (!writeListing(onText, kFirstLineNumber, &hex, &problem)) {
    return;
  }
  addLine(text, "listing memory", std::to_string(mergedSize(hex)) + " bytes once merged");
  if (cellsKnown && writePackedListing(onText, kFirstLineNumber, &packed, &problem)) {
    addLine(text, "packed listing memory",
            std::to_string(mergedSize(packed)) + " bytes once merged, in " +
                std::to_string(lineCount(packed)) + " lines");
  }
}

}  // namespace

std::string describeScreen(Format format, const Screen& screen, const ConversionOptions& options) {
  std::string text;
  addLine(text, "format",
          std::string(nameOf(format)) +
              (format != Format::kListing ? "" : screen.packedListing ? " (packed)" : " (hex)"));
  if (!screen.encoding.empty()) {
    addLine(text, "encoding", screen.encoding);
  }
  for (const auto& [name, value] : screen.details) {
    addLine(text, name.c_str(), value);
  }
  // For a picture too large to convert, tooLargeRows holds the row count to report and size gives
  // only the columns. Zero means the picture was read whole.
  if (screen.tooLargeRows != 0) {
    addLine(text, "size",
            std::to_string(screen.size.columns) + " x " + std::to_string(screen.tooLargeRows) +
                " cells, more than the " + std::to_string(kLargestPictureCells) +
                " converted whole");
  } else {
    addLine(text, "size", sizeText(screen.size) + " cells");
  }
  // The order of the tests matters: a guess is reported first, and --columns is credited only for
  // a format that takes it, so an option without effect is not named as the source.
  addLine(text, "width",
          screen.guessedWidth != 0
              ? "a guess: the file does not give it (--columns says it)"
              : (options.columns && takesColumns(format) ? "as --columns gives it"
                                                         : "as the file gives it"));
  addLine(text, "ice colours", screen.iceColors ? "yes: bit 7 is a bright background"
                                                : "no: bit 7 blinks");
  addLine(text, "font", fontText(screen));
  addLine(text, "palette", screen.palette ? "its own" : "none of its own (the VGA palette)");
  const SauceText& sauce = screen.sauce;
  // The pairs hold pointers, so the SAUCE strings are not copied into the list.
  for (const auto& [name, value] : {std::pair{"title", &sauce.title},
                                    std::pair{"author", &sauce.author},
                                    std::pair{"group", &sauce.group},
                                    std::pair{"date", &sauce.date}}) {
    if (!value->empty()) {
      addLine(text, name, utf8Of(*value));
    }
  }
  for (const std::string& comment : sauce.comments) {
    addLine(text, "comment", utf8Of(comment));
  }
  // A picture too large to convert skips the search, because its size does not give its true
  // height and might seem to fit a text screen.
  const std::optional<ScreenSize> holder =
      screen.tooLargeRows != 0 ? std::nullopt : smallestTextScreenHolding(screen.size);
  if (!holder) {
    addLine(text, "text screen", "none holds it (" + std::string(kTextScreenNames) + ")");
    // What a text screen's worth of it costs, taken as a window.
    const ScreenSize window = screen.size.columns >= 80 ? ScreenSize{80, 25} : ScreenSize{40, 25};
    // A picture of 80 columns or more gets an 80 x 25 window and a narrower one 40 x 25: at 60
    // columns, an 80-column window would reach past its edge.
    addLine(text, "window",
            "a text screen of it, --size " + std::to_string(window.columns) + "x" +
                std::to_string(window.rows) + " --at COLUMN,ROW, whose listing follows");
    addListingCost(text, Screen::blank(window), false, options);
    return text;
  }
  addLine(text, "text screen", sizeText(*holder));
  // A copy, because fitting changes the screen it is given and the caller's is const.
  Screen onText = screen;
  std::string problem;
  // Fitted with default options, so the caller's choices do not affect the fit; they still reach
  // the cost lines, which need the first line number.
  if (fitScreen(Format::kListing, ConversionOptions{}, &onText, &problem)) {
    addListingCost(text, onText, true, options);
  }
  return text;
}
