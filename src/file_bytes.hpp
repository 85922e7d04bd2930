// Bytes that the file formats and the streams share: the Ctrl-Z that ends a DOS text file or
// picture, the little-endian numbers of most binary formats here, and the big-endian ones of
// the few that differ.
#pragma once

#include <cstddef>
#include <cstdint>

// Ctrl-Z (SUB, 0x1A): DOS editors and BASIC end a text file with it, and text-art files put it
// between the picture and its SAUCE record.
inline constexpr char kCtrlZ = 0x1A;

// The unsigned number in `size` (at most 4) little-endian bytes from `bytes`.
inline std::uint32_t readLittleEndian(const char* bytes, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = value << 8U | static_cast<std::uint8_t>(bytes[i]);
  }
  return value;
}

// The unsigned number in `size` (at most 4) big-endian bytes from `bytes`.
inline std::uint32_t readBigEndian(const char* bytes, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    value = value << 8U | static_cast<std::uint8_t>(bytes[i]);
  }
  return value;
}

// Puts `value` into `size` (at most 4) little-endian bytes from `into`.
inline void putLittleEndian(char* into, std::uint32_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    into[i] = static_cast<char>(value & 0xFFU);
    value >>= 8U;
  }
}
