// What both filters do with their standard streams: binary mode, the one-line messages on
// standard error, and handing over the finished output.
#pragma once

#include <string_view>

// Carriage returns and Ctrl-Z are the input reader's to interpret, and the output's line ends
// are CR LF by format, so no C library text mode may translate any standard stream.
void useBinaryStreams();

// Writes one message line, ended by CR LF, on standard error. printf-style.
[[gnu::format(printf, 1, 2)]] void report(const char* format, ...);

// Reports a failed read or write, "<what>: <reason>", and returns the exit status for it.
int reportFailure(const char* what, int error);

// Writes `text`, the whole output, on standard output and closes it, so that an error the
// system reports only at close is caught too. Returns the exit status: success, or failure
// after reporting "write error: <reason>".
int deliverOutput(std::string_view text);
