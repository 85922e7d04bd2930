// libFuzzer target: drives arbitrary bytes through the reader and the writer and checks
// properties that hold for every input, against a second, deliberately simple model of the
// packing rules.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cell_image.hpp"
#include "formats/values/cell_value_reader.hpp"
#include "formats/listing/data_listing_writer.hpp"
#include "formats/values/values_format.hpp"
#include "memory_stream.hpp"
#include "require.hpp"

namespace {

// What one pass through CellValueReader gives: the packed image and the two facts about the input
// that are checked apart from it.
struct Packed {
  std::uint64_t separatorCount = 0;
  bool utf16 = false;
  CellImage image;
};

// The image is cleared before the read, so that cells the input never reaches compare equal to the
// model's, which start at zero.
Packed readBytes(const std::string& bytes) {
  Packed packed;
  packed.image.clear();
  const ReadResult result = readFromMemory(
      bytes, [&packed](std::FILE* input) { return CellValueReader::read(input, packed.image); });
  require(result.error == 0, "a memory stream reads without error");
  packed.separatorCount = result.separatorCount;
  packed.utf16 = result.utf16;
  return packed;
}

std::string withoutCarriageReturns(std::string bytes) {
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  return bytes;
}

// The model: one field converted on its own, as a whole string.
std::uint32_t modelValue(const std::string& field) {
  // Blanks are skipped only ahead of the number: the space and the codes 9 to 13.
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) {
    ++i;
  }
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  // The remainder is taken after every digit, so a number of any length wraps at 32 bits without
  // overflowing the 64: 4294967297 gives 1. The first byte that is no digit ends the number, so
  // "12x" is 12 and an empty field is 0.
  std::uint64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = (value * 10 + static_cast<std::uint64_t>(field[i] - '0')) % (1ULL << 32U);
  }
  // "-1" becomes 4294967295, whose low byte is 0xFF. The outer remainder matters for "-0", which
  // would otherwise be 2^32.
  if (negative) {
    value = ((1ULL << 32U) - value) % (1ULL << 32U);
  }
  return static_cast<std::uint32_t>(value);
}

// The model: the text as modelText() gives it, split on commas, each field packed by its
// number into a screen of `cells` cells; the last field, ended by no comma, goes into the
// attribute byte of its cell.
struct ModelPlanes {
  std::uint64_t separatorCount = 0;
  std::vector<std::uint8_t> chars;
  std::vector<std::uint8_t> attrs;
};

// `cells` must not be 0, since the field's number is reduced by it. The list starts with one empty
// field, so an empty text is one value of 0 with no separators.
ModelPlanes modelPack(const std::string& bytes, std::size_t cells) {
  const std::string text = modelText(bytes).text;
  std::vector<std::string> fields(1);
  for (const char byte : text) {
    if (byte == ',') {
      fields.emplace_back();
    } else {
      fields.back() += byte;
    }
  }
  ModelPlanes packed;
  packed.chars.assign(cells, 0);
  packed.attrs.assign(cells, 0);
  packed.separatorCount = fields.size() - 1;
  for (std::size_t n = 0; n < fields.size(); ++n) {
    const std::uint32_t v = modelValue(fields[n]);
    const std::size_t cell = n % cells;
    auto& attr = packed.attrs[cell];
    // This case comes first because the last field goes to the attributes wherever it falls. The
    // text "65" alone leaves character 0 at zero and makes attribute 0 equal 65; with 1000 cells,
    // a last field numbered 3000 wraps to cell 0.
    if (n + 1 == fields.size()) {
      attr = static_cast<std::uint8_t>(attr | (v & 0xFFU));
    } else if (n < cells) {
      // The first run gives the characters, and any of bits 8 to 11 also sets the attribute's top
      // bit: 321 (0x141) gives character 0x41 and attribute 0x80.
      packed.chars[cell] = static_cast<std::uint8_t>(v & 0xFFU);
      attr = static_cast<std::uint8_t>(attr | ((v & 0xF00U) != 0 ? 0x80U : 0U));
    } else if (n < 2 * cells) {
      // The second run fills the attribute's high half from the value's low four bits, so 0x1F
      // gives 0xF0. All runs are ORed in, so no bit set earlier is lost.
      attr = static_cast<std::uint8_t>(attr | ((v * 16U) & 0xF0U));
    } else if (n < 3 * cells) {
      // The third run adds its whole low byte, not just the low half. Later fields, except the
      // last, are counted but change nothing.
      attr = static_cast<std::uint8_t>(attr | (v & 0xFFU));
    }
  }
  return packed;
}

bool sameImage(const CellImage& a, const CellImage& b) {
  return a.charPlane == b.charPlane && a.attrPlane == b.attrPlane;
}

std::string listingOf(const CellImage& image) {
  ListingText text;
  DataListingWriter::write(text, image);
  require(!text.overflowed(), "the listing fits");
  return std::string(text.view());
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;  // lower case is not the format
}

