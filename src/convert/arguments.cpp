/*
 * Turns the words of a command line into an Arguments: the files, their formats and the conversion
 * options. A loop over argv looks options up in a table whose rows carry the function that checks
 * and stores the value, while other words are gathered as file names. What --from and --to say
 * waits in a Parse, because the formats are settled only after the loop, when the file names are
 * known. Combinations that do not fit together are refused last. A failure leaves its message in
 * `error` and returns false at once, so the first problem met is the one told.
 */
#include "convert/arguments.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/conversion.hpp"
#include "formats/listing/listing_format.hpp"

namespace {

// A whole decimal number from `lowest` to `highest`, or nothing.
std::optional<std::uint32_t> number(std::string_view text, std::uint32_t lowest,
                                    std::uint32_t highest) {
  // from_chars takes no blanks and, for an unsigned type, no minus sign, and it fails on an empty
  // text. Since it stops at the first character that is no digit, the end must be compared too:
  // "80x" would otherwise pass as 80.
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

// The whole range of 32 bits, so for --at only from_chars' own overflow error refuses a number as
// too large.
constexpr std::uint32_t kLargestCoordinate = 0xFFFFFFFFU;
// Shared by --columns and the sides of --size. The --columns message spells the number out, so the
// two must change together.
constexpr std::uint32_t kLargestWidth = 65535;

// What the options say, on the way to the arguments.
struct Parse {
  Arguments* arguments;
  // Empty means that the option was not given, which sends decideFormat to the file name's
  // extension.
  std::optional<Format> from;
  std::optional<Format> to;
};

// Stores the result even when the name is unknown; the caller stops on false, so an emptied
// `format` is not used. A repeated option simply replaces the earlier one.
bool formatOption(std::string_view option, std::string_view value, FormatUse use,
                  std::optional<Format>* format, std::string* error) {
  *format = formatNamed(value, use);
  if (!*format) {
    *error = std::string(option) + ": unknown format '" + std::string(value) + "' (" +
             formatNames(use) + ")";
    return false;
  }
  return true;
}

bool fromOption(std::string_view value, Parse* parse, std::string* error) {
  return formatOption("--from", value, FormatUse::kRead, &parse->from, error);
}

bool toOption(std::string_view value, Parse* parse, std::string* error) {
  return formatOption("--to", value, FormatUse::kWrite, &parse->to, error);
}

// The parsed number goes straight into the options, so a refused value leaves `columns` empty. The
// lower limit of 1 rules out a width of zero.
bool columnsOption(std::string_view value, Parse* parse, std::string* error) {
  parse->arguments->options.columns = number(value, 1, kLargestWidth);
  if (!parse->arguments->options.columns) {
    *error = "--columns: '" + std::string(value) + "' is not a width from 1 to 65535";
    return false;
  }
  return true;
}

bool lineOption(std::string_view value, Parse* parse, std::string* error) {
  // Whether the listing's last line fits too is known only with the screen's size.
  const auto first = number(value, 0, kLargestLineNumber);
  if (!first) {
    *error = "--line: '" + std::string(value) + "' is not a line number from 0 to " +
             std::to_string(kLargestLineNumber);
    return false;
  }
  parse->arguments->options.firstLineNumber = static_cast<int>(*first);
  return true;
}

bool atOption(std::string_view value, Parse* parse, std::string* error) {
  const std::size_t comma = value.find(',');
  const auto column = number(value.substr(0, comma), 0, kLargestCoordinate);
  // A missing comma needs its own test: npos + 1 wraps round to 0, so "5" would be read as column
  // 5 and row 5. With "1,2,3" the row's text is "2,3", which number() refuses.
  const auto row = comma == std::string_view::npos
                       ? std::nullopt
                       : number(value.substr(comma + 1), 0, kLargestCoordinate);
  if (!column || !row) {
    *error = "--at: '" + std::string(value) + "' is not COLUMN,ROW (two numbers from 0)";
    return false;
  }
  parse->arguments->options.at = CellPosition{*column, *row};
  return true;
}

// A side of --size: a whole number, or 0 for anything else. A number too long to read comes back
// as 65536, past the limit, so that the message can name the limit it passed.
std::uint32_t side(std::string_view text) {
  // An empty text passes this test, but from_chars then leaves `value` at 0, so it too comes back
  // as 0.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On overflow from_chars leaves `value` untouched at 0, which would look like no number at all.
  // So "99999999999" gives 65536, while 70000 is returned as it is and fails the same limit.
  return error == std::errc::result_out_of_range ? kLargestWidth + 1 : value;
}

// "80x25" splits at the x into 80 and 25; a text without an x gets 0 rows and fails the first
// test. The checks run from form to sides to area, so that the message names the first rule
// broken.
bool sizeOption(std::string_view value, Parse* parse, std::string* error) {
  const std::size_t by = value.find('x');
  const std::uint32_t columns = side(value.substr(0, by));
  const std::uint32_t rows = by == std::string_view::npos ? 0 : side(value.substr(by + 1));
  const std::string given = "--size: '" + std::string(value) + "' ";
  if (columns == 0 || rows == 0) {
    *error = given + "is not COLUMNSxROWS (such as 80x25)";
    return false;
  }
  if (columns > kLargestWidth || rows > kLargestWidth) {
    *error = given + "has a side of more than " + std::to_string(kLargestWidth) + " cells";
    return false;
  }
  // Sides within their limit can still make too large a picture: 65535 by 65535 is 4294836225
  // cells. The product is taken in 64 bits.
  if (std::uint64_t{columns} * rows > kLargestPictureCells) {
    *error = given + "is more than " + std::to_string(kLargestPictureCells) + " cells";
    return false;
  }
  parse->arguments->options.size = ScreenSize{columns, rows};
  return true;
}

// Options without a value share the signature of the others so that one table can hold them all;
// they ignore the text and cannot fail.
bool iceOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->options.iceColors = true;
  return true;
}

bool packedOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->options.packed = true;
  return true;
}

