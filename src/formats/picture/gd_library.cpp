#include "formats/picture/gd_library.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

std::string& gdMessage() {
  static std::string message;
  return message;
}

// libgd's messages end with a line break and some start with the library's name: the first
// of them is kept as one line.
void keepMessage(int /*priority*/, const char* format, va_list arguments) {
  if (!gdMessage().empty()) {
    return;
  }
  std::array<char, 256> text{};
  static_cast<void>(std::vsnprintf(text.data(), text.size(), format, arguments));
  std::string line(text.data());
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.pop_back();
  }
  gdMessage() = line.empty() ? "libgd failed" : line;
}

}  // namespace

std::string GdLibrary::missing() const {
  const bool all = readPng != nullptr && readJpeg != nullptr && readGif != nullptr &&
                   readBmp != nullptr && create != nullptr && copyPalette != nullptr &&
                   copyResized != nullptr && writePng != nullptr && destroy != nullptr &&
                   free != nullptr && setErrorMethod != nullptr;
  return all ? std::string() : "cannot load libgd: " + library.failure();
}

const GdLibrary* openGd(std::string* error) {
  static const GdLibrary gd;
  static const std::string missing = gd.missing();
  if (!missing.empty()) {
    *error = missing;
    return nullptr;
  }
  static const bool quiet = [] {
    gd.setErrorMethod(keepMessage);
    return true;
  }();
  (void)quiet;
  return &gd;
}

QuietStandardError::QuietStandardError() {
  static_cast<void>(std::fflush(stderr));
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) {
    return;
  }
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0) {
    dup2(nowhere, STDERR_FILENO);
  }
  close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ >= 0) {
    static_cast<void>(std::fflush(stderr));
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

std::string takeGdMessage() {
  std::string message;
  message.swap(gdMessage());
  return message;
}
