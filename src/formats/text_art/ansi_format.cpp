#include "formats/text_art/ansi_format.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "file_bytes.hpp"
#include "formats/art/sauce.hpp"
#include "formats/text_art/ansi_terminal.hpp"
#include "io/fixed_text.hpp"

namespace {

// The bytes that an ANSI reader takes as controls, so that no cell can hold them.
bool isControl(std::uint8_t character) {
  return character == kTab || character == kLineFeed || character == kCarriageReturn ||
         character == static_cast<std::uint8_t>(kCtrlZ) || character == kEscape;
}

// The SAUCE name of the font a screen of this size is shown in: the 8 x 8 font for the 43 and
// 50 rows of EGA and VGA text modes, the VGA's 16-pixel font for the rest.
const char* fontNameFor(ScreenSize size) {
  if (size == ScreenSize{80, 43}) {
    return "IBM EGA43";
  }
  return size == ScreenSize{80, 50} ? "IBM VGA50" : "IBM VGA";
}

}  // namespace

bool layTextArt(const InputFile& input, std::optional<std::uint32_t> columns,
                bool usualIsAGuess, Picture* picture, TextArtLayout* layout, std::string* error) {
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  layout->textEnd = scan.pictureEnd;
  layout->width = takeSauce(scan, columns, kUsualWidth, usualIsAGuess, picture);
  return true;
}

bool drawAnsiText(const InputFile& input, const TextArtLayout& layout, bool tabEightOn,
                  const EncodingChoices& choices, Picture* picture, std::string* error) {
  AnsiTerminal terminal(*picture, layout.width, picture->iceColors());
  if (tabEightOn) {
    terminal.tabEightColumnsOn();
  }
  TextArtReaderOf<AnsiTerminal> reader(terminal);
  if (!readTextArt(input, layout.textEnd, choices, reader, picture, error)) {
    return false;
  }
  if (std::string note = terminal.colourNote(); !note.empty()) {
    picture->addNote(std::move(note));
  }
  return true;
}

bool readAnsi(const InputFile& input, std::optional<std::uint32_t> columns,
              const EncodingChoices& choices, Picture* picture, std::string* error) {
  TextArtLayout layout;
  if (!layTextArt(input, columns, true, picture, &layout, error)) {
    return false;
  }
  picture->extendTo(layout.width, 0);
  return drawAnsiText(input, layout, false, choices, picture, error);
}

bool writeAnsi(const Screen& screen, OutputText* out, std::string* error) {
  const ScreenSize size = screen.size;
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      if (const std::uint8_t character = screen.character(column, row); isControl(character)) {
        FixedText<200> text;
        text.appendf(
            "cell %" PRIu64 " (column %u, row %u) holds character %u, which an ANSI reader takes "
            "as a "
            "control; write .bin or .xb instead",
            std::uint64_t{row} * size.columns + column, column, row, character);
        *error = text.view();
        return false;
      }
    }
  }
  if (size.columns > 0xFFFF || size.rows > 0xFFFF) {
    *error = "an ANSI file's SAUCE record says at most 65535 x 65535 cells";
    return false;
  }
  // Reset and clear. An 80-column picture, as wide as a terminal, then goes row after row,
  // each full row wrapping to the next as the DOS console does, so that a tall picture
  // scrolls; any other width places each row at its own cursor position, so that a reader of
  // that width leaves no empty rows at its wrap and a wider terminal shows the same rows.
  out->append("\x1b[0m\x1b[2J\x1b[1;1H");
  const bool rowAfterRow = size.columns == kUsualWidth;
  int shown = -1;  // the attribute the SGR state gives now; none yet
  bool markedCodePage437 = false;
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    if (!rowAfterRow && row != 0) {
      out->append("\x1b[" + std::to_string(row + 1) + ";1H");
    }
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      const std::uint8_t attribute = screen.attribute(column, row);
      if (attribute != shown) {
        // From a reset each time, so that no reader need undo bold or blink.
        std::string sgr = "\x1b[0";
        if ((attribute & 0x08U) != 0) {
          sgr += ";1";
        }
        if ((attribute & 0x80U) != 0) {
          sgr += ";5";
        }
        sgr += ";3" + std::to_string(kAnsiToAttribute[attribute & 7U]) + ";4" +
               std::to_string(kAnsiToAttribute[(attribute >> 4U) & 7U]) + "m";
        out->append(sgr);
        shown = attribute;
      }
      const std::uint8_t character = screen.character(column, row);
      out->append(static_cast<char>(character));
      if (character >= 0x80 && !markedCodePage437) {
        // An escape sequence straight after the first character above ASCII leaves it alone,
        // which UTF-8 never does: the text cannot be taken for UTF-8 when it is read back,
        // whatever its characters.
        markedCodePage437 = true;
        shown = -1;
      }
    }
  }
  out->append("\x1b[0m");
  Sauce sauce;
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSauceAnsi;
  sauce.tInfo1 = static_cast<std::uint16_t>(size.columns);
  sauce.tInfo2 = static_cast<std::uint16_t>(size.rows);
  sauce.iceColors = screen.iceColors;
  sauce.fontName = fontNameFor(size);
  sauce.text = screen.sauce;
  out->append(sauceTrailer(sauce, static_cast<std::uint32_t>(out->size())));
  return true;
}
