#include "formats/text_art/pcboard_format.hpp"

#include "formats/art/sauce.hpp"
#include "formats/text_art/pcboard_terminal.hpp"
#include "formats/text_art/unicode_text.hpp"

namespace {

// SAUCE's file types of character data whose width the art world's renderer takes: ASCII,
// ANSI and ANSiMation. A record that files the picture as PCBoard describes a board's screen,
// always 80 columns.
constexpr std::uint8_t kSauceAnsimation = 2;

std::uint64_t widthOf(std::optional<std::uint32_t> columns, const std::optional<Sauce>& sauce) {
  if (columns) {
    return *columns;
  }
  if (sauce && sauce->dataType == kSauceCharacter && sauce->fileType <= kSauceAnsimation &&
      sauce->tInfo1 != 0) {
    return sauce->tInfo1;
  }
  return kBoardWidth;
}

}  // namespace

bool readPcboard(const InputFile& input, std::optional<std::uint32_t> columns,
                 const EncodingChoices& choices, Picture* picture, std::string* error) {
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  const std::uint64_t width = widthOf(columns, scan.sauce);
  picture->extendTo(width, 0);
  PcboardTerminal terminal(*picture, width);
  TextArtReaderOf<PcboardTerminal> reader(terminal);
  if (!readTextArt(input, scan.pictureEnd, choices, reader, picture, error)) {
    return false;
  }
  terminal.finish();
  if (!terminal.error().empty()) {
    *error = terminal.error();
    return false;
  }
  return true;
}
