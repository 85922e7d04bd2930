/*
 * Puts a fixed prefix before the C library's text for an errno value.
 */
#include "io/error_text.hpp"

#include <cstring>

std::string readErrorText(int error) { return std::string("read error: ") + std::strerror(error); }