bool replaceOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->options.replace = true;
  return true;
}

// Naming cp437 differs from leaving the option out: parseArguments tests whether `encoding` is
// set, and refuses it for formats other than text art.
bool encodingOption(std::string_view value, Parse* parse, std::string* error) {
  if (value == "cp437") {
    parse->arguments->options.encoding = TextEncoding::kCodePage437;
  } else if (value == "utf8") {
    parse->arguments->options.encoding = TextEncoding::kUtf8;
  } else {
    *error = "--encoding: '" + std::string(value) + "' is not cp437 or utf8";
    return false;
  }
  return true;
}

bool glyphsOption(std::string_view value, Parse* parse, std::string* error) {
  if (value == "all") {
    parse->arguments->options.glyphs = GlyphChoice::kAll;
  } else if (value == "blocks") {
    parse->arguments->options.glyphs = GlyphChoice::kBlocks;
  } else if (value == "ascii") {
    parse->arguments->options.glyphs = GlyphChoice::kAscii;
  } else {
    *error = "--glyphs: '" + std::string(value) + "' is not all, blocks or ascii";
    return false;
  }
  return true;
}

bool cellByCellOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->options.cellByCell = true;
  return true;
}

bool helpOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->help = true;
  return true;
}

// Sets two flags: `info` steers the checks in parseArguments, and `describe` travels on with the
// conversion options.
bool infoOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->info = true;
  parse->arguments->options.describe = true;
  return true;
}

bool versionOption(std::string_view /*value*/, Parse* parse, std::string* /*error*/) {
  parse->arguments->version = true;
  return true;
}

// A row of the option table. `apply` gets an empty value when the option takes none, and must
// write `error` before it returns false.
struct Option {
  std::string_view name;
  // cppcheck-suppress unusedStructMember ; read through the iterator find_if returns
  bool takesValue;
  // cppcheck-suppress unusedStructMember ; read through the iterator find_if returns
  bool (*apply)(std::string_view value, Parse* parse, std::string* error);
};

// Names are matched whole, so there are no abbreviations. The 16 must follow the number of rows:
// with fewer rows the remaining entries would hold an empty name and a null `apply`.
constexpr std::array<Option, 16> kOptions{{
    {"--from", true, fromOption},
    {"--to", true, toOption},
    {"--size", true, sizeOption},
    {"--at", true, atOption},
    {"--columns", true, columnsOption},
    {"--ice", false, iceOption},
    {"--line", true, lineOption},
    {"--packed", false, packedOption},
    {"--replace", false, replaceOption},
    {"--encoding", true, encodingOption},
    {"--glyphs", true, glyphsOption},
    {"--cell-by-cell", false, cellByCellOption},
    {"-h", false, helpOption},
    {"--help", false, helpOption},
    {"--version", false, versionOption},
    {"--info", false, infoOption},
}};

// The format of a file named on the command line: as given, or by the name's extension.
bool decideFormat(const std::optional<Format>& given, const std::string& path, FormatUse use,
                  Format* format, std::string* error) {
  const char* option = use == FormatUse::kRead ? "--from" : "--to";
  if (given) {
    *format = *given;
    return true;
  }
  // This comes after the test of `given`, so '-' is accepted as soon as the option names a format.
  if (path == "-") {
    *error = std::string("'-' has no extension to tell its format; give ") + option;
    return false;
  }
  const std::optional<Format> byName = formatOfPath(path, use);
  if (!byName) {
    *error = "'" + path + "': unknown extension; give " + option + " (" + formatNames(use) + ")";
    return false;
  }
  *format = *byName;
  return true;
}

}  // namespace

