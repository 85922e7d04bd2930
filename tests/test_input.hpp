// Builds cell value inputs for the tests.
#pragma once

#include <map>
#include <string>

#include "cell_image.hpp"

// `count` comma-separated fields, "0" except those given by field number, with `lineEnd`
// after every 40th comma, as a screen editor exports a 40-column screen.
inline std::string commaSeparated(const std::map<int, std::string>& given, int count = kValueCount,
                                  const std::string& lineEnd = "") {
  std::string text;
  for (int field = 0; field < count; ++field) {
    if (field > 0) {
      text += ',';
      if (field % 40 == 0) {
        text += lineEnd;
      }
    }
    const auto it = given.find(field);
    text += it == given.end() ? "0" : it->second;
  }
  return text;
}
