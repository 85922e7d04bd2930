// What both filters do with their standard streams: binary mode, the one-line messages on
// standard error, and handing over the finished output.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "io/fixed_text.hpp"

// Carriage returns and Ctrl-Z are the input reader's to interpret, and the output's line ends
// are CR LF by format, so no C library text mode may translate any standard stream.
void useBinaryStreams();

// Writes `text`, whole lines already ended by CR LF, on standard error in one write, so that
// it reaches an unbuffered standard error in one piece. Standard error is the last resort: a
// message that cannot be written there has nowhere left to go, so the write is deliberately
// left unchecked.
inline void reportText(std::string_view text) {
  static_cast<void>(std::fwrite(text.data(), 1, text.size(), stderr));
}

// Room for a message line: two of the longest paths a system takes (4096 bytes each) and
// the words around them.
inline constexpr std::size_t kMessageRoom = 9216;

// Writes one message line on standard error, printf-style, and ends it with CR LF. A message
// longer than its room is cut, and says so with "...", but still ends its line.
template <typename... Args>
void report(const char* format, Args... args) {
  constexpr std::string_view kCut = "...\r\n";
  FixedText<kMessageRoom> line;
  line.appendf(format, args...);
  line.append("\r\n");
  if (!line.overflowed()) {
    reportText(line.view());
    return;
  }
  std::array<char, kMessageRoom> cut{};
  const std::string_view kept = line.view().substr(0, kMessageRoom - kCut.size());
  std::copy(kept.begin(), kept.end(), cut.begin());
  std::copy(kCut.begin(), kCut.end(), cut.begin() + static_cast<std::ptrdiff_t>(kept.size()));
  reportText({cut.data(), cut.size()});
}

// Someone who runs a filter with its input on the terminal (`cellpack screen.csv`, or
// `--help`) would otherwise meet a silent program that waits for text: when standard input is
// a terminal, says on standard error what the program reads there, how to end it, and the
// usual form of the command.
void explainTerminalInput(const char* reads, const char* usualForm);

// Reports a failed read or write, "<what>: <reason>", and returns the exit status for it.
int reportFailure(const char* what, int error);

// Writes `bytes`, the whole output, on standard output and closes it, so that an error the
// system reports only at close is caught too. Returns the exit status: success, or failure
// after reporting "<failure>: <reason>".
int deliverBytes(std::string_view bytes, const char* failure = "write error");

// Delivers the output built in `text`, unless it was cut short: then nothing is written and
// the failure is reported, since a cut-short output must never pass for a whole one.
template <std::size_t Capacity>
int deliverOutput(const FixedText<Capacity>& text) {
  if (text.overflowed()) {
    report("internal error: the output does not fit in its %zu bytes", Capacity);
    return EXIT_FAILURE;
  }
  return deliverBytes(text.view());
}
