#pragma once
// Four-character codes (plug-in and maker ids): the first character in the most significant byte.
#include <cstdint>

constexpr std::int32_t FourCC(char a, char b, char c, char d) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

// A code written as a four-character string ("Qvel").
constexpr std::int32_t FourCC(const char (&code)[5]) { return FourCC(code[0], code[1], code[2], code[3]); }
