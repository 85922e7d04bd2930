#include "convert/conversion.hpp"

#include <cstring>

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

// The values, with what cellpack can only call "err!" said in full.
std::string readValues(std::FILE* input, CellImage& cells) {
  const ReadResult read = CellValueReader::read(input, cells);
  if (read.error != 0) {
    return readErrorText(read.error);
  }
  if (read.utf16) {
    return kUtf16Message;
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
    return std::string(problem.view());
  }
  return {};
}

std::string readListing(std::FILE* input, const ConversionOptions& options, CellImage& cells) {
  const ListingResult read = ListingReader::read(input, cells, options.firstLineNumber);
  if (read.readError != 0) {
    return readErrorText(read.readError);
  }
  return std::string(read.problem.view());
}

// Puts a whole 40 x 25 screen into the picture, for the window to take from.
void putScreen(const CellImage& cells, Picture& picture) {
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    picture.put(cell % kScreenColumns, cell / kScreenColumns, cells.charPlane[cell],
                cells.attrPlane[cell]);
  }
}

template <std::size_t Capacity>
std::string wholeText(const FixedText<Capacity>& text, std::string& bytes) {
  if (text.overflowed()) {
    return "internal error: the output does not fit in its buffer";
  }
  bytes = text.view();
  return {};
}

}  // namespace

std::string readScreen(Format format, const std::string& path, const ConversionOptions& options,
                       Screen& screen) {
  InputFile input;
  std::string problem;
  if (!input.open(path, &problem)) {
    return problem;
  }
  Picture picture(options);
  if (format == Format::kValues || format == Format::kListing) {
    CellImage cells;
    cells.clear();
    problem = format == Format::kValues ? readValues(input.stream(), cells)
                                        : readListing(input.stream(), options, cells);
    if (problem.empty()) {
      putScreen(cells, picture);
    }
  } else if (!input.makeSeekable(&problem)) {
    // `problem` says why
  } else if (format == Format::kBin) {
    problem = readBin(input, options, picture);
  } else if (format == Format::kXbin) {
    problem = readXbin(input, picture);
  } else if (format == Format::kAnsi) {
    problem = readAnsi(input, options, picture);
  } else if (format == Format::kBsave) {
    problem = readBsave(input, options, picture);
  } else {
    problem = "cannot be read";
  }
  return problem.empty() ? picture.finish(screen) : problem;
}

std::string writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                        std::string& bytes) {
  std::string problem;
  switch (format) {
    case Format::kValues: {
      ValueText text;
      CellValueWriter::write(text, screen.cells);
      return wholeText(text, bytes);
    }
    case Format::kListing: {
      ListingText text;
      DataListingWriter::write(text, screen.cells, options.firstLineNumber);
      return wholeText(text, bytes);
    }
    case Format::kBin:
      bytes = writeBin(screen);
      break;
    case Format::kXbin:
      bytes = writeXbin(screen);
      break;
    case Format::kAnsi:
      bytes = writeAnsi(screen, problem);
      break;
    case Format::kBsave:
      bytes = writeBsave(screen);
      break;
    case Format::kPng:
      bytes = writePng(screen, problem);
      break;
    case Format::kTerm:
      bytes = writeTerm(screen);
      break;
  }
  return problem;
}
