// The cell values, three decimal numbers a cell, as a screen editor exports a screen and
// cellpack reads it: every cell's character code in reading order, then every cell's upper
// attribute value, then every cell's lower attribute value. Here is how a cell's three values
// pack into its character and attribute bytes, and how they come back out of them.
#pragma once

#include <cstddef>
#include <cstdint>

// The three runs of values, one value a cell in each, in the order they come.
enum class ValueRun : std::uint8_t { kCharacter, kUpperAttribute, kLowerAttribute };
inline constexpr std::size_t kValuesPerCell = 3;

// The run of value `index` of a screen of `cells` cells.
constexpr ValueRun runOf(std::size_t index, std::size_t cells) {
  return static_cast<ValueRun>(index / cells);
}

// The character byte of a character code: its low eight bits.
constexpr std::uint8_t characterByte(std::uint32_t code) {
  return static_cast<std::uint8_t>(code & 0xFFU);
}

// What a value ORs into its cell's attribute byte. The three overlap and nothing masks them
// apart: a character code with any of bits 8-11 set sets bit 7; bits 0-3 of the upper value
// become bits 4-7; bits 0-7 of the lower value go in whole.
constexpr std::uint8_t attributeBits(ValueRun run, std::uint32_t value) {
  switch (run) {
    case ValueRun::kCharacter:
      return (value & 0x0F00U) != 0 ? 0x80U : 0x00U;
    case ValueRun::kUpperAttribute:
      return static_cast<std::uint8_t>((value << 4U) & 0xF0U);
    case ValueRun::kLowerAttribute:
      break;
  }
  return static_cast<std::uint8_t>(value & 0xFFU);
}

// The value of `run` for a cell of these bytes, so that the three pack back into exactly them:
// the character byte, the attribute's upper four bits (bit 7 among them stands for an upper
// value of 8 or more as well as for a character code above 255), and its lower four bits.
constexpr unsigned unpackedValue(ValueRun run, std::uint8_t character, std::uint8_t attribute) {
  switch (run) {
    case ValueRun::kCharacter:
      return character;
    case ValueRun::kUpperAttribute:
      return static_cast<unsigned>(attribute >> 4U);
    case ValueRun::kLowerAttribute:
      break;
  }
  return attribute & 0x0FU;
}
