#include "convert/conversion.hpp"

#include "convert/format_by_content.hpp"
#include "convert/picture_screen.hpp"
#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/art/adf_format.hpp"
#include "formats/art/bin_format.hpp"
#include "formats/art/idf_format.hpp"
#include "formats/art/tnd_format.hpp"
#include "formats/art/xbin_format.hpp"
#include "formats/display/png_format.hpp"
#include "formats/display/term_format.hpp"
#include "formats/listing/listing_format.hpp"
#include "formats/listing/packed_listing.hpp"
#include "formats/memory/bsave_format.hpp"
#include "formats/screen/picture.hpp"
#include "formats/text_art/ansi_format.hpp"
#include "formats/text_art/avatar_format.hpp"
#include "formats/text_art/pcboard_format.hpp"
#include "formats/text_art/plain_text_format.hpp"
#include "formats/values/values_format.hpp"
#include "io/fixed_text.hpp"
#include "io/input_file.hpp"

namespace {

// What an input that holds nothing is told, whatever its format.
const char* emptyInputMessage(const std::string& path) {
  return path == "-" ? "the input is empty" : "the file is empty";
}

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
                        ? readValues(input.text(), &screen, error)
                        : readListing(input.text(), options.firstLineNumber, &screen, error);
  if (read) {
    putScreen(screen, picture);
    if (screen.packedListing) {
      picture->markPackedListing();
    }
  }
  return read;
}

// What a format keeps of what travels with the cells.
struct Kept {
  bool iceColors;       // attribute bit 7 as a bright background
  bool paletteAndFont;  // held, or drawn with
  bool sauceWords;      // written in a SAUCE record
};

Kept keptBy(Format format) {
  switch (format) {
    case Format::kBin:
    case Format::kAnsi:
      return {true, false, true};
    case Format::kXbin:
      return {true, true, true};
    case Format::kPng:
      return {true, true, false};
    case Format::kPicture:
      break;
    case Format::kTerm:
      return {true, false, false};
    case Format::kValues:
    case Format::kListing:
    case Format::kBsave:
    case Format::kText:
    case Format::kTnd:
    case Format::kPcboard:
    case Format::kAvatar:
    case Format::kAdf:
    case Format::kIdf:
      break;
  }
  return {false, false, false};
}

// Reads a binary format, which may need to look at its end (SAUCE) first.
bool readBinary(Format format, const std::string& path, InputFile& input,
                const ConversionOptions& options, Picture* picture, std::string* error) {
  if (!input.makeSeekable(error)) {
    return false;
  }
  if (input.size() == 0) {
    *error = emptyInputMessage(path);
    return false;
  }
  const EncodingChoices choices{
      .utf8Named = format == Format::kAnsi && hasExtension(path, ".utf8ans"),
      .given = options.encoding,
      .replace = options.replace,
      .describe = options.describe};
  switch (format) {
    case Format::kBin:
      return readBin(input, options.columns, picture, error);
    case Format::kXbin:
      return readXbin(input, picture, error);
    case Format::kAnsi:
      return readAnsi(input, options.columns, choices, picture, error);
    case Format::kText:
      return readPlainText(input, options.columns, hasExtension(path, ".diz"), choices, picture,
                           error);
    case Format::kPcboard:
      return readPcboard(input, options.columns, choices, picture, error);
    case Format::kAvatar:
      return readAvatar(input, options.columns, picture, error);
    case Format::kBsave:
      return readBsave(input, options.size, options.columns, picture, error);
    case Format::kTnd:
      return readTnd(input, options.columns, picture, error);
    case Format::kAdf:
      return readAdf(input, picture, error);
    case Format::kIdf:
      return readIdf(input, picture, error);
    default:
      *error = "cannot be read";
      return false;
  }
}

bool readsAsText(Format format) { return format == Format::kValues || format == Format::kListing; }

// Looks at what the input plainly is: where that is another format than `*format`, one
// that can be read, a file named for the one is read as the other (`*format` becomes it, and
// `note` says so), and --from is obeyed with a warning in `note`. Returns false, with `error`
// saying what the file holds, for a file named for a format that holds something else that
// cannot be read.
bool checkContent(Format* format, FormatOrigin origin, InputFile& input, std::string* note,
                  std::string* error) {
  std::string head;
  if (!input.peek(kContentLookedAt, &head, error)) {
    return false;
  }
  const std::optional<Content> content = formatByContent(head, input.knownSize());
  if (origin == FormatOrigin::kContent) {
    if (!content) {
      *error = "its bytes do not tell its format, and it has no name that would: give --from";
      return false;
    }
    if (!content->format) {
      *error = "it holds " + std::string(content->name) + ", which cellconv cannot read" +
               (content->advice.empty() ? "" : ": " + std::string(content->advice));
      return false;
    }
    *format = *content->format;
    return true;
  }
  // Plain text is any text, and a BASIC program in any form is the listing reader's to judge.
  if (!content || content->format == *format || (content->text && *format == Format::kText) ||
      (content->basicProgram && *format == Format::kListing)) {
    return true;
  }
  // ArtWorx is known by a byte of 1 and a palette of levels up to 63, which a BIN picture
  // whose first cells are a ☺ and dark punctuation starts with too: a BIN file stays one.
  if (content->format == Format::kAdf && *format == Format::kBin) {
    return true;
  }
  const std::string named(nameOf(*format));
  const std::string holds(content->name);
  if (origin == FormatOrigin::kGiven) {
    *note = "read as " + named + ", as --from says, though the bytes are those of " + holds;
    return true;
  }
  if (!content->format) {
    *error = "the name says " + named + ", but the file holds " + holds +
             ", which cellconv cannot read" +
             (content->advice.empty() ? "" : ": " + std::string(content->advice));
    return false;
  }
  *format = *content->format;
  *note = "the name says " + named + ", but the file holds " + holds + ": read as " +
          std::string(nameOf(*format));
  return true;
}

