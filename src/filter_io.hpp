// What both filters do with their standard streams: binary mode, the one-line messages on
// standard error, and handing over the finished output.
#pragma once

#include <cstdio>
#include <string_view>

#include "fixed_text.hpp"

// Carriage returns and Ctrl-Z are the input reader's to interpret, and the output's line ends
// are CR LF by format, so no C library text mode may translate any standard stream.
void useBinaryStreams();

// Writes one message line on standard error, printf-style, and ends it with CR LF. Standard
// error is the last resort: a message that cannot be written there has nowhere left to go, so
// the write is deliberately left unchecked.
template <typename... Args>
void report(const char* format, Args... args) {
  FixedText<512> line;
  line.appendf(format, args...);
  line.append("\r\n");
  // One write for the whole line, so that it reaches an unbuffered standard error in one piece.
  static_cast<void>(std::fwrite(line.view().data(), 1, line.view().size(), stderr));
}

// Reports a failed read or write, "<what>: <reason>", and returns the exit status for it.
int reportFailure(const char* what, int error);

// Writes `text`, the whole output, on standard output and closes it, so that an error the
// system reports only at close is caught too. Returns the exit status: success, or failure
// after reporting "write error: <reason>".
int deliverOutput(std::string_view text);
