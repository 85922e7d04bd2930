// cellconv: converts a text screen between the cell values and DATA listing of cellpack and
// the formats of text-art editors and BASIC (ANSI, BIN, XBin, BSAVE), and shows it in the
// terminal or as a PNG picture.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "convert/arguments.hpp"
#include "convert/conversion.hpp"
#include "convert/screen_info.hpp"
#include "io/console.hpp"
#include "io/filter_io.hpp"
#include "io/output_file.hpp"
#include "io/output_text.hpp"

namespace {

constexpr int kUsageError = 2;

// What the program is for, as the commands that do it. Every text here is whole lines ended
// by CR LF, within 80 columns.
constexpr const char* kEverydayCommands =
    "A screen of a picture as a BASIC listing, packed (--size 80x25 for WIDTH 80):\r\n"
    "    cellconv --packed --size 40x25 title.ans TITLE.BAS\r\n"
    "Look at it in the terminal:\r\n"
    "    cellconv TITLE.BAS\r\n"
    "Take it back out of the program (or the whole program) to edit it:\r\n"
    "    cellconv TITLE.BAS title.xb\r\n";

// The last line of what a run with no arguments says.
constexpr const char* kMoreHelp =
    "More: cellconv --help; the manual: man cellconv (on Windows, cellconv.html)\r\n";

constexpr const char* kHelp =
    "Converts a text screen or a whole picture from INPUT to OUTPUT; with no OUTPUT\r\n"
    "it is shown in the terminal. A file's extension gives its format; '-' is the\r\n"
    "standard input or output. Values, listings and BSAVE hold a 40 x 25, 80 x 25,\r\n"
    "80 x 43 or 80 x 50 screen: a picture goes on the smallest that holds it; the\r\n"
    "other formats take it whole.\r\n"
    "\r\n"
    "  --from FORMAT    the format of INPUT, one of those read (below), by its name\r\n"
    "                   or an extension without the dot (pcb, avt, xb); the file is\r\n"
    "                   then read as told, with a warning where its bytes say\r\n"
    "                   otherwise\r\n"
    "  --to FORMAT      the format of OUTPUT, one of those written (below), by its\r\n"
    "                   name or an extension without the dot\r\n"
    "  --size COLUMNSxROWS  the screen to take from the picture (40x25 with --at\r\n"
    "                   alone); for a BSAVE file of another length, the screen it\r\n"
    "                   holds\r\n"
    "  --at COLUMN,ROW  the top-left cell of that screen in the picture, from 0,0\r\n"
    "  --columns N      the width of a BIN, BSAVE, ANSI, TundraDraw, PCBoard, Avatar\r\n"
    "                   or text picture, over what its SAUCE record says (other\r\n"
    "                   formats give their own width)\r\n"
    "  --ice            attribute bit 7 is a bright background, not blink\r\n"
    "  --line N         the listing's first line number (default 30000)\r\n"
    "  --packed         write the listing packed: a few DATA strings that\r\n"
    "                   examples/drawpacked.bas draws; cellconv reads either listing\r\n"
    "  --replace        draw a character of UTF-8 text that code page 437 lacks as a\r\n"
    "                   look-alike or '?' (else it is refused)\r\n"
    "  --encoding cp437|utf8  read ANSI, PCBoard or text in this encoding, whatever\r\n"
    "                   its content says\r\n"
    "  --glyphs all|blocks|ascii  the characters a picture's screen is made of:\r\n"
    "                   all 256, the blocks and shades, or ASCII\r\n"
    "  --cell-by-cell   each cell of a picture's screen the closest on its own, not\r\n"
    "                   changed where the screen seen from a distance comes closer\r\n"
    "  --info           tell what INPUT holds: format, size, encoding, characters\r\n"
    "                   with no code page 437 form, colours, font, palette, SAUCE,\r\n"
    "                   its listing's lines and bytes, and the BASIC memory that its\r\n"
    "                   hex and packed listings take once merged; of the screen that\r\n"
    "                   --size and --at choose, if given, and of a window's listing\r\n"
    "                   for a picture that no text screen holds\r\n"
    "  -h, --help       this help\r\n"
    "  --version        the version\r\n"
    "\r\n"
    "formats, by name and extensions:\r\n"
    "  read and written: values (.csv), listing (.bas), bin (.bin), xbin (.xb,\r\n"
    "                    .xbin), ansi (.ans; .utf8ans is read only), bsave (.bsv)\r\n"
    "  read only:        adf (.adf, ArtWorx), idf (.idf, iCE Draw), tnd (.tnd,\r\n"
    "                    TundraDraw), pcboard (.pcb), avatar (.avt), text (.asc,\r\n"
    "                    .nfo, .diz, .txt), picture (.png, .jpg, .jpeg, .gif, .bmp:\r\n"
    "                    fitted to the screen, each cell the closest glyph and\r\n"
    "                    colours; a screenshot of a text screen as its exact cells)\r\n"
    "  written only:     png (.png, read as a picture), term (the terminal, where no\r\n"
    "                    OUTPUT is given)\r\n"
    "ANSI, PCBoard and text may be code page 437 or UTF-8: the content decides, or\r\n"
    "--encoding. A file whose bytes plainly are another format's (an XBin named\r\n"
    ".ans) is read as that, and one that holds no screen (a ZIP, a PDF) is refused,\r\n"
    "each with a line that says so.\r\n";

// How messages name a file: by its name, or as the standard stream that "-" (or, for the
// output, no name at all) stands for.
const char* nameForMessages(const std::string& path, const char* standardStream) {
  return path.empty() || path == "-" ? standardStream : path.c_str();
}

}  // namespace

