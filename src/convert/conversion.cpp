#include "convert/conversion.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "formats/ansi_format.hpp"
#include "formats/bin_format.hpp"
#include "formats/bsave_format.hpp"
#include "formats/listing_format.hpp"
#include "formats/packed_listing.hpp"
#include "formats/picture.hpp"
#include "formats/png_format.hpp"
#include "formats/term_format.hpp"
#include "formats/values_format.hpp"
#include "formats/xbin_format.hpp"
#include "io/fixed_text.hpp"
#include "io/input_file.hpp"

namespace {

constexpr const char* kEmptyFile = "the file is empty";
constexpr const char* kEmptyInput = "the input is empty";

// Puts a whole screen into the picture, for the window to take from.
void putScreen(const Screen& screen, Picture* picture) {
  picture->extendTo(screen.size.columns, screen.size.rows);
  for (std::uint32_t row = 0; row < screen.size.rows; ++row) {
    for (std::uint32_t column = 0; column < screen.size.columns; ++column) {
      picture->put(column, row, screen.character(column, row), screen.attribute(column, row));
    }
  }
}

// Reads a text format straight through its stream.
bool readText(Format format, const InputFile& input, const ConversionOptions& options,
              Picture* picture, std::string* error) {
  Screen screen;
  const bool read = format == Format::kValues
                        ? readValues(input.stream(), &screen, error)
                        : readListing(input.stream(), options.firstLineNumber, &screen, error);
  if (read) {
    putScreen(screen, picture);
  }
  return read;
}

// The formats that hold exactly the PC's text screens, and no picture of another size.
bool holdsOnlyTextScreens(Format format) {
  return format == Format::kValues || format == Format::kListing || format == Format::kBsave;
}

// Reads a binary format, which may need to look at its end (SAUCE) first.
bool readBinary(Format format, const std::string& path, InputFile& input,
                const ConversionOptions& options, Picture* picture, std::string* error) {
  if (!input.makeSeekable(error)) {
    return false;
  }
  if (input.size() == 0) {
    *error = path == "-" ? kEmptyInput : kEmptyFile;
    return false;
  }
  switch (format) {
    case Format::kBin:
      return readBin(input, options.columns, picture, error);
    case Format::kXbin:
      return readXbin(input, picture, error);
    case Format::kAnsi:
      return readAnsi(input, options.columns, picture, error);
    case Format::kBsave:
      return readBsave(input, options.size, options.columns, picture, error);
    default:
      *error = "cannot be read";
      return false;
  }
}

// A named file that is empty, whatever its format says; standard input and devices can only
// tell by being read.
bool isEmptyFile(const std::string& path) {
  std::error_code failed;
  return path != "-" && std::filesystem::is_regular_file(path, failed) &&
         std::filesystem::file_size(path, failed) == 0;
}

}  // namespace

bool readScreen(Format format, const std::string& path, const ConversionOptions& options,
                Screen* screen, std::string* error) {
  InputFile input;
  if (!input.open(path, error)) {
    return false;
  }
  if (isEmptyFile(path)) {
    *error = kEmptyFile;
    return false;
  }
  Picture picture(options.window(), options.iceColors);
  const bool read = format == Format::kValues || format == Format::kListing
                        ? readText(format, input, options, &picture, error)
                        : readBinary(format, path, input, options, &picture, error);
  return read && picture.finish(screen, error);
}

bool fitScreen(Format format, const ConversionOptions& options, Screen* screen,
               std::string* error) {
  if (!holdsOnlyTextScreens(format) || isTextScreen(screen->size)) {
    return true;
  }
  const ScreenSize size = screen->size;
  FixedText<320> problem;
  if (options.window()) {
    problem.appendf("%s holds a text screen of %s cells, not %u x %u: choose one with --size",
                    std::string(nameOf(format)).c_str(), kTextScreenNames, size.columns,
                    size.rows);
    *error = problem.view();
    return false;
  }
  const auto* fits = std::find_if(kTextScreens.begin(), kTextScreens.end(), [size](ScreenSize text) {
    return size.columns <= text.columns && size.rows <= text.rows;
  });
  if (fits == kTextScreens.end()) {
    problem.appendf("the picture is %u x %u cells, larger than any text screen (%s)",
                    size.columns, size.rows, kTextScreenNames);
    std::string guess;
    if (screen->guessedWidth != 0) {
      FixedText<160> note;
      note.appendf("; its width of %u columns is a guess, as the file does not give it: say the "
                   "real one with --columns N, or",
                   screen->guessedWidth);
      guess = note.view();
    } else {
      guess = ";";
    }
    *error = std::string(problem.view()) + guess +
             " choose the screen with --size COLUMNSxROWS and the part to take with --at "
             "COLUMN,ROW";
    return false;
  }
  Screen fitted = Screen::blank(*fits);
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    std::copy_n(screen->cells.begin() + 2 * std::ptrdiff_t{row} * size.columns,
                2 * std::size_t{size.columns},
                fitted.cells.begin() + 2 * std::ptrdiff_t{row} * fits->columns);
  }
  fitted.iceColors = screen->iceColors;
  fitted.palette = screen->palette;
  fitted.font = std::move(screen->font);
  fitted.sauce = std::move(screen->sauce);
  *screen = std::move(fitted);
  return true;
}

bool writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                 std::string* bytes, std::string* error) {
  switch (format) {
    case Format::kValues:
      return writeValues(screen, bytes, error);
    case Format::kListing:
      return options.packed ? writePackedListing(screen, options.firstLineNumber, bytes, error)
                            : writeListing(screen, options.firstLineNumber, bytes, error);
    case Format::kBin:
      return writeBin(screen, bytes, error);
    case Format::kXbin:
      return writeXbin(screen, bytes, error);
    case Format::kAnsi:
      return writeAnsi(screen, bytes, error);
    case Format::kBsave:
      return writeBsave(screen, bytes, error);
    case Format::kPng:
      return writePng(screen, bytes, error);
    case Format::kTerm:
      return writeTerm(screen, bytes, error);
  }
  *error = "cannot be written";
  return false;
}

std::string leftOut(Format format, const Screen& screen) {
  // XBin holds a palette and a font, and a PNG is drawn with them.
  if (format == Format::kXbin || format == Format::kPng) {
    return {};
  }
  if (screen.palette && screen.font) {
    return "the palette and font";
  }
  if (screen.palette) {
    return "the palette";
  }
  return screen.font ? "the font" : "";
}
