// Puts into words everything in a text that is not already Chinese or a
// Latin word: numbers by what they are (a quantity, a code, a date, a time,
// money, a score...), units and symbols, Greek letters, circled and Roman
// numerals, addresses on the web. Full-width letters and digits count as
// their ASCII forms and accented letters as their base letters.
#pragma once

#include <string_view>

#include "span.h"

namespace reading {

// The text as spans. Unpaired surrogates, control characters and what has
// nothing to say (emoji, pictographs, other scripts) are gaps.
Normalised Normalise(std::u16string_view text);

// Chinese characters, which the pinyin table reads.
constexpr bool IsHan(char32_t c) {
  // The basic plane's blocks, then Extensions B to H and the compatibility
  // ideographs beyond it (𠮷).
  return c == U'〇' || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x323AF);
}

// ASCII letters, which are read in English.
constexpr bool IsLatinLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace reading
