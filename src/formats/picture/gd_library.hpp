// libgd, opened the first time a picture is read or drawn and kept open for the rest of the
// run: the functions of it that the picture reader, the glyph reader and the PNG writer call.
// Its messages (a broken PNG, a JPEG cut short) are kept for the caller to tell, never printed.
// libgd gives each a priority, but the one of a warning to a fatal error too: what failed is
// said by the first message of a call.
#pragma once

#include <gd.h>

#include <string>

#include "io/shared_library.hpp"

struct GdLibrary {
  SharedLibrary library{CELLPACK_GD_SONAME};
  decltype(&gdImageCreateFromPngPtr) readPng =
      library.function<decltype(&gdImageCreateFromPngPtr)>("gdImageCreateFromPngPtr");
  decltype(&gdImageCreateFromJpegPtrEx) readJpeg =
      library.function<decltype(&gdImageCreateFromJpegPtrEx)>("gdImageCreateFromJpegPtrEx");
  decltype(&gdImageCreateFromGifPtr) readGif =
      library.function<decltype(&gdImageCreateFromGifPtr)>("gdImageCreateFromGifPtr");
  decltype(&gdImageCreateFromBmpPtr) readBmp =
      library.function<decltype(&gdImageCreateFromBmpPtr)>("gdImageCreateFromBmpPtr");
  decltype(&gdImageCreate) create = library.function<decltype(&gdImageCreate)>("gdImageCreate");
  decltype(&gdImagePaletteCopy) copyPalette =
      library.function<decltype(&gdImagePaletteCopy)>("gdImagePaletteCopy");
  decltype(&gdImageCopyResized) copyResized =
      library.function<decltype(&gdImageCopyResized)>("gdImageCopyResized");
  decltype(&gdImagePngPtr) writePng = library.function<decltype(&gdImagePngPtr)>("gdImagePngPtr");
  decltype(&gdImageDestroy) destroy = library.function<decltype(&gdImageDestroy)>("gdImageDestroy");
  decltype(&gdFree) free = library.function<decltype(&gdFree)>("gdFree");
  decltype(&gdSetErrorMethod) setErrorMethod =
      library.function<decltype(&gdSetErrorMethod)>("gdSetErrorMethod");

  // "" when every function is there, else why not.
  [[nodiscard]] std::string missing() const;
};

// The library, opened on the first call; or null, with `error` saying why it cannot be had.
const GdLibrary* openGd(std::string* error);

// While one lives, standard error goes nowhere: the libraries libgd decodes with print their
// own warnings there (libpng's about a colour profile, say), and the user is told what matters
// through takeGdMessage() alone.
class QuietStandardError {
 public:
  QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
  ~QuietStandardError();

 private:
  int saved_ = -1;
};

// The first message libgd gave since the last call, as gdMessageLine() has it
// (gd_message.hpp), or "": what went wrong in the call just made. The next call starts afresh.
std::string takeGdMessage();
