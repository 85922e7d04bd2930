// Hands the fuzzer's bytes to a reader as a stream with a file descriptor of its own, as the
// readers read their input, and says in a plain second way what text they should see in it.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "require.hpp"

template <typename Read>
auto readFromMemory(std::string_view bytes, Read read) {
  const int fd = memfd_create("fuzz-input", 0);
  require(fd >= 0, "memfd_create succeeds");
  require(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
          "the input is written whole");
  require(lseek(fd, 0, SEEK_SET) == 0, "the input is rewound");
  std::FILE* input = fdopen(fd, "r");
  require(input != nullptr, "fdopen succeeds");
  auto result = read(input);
  std::fclose(input);
  return result;
}

struct ModelText {
  std::string text;
  bool utf16 = false;
};

// The text in `bytes`: UTF-16 if they start with its byte-order mark (then no text), else
// without a leading UTF-8 byte-order mark, cut at the first Ctrl-Z, carriage returns dropped.
inline ModelText modelText(std::string bytes) {
  if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
    return {"", true};
  }
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    bytes.erase(0, 3);
  }
  bytes.erase(std::min(bytes.find('\x1a'), bytes.size()));
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  return {bytes, false};
}
