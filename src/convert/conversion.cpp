#include "convert/conversion.hpp"

#include <filesystem>
#include <system_error>

#include "formats/ansi_format.hpp"
#include "formats/bin_format.hpp"
#include "formats/bsave_format.hpp"
#include "formats/cell_value_reader.hpp"
#include "formats/cell_value_writer.hpp"
#include "formats/data_listing_writer.hpp"
#include "formats/listing_reader.hpp"
#include "formats/picture.hpp"
#include "formats/png_format.hpp"
#include "formats/term_format.hpp"
#include "formats/xbin_format.hpp"
#include "io/fixed_text.hpp"
#include "io/input_file.hpp"
#include "io/text_input.hpp"

namespace {

constexpr const char* kEmptyFile = "the file is empty";
constexpr const char* kEmptyInput = "the input is empty";

// The values, with what cellpack can only call "err!" said in full.
bool readValues(std::FILE* input, CellImage* cells, std::string* error) {
  const ReadResult read = CellValueReader::read(input, *cells);
  if (read.error != 0) {
    *error = readErrorText(read.error);
    return false;
  }
  if (read.utf16) {
    *error = kUtf16Message;
    return false;
  }
  if (read.separatorCount != kValueCount - 1) {
    FixedText<200> problem;
    problem.appendf("%llu comma%s, where the 3000 values need 2999",
                    static_cast<unsigned long long>(read.separatorCount),
                    read.separatorCount == 1 ? "" : "s");
    if (read.lineBreakBetweenDigits) {
      problem.append("; a line break does not separate values, so end every line but the last "
                     "with a comma");
    }
    *error = problem.view();
    return false;
  }
  return true;
}

// Puts a whole 40 x 25 screen into the picture, for the window to take from.
void putScreen(const CellImage& cells, Picture* picture) {
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    picture->put(cell % kScreenColumns, cell / kScreenColumns, cells.charPlane[cell],
                 cells.attrPlane[cell]);
  }
}

// Reads a text format straight through its stream.
bool readText(Format format, const InputFile& input, const ConversionOptions& options,
              Picture* picture, std::string* error) {
  CellImage cells;
  cells.clear();
  const bool read = format == Format::kValues
                        ? readValues(input.stream(), &cells, error)
                        : ListingReader::read(input.stream(), options.firstLineNumber, &cells, error);
  if (read) {
    putScreen(cells, picture);
  }
  return read;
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
      return readBsave(input, options.columns, picture, error);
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

template <std::size_t Capacity>
bool wholeText(const FixedText<Capacity>& text, std::string* bytes, std::string* error) {
  if (text.overflowed()) {
    *error = "internal error: the output does not fit in its buffer";
    return false;
  }
  *bytes = text.view();
  return true;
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
  Picture picture(options.at, options.iceColors);
  const bool read = format == Format::kValues || format == Format::kListing
                        ? readText(format, input, options, &picture, error)
                        : readBinary(format, path, input, options, &picture, error);
  return read && picture.finish(screen, error);
}

bool writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                 std::string* bytes, std::string* error) {
  switch (format) {
    case Format::kValues: {
      ValueText text;
      CellValueWriter::write(text, screen.cells);
      return wholeText(text, bytes, error);
    }
    case Format::kListing: {
      ListingText text;
      DataListingWriter::write(text, screen.cells, options.firstLineNumber);
      return wholeText(text, bytes, error);
    }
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
