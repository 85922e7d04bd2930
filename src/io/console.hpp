// What text for the terminal, and for people and scripts to read, takes on each system.
#pragma once

// How a line of such text ends here: LF, or CR LF on Windows. Formats with line ends of their
// own (a listing's CR LF) keep them.
extern const char* const kTextLineEnd;

// A Windows console shows UTF-8 and 24-bit colour sequences only when switched to them; this
// switches standard output's console for as long as it lives, and back. Elsewhere, and when
// standard output is not a console, it does nothing.
class Utf8ColourConsole {
 public:
  Utf8ColourConsole();
  Utf8ColourConsole(const Utf8ColourConsole&) = delete;
  Utf8ColourConsole& operator=(const Utf8ColourConsole&) = delete;
  ~Utf8ColourConsole();  // NOLINT(performance-trivially-destructible): not so on Windows

 private:
  // What to switch back to; only a Windows console is ever switched, so elsewhere they stay
  // unused.
  [[maybe_unused]] bool switched_ = false;
  [[maybe_unused]] unsigned long oldMode_ = 0;
  [[maybe_unused]] unsigned oldCodePage_ = 0;
};
