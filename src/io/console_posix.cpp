#include "io/console.hpp"

const char* const kTextLineEnd = "\n";

// A terminal here takes UTF-8 and colour sequences as they come.
Utf8ColourConsole::Utf8ColourConsole() = default;

Utf8ColourConsole::~Utf8ColourConsole() = default;
