// A Windows console shows UTF-8 and 24-bit colour sequences only when switched to them; this
// switches standard output's console for as long as it lives, and back. Elsewhere, and when
// standard output is not a console, it does nothing.
#pragma once

class Utf8ColourConsole {
 public:
  Utf8ColourConsole();
  Utf8ColourConsole(const Utf8ColourConsole&) = delete;
  Utf8ColourConsole& operator=(const Utf8ColourConsole&) = delete;
#ifdef _WIN32
  ~Utf8ColourConsole();
#else
  ~Utf8ColourConsole() = default;
#endif

 private:
#ifdef _WIN32
  bool switched_ = false;
  unsigned long oldMode_ = 0;
  unsigned oldCodePage_ = 0;
#endif
};
