/*
 * Loads libgd once per process and hands out its function table, or the reason it cannot. Its
 * error messages arrive through a callback in one shared string, which holds the first until
 * takeGdMessage empties it, so an untaken message hides later ones. A separate guard object points
 * standard error at /dev/null while it lives.
 */
#include "formats/picture/gd_library.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>

#include "formats/picture/gd_message.hpp"

namespace {

std::string& gdMessage() {
  static std::string message;
  return message;
}

// The first of libgd's messages that says anything, since they were last taken, is kept: after
// the one that says what failed, a reader may add another on how it stopped ("setjmp returns
// error condition 1").
void keepMessage(int /*priority*/, const char* format, va_list arguments) {
  if (!gdMessage().empty()) {
    return;
  }
  std::array<char, 256> text{};
  static_cast<void>(std::vsnprintf(text.data(), text.size(), format, arguments));
  gdMessage() = gdMessageLine(text.data());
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
  // Worked out once, so a failed load gives the same error on later calls and is not retried.
  static const std::string missing = gd.missing();
  if (!missing.empty()) {
    *error = missing;
    return nullptr;
  }
  // Runs once, and only past the check above, since setErrorMethod may be null before it.
  static const bool quiet = [] {
    gd.setErrorMethod(keepMessage);
    return true;
  }();
  (void)quiet;
  return &gd;
}

QuietStandardError::QuietStandardError() {
  // Text already buffered must reach the real standard error before the descriptor is redirected.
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
    // Flushed before the descriptor is restored, so text buffered meanwhile goes to /dev/null.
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