// "an 80 x 43", "a 40 x 25".
std::string aScreenOf(ScreenSize size) {
  FixedText<32> text;
  text.appendf("%s %u x %u", size.columns == 80 || size.columns == 8 ? "an" : "a", size.columns,
               size.rows);
  return std::string(text.view());
}

// What the user is told when a picture of `size` is written on the larger text screen `fits`:
// a loader for another screen would draw it wrong, so the line names both and --size.
std::string paddingNote(ScreenSize size, ScreenSize fits) {
  FixedText<240> note;
  note.appendf("the picture is %u x %u cells, written on %s screen, blank beyond it: ",
               size.columns, size.rows, aScreenOf(fits).c_str());
  constexpr std::uint32_t kRows = 25;
  if (size.rows > kRows) {
    const ScreenSize top{size.columns <= 40 ? 40U : 80U, kRows};
    note.appendf("--size %ux%u takes %s screen of it instead (--at COLUMN,ROW, from another cell)",
                 top.columns, top.rows, aScreenOf(top).c_str());
  } else {
    note.appendf("--size COLUMNSxROWS chooses another screen");
  }
  return std::string(note.view());
}

}  // namespace

bool holdsOnlyTextScreens(Format format) {
  return format == Format::kValues || format == Format::kListing || format == Format::kBsave;
}

bool readScreen(Format* format, FormatOrigin origin, const std::string& path,
                const ConversionOptions& options, Screen* screen, std::string* error) {
  InputFile input;
  if (!input.open(path, error)) {
    return false;
  }
  // Empty input gets the same message whatever the format would make of it.
  if (input.isEmpty()) {
    *error = emptyInputMessage(path);
    return false;
  }
  std::string note;
  if (!checkContent(format, origin, input, &note, error)) {
    return false;
  }
  if (*format == Format::kPicture) {
    if (!readPictureScreen(input, options, screen, error)) {
      *error = note.empty() ? *error : note + "; " + *error;
      return false;
    }
    if (!note.empty()) {
      screen->notes.insert(screen->notes.begin(), note);
    }
    return true;
  }
  Picture picture(options.window(), options.iceColors);
  if (!note.empty()) {
    picture.addNote(note);
  }
  if (options.describe) {
    picture.readToDescribe();
  }
  const bool read = readsAsText(*format)
                        ? readText(*format, input, options, &picture, error)
                        : readBinary(*format, path, input, options, &picture, error);
  if (!read && !note.empty()) {
    *error = note + "; " + *error;
  }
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
  const std::optional<ScreenSize> fits = smallestTextScreenHolding(size);
  if (!fits) {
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
  screen->notes.push_back(paddingNote(size, *fits));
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
  fitted.notes = std::move(screen->notes);
  *screen = std::move(fitted);
  return true;
}

bool writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                 OutputText* out, std::string* error) {
  // The formats whose text runs to many bytes a cell go out as they are made.
  if (format == Format::kAnsi) {
    return writeAnsi(screen, out, error);
  }
  if (format == Format::kTerm) {
    return writeTerm(screen, out, error);
  }
  std::string bytes;
  bool written = false;
  switch (format) {
    case Format::kValues:
      written = writeValues(screen, &bytes, error);
      break;
    case Format::kListing:
      written = options.packed
                    ? writePackedListing(screen, options.firstLineNumber, &bytes, error)
                    : writeListing(screen, options.firstLineNumber, &bytes, error);
      break;
    case Format::kBin:
      written = writeBin(screen, &bytes, error);
      break;
    case Format::kXbin:
      written = writeXbin(screen, &bytes, error);
      break;
    case Format::kBsave:
      written = writeBsave(screen, &bytes, error);
      break;
    case Format::kPng:
      written = writePng(screen, &bytes, error);
      break;
    case Format::kTnd:
    case Format::kPcboard:
    case Format::kAvatar:
    case Format::kAdf:
    case Format::kIdf:
    case Format::kText:
    case Format::kPicture:
      *error = std::string(nameOf(format)) + " cannot be written";
      break;
    case Format::kAnsi:
    case Format::kTerm:
      break;
  }
  if (written) {
    out->append(bytes);
  }
  return written;
}

std::string leftOut(Format format, const Screen& screen) {
  const Kept kept = keptBy(format);
  std::vector<std::string_view> lost;
  if (screen.iceColors && !kept.iceColors) {
    lost.emplace_back("iCE colours");
  }
  if (screen.palette && !kept.paletteAndFont) {
    lost.emplace_back("palette");
  }
  if (screen.font && !kept.paletteAndFont) {
    lost.emplace_back("font");
  }
  if (!screen.sauce.empty() && !kept.sauceWords) {
    lost.emplace_back("SAUCE words");
  }
  if (lost.empty()) {
    return {};
  }
  std::string text = "the";
  for (std::size_t at = 0; at < lost.size(); ++at) {
    text += at == 0 ? " " : (at + 1 == lost.size() ? " and " : ", ");
    text += lost[at];
  }
  const bool one = lost.size() == 1 && (lost[0] == "palette" || lost[0] == "font");
  text += " of the input left out: " + std::string(nameOf(format)) + " cannot hold " +
          (one ? "it" : "them");
  if (screen.iceColors && !kept.iceColors) {
    text += " (in BASIC, bit 7 blinks)";
  }
  return text;
}