int main(int argc, char** argv) {
  useBinaryStreams();
  // Given nothing to do, it says what it is for; that is still a command line that does
  // nothing, with the status of one.
  if (argc <= 1) {
    reportText(std::string(kEverydayCommands) + "\r\n" + kUsage + "\r\n" + kMoreHelp);
    return kUsageError;
  }
  Arguments arguments;
  if (std::string error; !parseArguments(argc, argv, &arguments, &error)) {
    report("cellconv: %s", error.c_str());
    reportText(kUsage);
    return kUsageError;
  }
  if (arguments.help || arguments.version) {
    const std::string text = arguments.help
                                 ? std::string(kEverydayCommands) + "\r\n" + kUsage + "\r\n" + kHelp
                                 : std::string("cellconv ") + CELLPACK_VERSION + "\r\n";
    return deliverBytes(text, "cellconv: standard output: write error");
  }

  if (arguments.input == "-") {
    explainTerminalInput("a screen", "cellconv title.ans TITLE.BAS");
  }
  Screen screen;
  std::string error;
  if (!readScreen(&arguments.from,
                  arguments.fromGiven     ? FormatOrigin::kGiven
                  : arguments.fromContent ? FormatOrigin::kContent
                                          : FormatOrigin::kFileName,
                  arguments.input, arguments.options, &screen, &error)) {
    report("cellconv: %s: %s", nameForMessages(arguments.input, "standard input"),
           error.c_str());
    return EXIT_FAILURE;
  }
  // What the reading, and then the fitting to the output, have to say.
  std::size_t notesSaid = 0;
  const auto sayNotes = [&] {
    for (; notesSaid < screen.notes.size(); ++notesSaid) {
      report("cellconv: %s: %s", nameForMessages(arguments.input, "standard input"),
             screen.notes[notesSaid].c_str());
    }
  };
  sayNotes();
  if (arguments.info) {
    const Utf8ColourConsole console;  // the SAUCE words are in UTF-8
    return deliverBytes(describeScreen(arguments.from, screen, arguments.options),
                        "cellconv: standard output: write error");
  }
  // A picture that no screen the output can hold would take is the input's fault.
  if (!fitScreen(arguments.to, arguments.options, &screen, &error)) {
    report("cellconv: %s: %s", nameForMessages(arguments.input, "standard input"),
           error.c_str());
    return EXIT_FAILURE;
  }
  sayNotes();
  const char* outputName = nameForMessages(arguments.output, "standard output");
  const bool toStandardOutput = arguments.output.empty() || arguments.output == "-";
  // The output is opened when its first bytes are ready, after the writer has checked that it
  // can write the screen at all; then, before any of it goes out, what it leaves out is said.
  OutputFile output;
  bool opened = false;
  std::string failure;
  std::optional<Utf8ColourConsole> console;
  if (toStandardOutput) {
    console.emplace();
  }
  OutputText text([&](std::string_view piece) {
    if (!opened) {
      opened = true;
      if (const std::string lost = leftOut(arguments.to, screen); !lost.empty()) {
        report("cellconv: %s: %s", outputName, lost.c_str());
      }
      if (toStandardOutput) {
        output.openStandardOutput();
      } else if (!output.open(arguments.output, &failure)) {
        return false;
      }
    }
    return output.write(piece, &failure);
  });
  if (!writeScreen(arguments.to, screen, arguments.options, &text, &error)) {
    report("cellconv: %s: %s", outputName, error.c_str());
    return EXIT_FAILURE;
  }
  if (!text.finish() || !output.finish(&failure)) {
    report("cellconv: %s: %s", outputName, failure.c_str());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
