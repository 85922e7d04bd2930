// cellconv's command line: cellconv [OPTIONS] INPUT [OUTPUT].
#pragma once

#include <string>

#include "convert/conversion_options.hpp"
#include "convert/format.hpp"

struct Arguments {
  std::string input;
  std::string output;  // empty: the terminal form on standard output
  Format from = Format::kValues;
  bool fromGiven = false;  // --from said the input's format; else its name's extension did
  bool fromContent = false;  // standard input without --from: its bytes must say its format
  Format to = Format::kTerm;
  ConversionOptions options;
  bool help = false;
  bool version = false;
  bool info = false;  // tell what INPUT holds rather than convert it
};

// The forms of the command line, each line ended by CR LF, within 80 columns.
inline constexpr const char* kUsage =
    "usage: cellconv [--from FORMAT] [--to FORMAT] [--size COLUMNSxROWS]\r\n"
    "                [--at COLUMN,ROW] [--columns N] [--ice] [--line N] [--packed]\r\n"
    "                [--replace] [--encoding cp437|utf8] [--glyphs all|blocks|ascii]\r\n"
    "                [--cell-by-cell] INPUT [OUTPUT]\r\n"
    "       cellconv --info [--from FORMAT] [--size COLUMNSxROWS] [--at COLUMN,ROW]\r\n"
    "                [--columns N] [--ice] [--line N] [--replace]\r\n"
    "                [--encoding cp437|utf8] INPUT\r\n"
    "       cellconv -h | --help | --version\r\n";

// Reads the command line into `arguments`, with the formats decided from the file names where
// --from and --to do not say them. Returns true, or false with `error` saying what is wrong.
bool parseArguments(int argc, const char* const* argv, Arguments* arguments, std::string* error);
