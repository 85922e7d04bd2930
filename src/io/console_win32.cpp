/*
 * Readies the console behind standard output and undoes that later. The destructor acts only if
 * the constructor got past its console test.
 */
#include "io/console.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

const char* const kTextLineEnd = "\r\n";

Utf8ColourConsole::Utf8ColourConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || GetConsoleMode(output, &mode) == 0) {
    return;  // not a console: the bytes go as they are
  }
  // Both old settings are read before either is changed, so the destructor can put them back.
  oldMode_ = mode;
  oldCodePage_ = GetConsoleOutputCP();
  SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  SetConsoleOutputCP(CP_UTF8);
  switched_ = true;
}

Utf8ColourConsole::~Utf8ColourConsole() {
  if (switched_) {
    SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), oldMode_);
    SetConsoleOutputCP(oldCodePage_);
  }
}
