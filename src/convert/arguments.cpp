#include "convert/arguments.hpp"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/listing_format.hpp"

namespace {

// A whole decimal number from `lowest` to `highest`, or nothing.
std::optional<std::uint32_t> number(std::string_view text, std::uint32_t lowest,
                                    std::uint32_t highest) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

constexpr std::uint32_t kLargestCoordinate = 0xFFFFFFFFU;
constexpr std::uint32_t kLargestWidth = 65535;

std::string formatOption(std::string_view option, std::string_view value,
                         std::optional<Format>& format) {
  format = formatNamed(value);
  if (!format) {
    return std::string(option) + ": unknown format '" + std::string(value) + "' (" +
           std::string(formatNames()) + ")";
  }
  return {};
}

// The format of a file named on the command line: as given, or by the name's extension.
std::string decideFormat(const std::optional<Format>& given, const std::string& path,
                         const char* option, Format& format) {
  if (given) {
    format = *given;
    return {};
  }
  if (path == "-") {
    return std::string("'-' has no extension to tell its format; give ") + option;
  }
  const std::optional<Format> byName = formatOfPath(path);
  if (!byName) {
    return "'" + path + "': unknown extension; give " + option + " (" +
           std::string(formatNames()) + ")";
  }
  format = *byName;
  return {};
}

}  // namespace

std::string parseArguments(int argc, const char* const* argv, Arguments& arguments) {
  std::optional<Format> from;
  std::optional<Format> to;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int at = 1; at < argc; ++at) {
    const std::string_view word = argv[at];
    if (optionsEnded || word == "-" || word.substr(0, 1) != "-") {
      files.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == "-h" || word == "--help") {
      arguments.help = true;
      return {};
    }
    if (word == "--version") {
      arguments.version = true;
      return {};
    }
    if (word == "--ice") {
      arguments.options.iceColors = true;
      continue;
    }
    // The rest take a value, as the next word or after "=".
    const std::size_t equals = word.find('=');
    const std::string_view option = word.substr(0, equals);
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (at + 1 < argc) {
      value = argv[++at];
    } else {
      return std::string(option) + " needs a value";
    }
    std::string problem;
    if (option == "--from") {
      problem = formatOption(option, value, from);
    } else if (option == "--to") {
      problem = formatOption(option, value, to);
    } else if (option == "--columns") {
      arguments.options.columns = number(value, 1, kLargestWidth);
      if (!arguments.options.columns) {
        problem = "--columns: '" + std::string(value) + "' is not a width from 1 to 65535";
      }
    } else if (option == "--line") {
      const auto first = number(value, 0, kLargestLineNumber - kLastLineOffset);
      if (!first) {
        problem = "--line: '" + std::string(value) + "' is not a line number from 0 to " +
                  std::to_string(kLargestLineNumber - kLastLineOffset) +
                  " (the listing's last line is 2510 further, and BASIC stops at " +
                  std::to_string(kLargestLineNumber) + ")";
      } else {
        arguments.options.firstLineNumber = static_cast<int>(*first);
      }
    } else if (option == "--at") {
      const std::size_t comma = value.find(',');
      const auto column = number(value.substr(0, comma), 0, kLargestCoordinate);
      const auto row = comma == std::string_view::npos
                           ? std::nullopt
                           : number(value.substr(comma + 1), 0, kLargestCoordinate);
      if (!column || !row) {
        problem = "--at: '" + std::string(value) + "' is not COLUMN,ROW (two numbers from 0)";
      } else {
        arguments.options.atColumn = column;
        arguments.options.atRow = *row;
      }
    } else {
      problem = "unknown option '" + std::string(option) + "'";
    }
    if (!problem.empty()) {
      return problem;
    }
  }
  if (files.empty() || files.size() > 2) {
    return files.empty() ? "no INPUT given" : "more than an INPUT and an OUTPUT given";
  }
  arguments.input = files[0];
  arguments.output = files.size() == 2 ? files[1] : "";
  if (std::string problem = decideFormat(from, arguments.input, "--from", arguments.from);
      !problem.empty()) {
    return problem;
  }
  if (!canRead(arguments.from)) {
    return std::string(nameOf(arguments.from)) + " is for showing a screen; it cannot be read";
  }
  if (arguments.output.empty()) {
    arguments.to = to.value_or(Format::kTerm);
    return {};
  }
  return decideFormat(to, arguments.output, "--to", arguments.to);
}
