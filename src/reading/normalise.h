// Puts into words everything in a text that is not already Chinese or a
// Latin word: numbers (by what they are: a quantity, a year, a date, a time,
// money, a phone number...), units and symbols, Greek letters, circled and
// Roman numerals, addresses on the web. Full-width letters and digits count
// as their ASCII forms and accented letters as their base letters.
#pragma once

#include <string>
#include <string_view>

namespace reading {

// The text with only Chinese characters, ASCII letters, apostrophes,
// spaces and pause marks left. Unpaired surrogates, control characters and
// what has nothing to say (emoji, pictographs, other scripts) become spaces.
std::u32string Normalise(std::u16string_view text);

// Chinese characters, which the pinyin table reads.
bool IsHan(char32_t c);
// ASCII letters, which are read in English.
bool IsLatinLetter(char32_t c);
// Whether c, in Normalise's result, is a break in speech.
bool IsPauseMark(char32_t c);

// The number written with Chinese numerals as it is said: "1005" is
// 一千零五, "2000" 两千. digits holds ASCII digits only; more than sixteen
// are read one by one.
std::u32string Cardinal(std::string_view digits);

}  // namespace reading