// The listing is 252 numbered CR LF lines, and its hex bytes read back give the image.
void checkListing(const CellImage& image) {
  const std::string text = listingOf(image);
  require(text.size() == 9029, "the listing is 9029 bytes");
  CellImage readBack;
  readBack.clear();
  std::size_t pos = 0;
  for (int line = 0; line < 252; ++line) {
    const std::string number = std::to_string(30000 + 10 * line);
    require(text.compare(pos, number.size(), number) == 0, "lines are numbered 30000 by 10");
    pos += number.size();
    if (line == 0 || line == 126) {
      const std::string remark = line == 0 ? " ' chars" : " ' attr";
      require(text.compare(pos, remark.size(), remark) == 0, "remarks head both sections");
      pos += remark.size();
    } else {
      require(text.compare(pos, 6, " data ") == 0, "DATA lines start with \" data \"");
      pos += 6;
      const bool chars = line < 126;
      const int firstCell = (chars ? line - 1 : line - 127) * 8;
      for (int i = 0; i < 8; ++i) {
        const int high = hexDigit(text[pos]);
        const int low = hexDigit(text[pos + 1]);
        require(high >= 0 && low >= 0, "bytes are two upper-case hex digits");
        auto& plane = chars ? readBack.charPlane : readBack.attrPlane;
        plane[static_cast<std::size_t>(firstCell + i)] = static_cast<std::uint8_t>(high * 16 + low);
        pos += 2;
        if (i < 7) {
          require(text[pos] == ',', "bytes are separated by commas");
          ++pos;
        }
      }
    }
    require(text.compare(pos, 2, "\r\n") == 0, "every line ends in CR LF");
    pos += 2;
  }
  require(pos == text.size(), "nothing follows the last line");
  require(sameImage(readBack, image), "the listing reads back as the image");
}

// cellconv's reader of the values takes a screen of any size whose count of values is right.
void checkValuesOfEveryScreen(const std::string& bytes, const ModelText& text,
                              std::uint64_t separatorCount) {
  Screen screen;
  std::string problem;
  const bool read = readFromMemory(bytes, [&screen, &problem](std::FILE* input) {
    return readValues(input, &screen, &problem);
  });
  const std::uint64_t cells = (separatorCount + 1) / 3;
  // The remainder has to be tested because the division above rounds down: 3001 values also give
  // 1000 cells, but are no screen.
  const bool textScreen = (separatorCount + 1) % 3 == 0 &&
                          (cells == 1000 || cells == 2000 || cells == 3440 || cells == 4000);
  // The equality works both ways: a wrong count must be refused and a right one accepted, while
  // UTF-16 text is refused even with a right count.
  require(read == (textScreen && !text.utf16), "a screen's count of values is read, no other");
  if (!read) {
    require(!problem.empty(), "a refusal says why");
    return;
  }
  // Only an accepted count gets here, so `cells` is at least 1000 and the model never divides by
  // zero.
  const ModelPlanes model = modelPack(bytes, static_cast<std::size_t>(cells));
  require(screen.size.columns == (cells == 1000 ? 40U : 80U) &&
              screen.cells.size() == 2 * cells,
          "the count tells the screen");
  // The screen keeps character and attribute side by side, the model in separate planes.
  for (std::size_t cell = 0; cell < cells; ++cell) {
    require(screen.cells[2 * cell] == model.chars[cell] &&
                screen.cells[2 * cell + 1] == model.attrs[cell],
            "the screen's reader agrees with the model");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Packed packed = readBytes(bytes);

  const ModelText text = modelText(bytes);
  require(packed.utf16 == text.utf16, "UTF-16 is recognised by its byte-order mark");
  require(packed.separatorCount ==
              static_cast<std::uint64_t>(std::count(text.text.begin(), text.text.end(), ',')),
          "the count is the number of commas in the text, before the first Ctrl-Z");

  // The bytes are removed before reading, so a carriage return inside a number must not split it:
  // "1\r2" has to pack as "12" does.
  const Packed fromWithoutCr = readBytes(withoutCarriageReturns(bytes));
  require(fromWithoutCr.separatorCount == packed.separatorCount &&
              sameImage(fromWithoutCr.image, packed.image),
          "carriage returns change nothing");

  const ModelPlanes model = modelPack(bytes, kCellCount);
  require(model.separatorCount == packed.separatorCount &&
              std::equal(model.chars.begin(), model.chars.end(), packed.image.charPlane.begin()) &&
              std::equal(model.attrs.begin(), model.attrs.end(), packed.image.attrPlane.begin()),
          "the reader agrees with the model");
  checkValuesOfEveryScreen(bytes, text, model.separatorCount);

  checkListing(packed.image);
  // Any image at all, taken straight from the input bytes.
  CellImage raw;
  // Clearing first leaves zeros wherever the input is too short to fill both planes.
  raw.clear();
  // `charBytes` never exceeds `size`, so the subtraction below cannot wrap and the attributes
  // start within the input or at its end.
  const std::size_t charBytes = std::min(size, raw.charPlane.size());
  std::copy_n(data, charBytes, raw.charPlane.begin());
  std::copy_n(data + charBytes, std::min(size - charBytes, raw.attrPlane.size()),
              raw.attrPlane.begin());
  // The listing must hold for whatever bytes the planes contain, not just for images that came
  // from the reader.
  checkListing(raw);
  return 0;
}
