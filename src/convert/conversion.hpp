// Reads a screen from a file in any format that can be read, and makes the bytes of a screen
// in any format: the formats' units, wired to the user's options.
#pragma once

#include <string>

#include "convert/conversion_options.hpp"
#include "convert/format.hpp"
#include "formats/screen/screen.hpp"
#include "io/output_text.hpp"

// How the input's format was known: given by the user (--from), by its name's extension, or
// to be known by its content alone (standard input without --from).
enum class FormatOrigin { kGiven, kFileName, kContent };

// The formats that hold exactly the PC's text screens (values, listing, BSAVE), and no picture
// of another size.
bool holdsOnlyTextScreens(Format format);

// Reads `path` ("-": standard input) as `*format` into `screen`: the whole picture, or the
// window that the options choose. Where the bytes plainly belong to another format
// (format_by_content.hpp), a format given is obeyed with a note that says so; one known by the
// file's name gives way to the content's, with a note (`*format` becomes the format read), or,
// for a file that holds no screen cellconv reads, the input is refused naming what it holds.
// Returns true, or false with `error` saying what is wrong.
bool readScreen(Format* format, FormatOrigin origin, const std::string& path,
                const ConversionOptions& options, Screen* screen, std::string* error);

// Makes `screen` what `format` can hold: a whole picture bound for values, a listing or BSAVE
// becomes the smallest text screen that holds it, blank beyond it, and a note in its `notes`
// names both sizes and --size; a chosen window must be a text screen for them. Returns true,
// or false with `error` saying why it cannot be.
bool fitScreen(Format format, const ConversionOptions& options, Screen* screen,
               std::string* error);

// The bytes of `screen` as `format` into `out`: ANSI and the terminal's text as they are
// made, the other formats whole. Returns true, or false with `error` saying why they cannot be
// made, before any of them are.
bool writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                 OutputText* out, std::string* error);

// What `format` leaves out of what travels with `screen`'s cells (iCE colours, its palette and
// font, its SAUCE words), as a message: "the palette and font of the input left out: bin cannot
// hold them"; or "" when it leaves nothing out.
std::string leftOut(Format format, const Screen& screen);