// Expects `arguments` to arrive with its defaults, since it writes only what the command line says
// or implies. After a false return it may be partly filled.
bool parseArguments(int argc, const char* const* argv, Arguments* arguments, std::string* error) {
  Parse parse{arguments, std::nullopt, std::nullopt};
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int at = 1; at < argc; ++at) {
    const std::string_view word = argv[at];
    // A lone "-" is a file, and so is an empty word, whose substr is empty rather than "-". After
    // "--" even a word such as "--ice" is a file name.
    if (optionsEnded || word == "-" || word.substr(0, 1) != "-") {
      files.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // An option's value is the next word, or follows "=".
    const std::size_t equals = word.find('=');
    // For "--size=80x25" this is "--size"; without "=" the length is npos and the whole word is
    // the name.
    const std::string_view name = word.substr(0, equals);
    const auto* option = std::find_if(kOptions.begin(), kOptions.end(),
                                      [name](const Option& known) { return known.name == name; });
    if (option == kOptions.end()) {
      *error = "unknown option '" + std::string(name) + "'";
      return false;
    }
    std::string_view value;
    if (!option->takesValue) {
      // Tests for the sign itself, not for a value, so "--ice=" is refused too.
      if (equals != std::string_view::npos) {
        *error = "option '" + std::string(name) + "' takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (at + 1 < argc) {
      // Steps the loop past the value. The next word is taken whatever it begins with: in "--at
      // --ice" the value of --at is "--ice".
      value = argv[++at];
    } else {
      *error = "option '" + std::string(name) + "' needs a value";
      return false;
    }
    if (!option->apply(value, &parse, error)) {
      return false;
    }
    // Leaves before the files are counted, so --help needs no INPUT; an error earlier on the line
    // has already been returned.
    if (arguments->help || arguments->version) {
      return true;  // the rest of the line does not matter
    }
  }
  if (files.empty() || files.size() > 2) {
    *error = files.empty() ? "no INPUT given" : "more than an INPUT and an OUTPUT given";
    return false;
  }
  if (arguments->info && files.size() == 2) {
    *error = "--info tells what INPUT holds; it writes no OUTPUT";
    return false;
  }
  arguments->input = files[0];
  // Kept apart because `from` looks the same afterwards, whether the option or the extension
  // decided it.
  arguments->fromGiven = parse.from.has_value();
  arguments->output = files.size() == 2 ? files[1] : "";
  // Standard input has no name: without --from its bytes must say what it is, as a picture's
  // and the binary formats' do; text art needs --from (--encoding is for it alone).
  arguments->fromContent =
      arguments->input == "-" && !parse.from && !arguments->options.encoding;
  // When the content is to decide, `from` keeps the value it came with. Standard input with
  // --encoding but no --from does come here, and decideFormat asks for --from.
  if (!arguments->fromContent &&
      !decideFormat(parse.from, arguments->input, FormatUse::kRead, &arguments->from, error)) {
    return false;
  }
  if (!canRead(arguments->from)) {
    *error = std::string(nameOf(arguments->from)) + " is for showing a screen; it cannot be read";
    return false;
  }
  // A given encoding makes `fromContent` false, so `from` has been decided by now and is not just
  // the default.
  if (arguments->options.encoding && arguments->from != Format::kAnsi &&
      arguments->from != Format::kText && arguments->from != Format::kPcboard) {
    *error = "--encoding is for an INPUT of text art (ansi, text or pcboard), not " +
             std::string(nameOf(arguments->from));
    return false;
  }
  // An OUTPUT given as an empty word counts as none, and gets the terminal form too unless --to
  // says otherwise.
  if (arguments->output.empty()) {
    arguments->to = parse.to.value_or(Format::kTerm);
  } else if (!decideFormat(parse.to, arguments->output, FormatUse::kWrite, &arguments->to, error)) {
    return false;
  }
  // --info tells of a picture the screen a listing would take of it, and its listing's cost.
  arguments->options.textScreenOutput = arguments->info || holdsOnlyTextScreens(arguments->to);
  if (!canWrite(arguments->to)) {
    *error = std::string(nameOf(arguments->to)) +
             " can be read but not written: write the picture as xbin (.xb) or bin (.bin)";
    return false;
  }
  // A reader takes a .utf8ans for UTF-8 whatever it holds, and the ANSI written here is code
  // page 437: under that name it could not be read back.
  if (arguments->to == Format::kAnsi && hasExtension(arguments->output, ".utf8ans")) {
    *error = "'" + arguments->output +
             "': .utf8ans names ANSI in UTF-8, and ANSI is written in code page 437: name it .ans";
    return false;
  }
  // --info is tested as well because --to may still name a listing that will not be written.
  if (arguments->options.packed && (arguments->info || arguments->to != Format::kListing)) {
    *error = "--packed is for a listing OUTPUT (--to listing, or a name ending in .bas)";
    return false;
  }
  return true;
}
