// PNG for a build without libansilove (the Windows one): refused with the reason.
#include "formats/display/png_format.hpp"

bool writePng(const Screen& /*screen*/, std::string* /*bytes*/, std::string* error) {
  *error = "this build cannot write PNG: it has no libansilove (the Windows build has none)";
  return false;
}
