// The facts every category that says numbers shares: the names of the
// digits and of the places, how a whole number is said, and which marks
// stay inside a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reading {

// 零 to 九, by digit.
inline constexpr std::u32string_view kDigitNames = U"零一二三四五六七八九";

// The numerals of numbers written in Chinese. 两 is left out: 一两天 is a
// count, yi4 liang3, not a number.
inline constexpr std::u32string_view kChineseNumerals = U"〇零一二三四五六七八九十百千万亿";

bool IsDigit(char32_t c);

// Whether a mark between two digits joins them into one thing to read, so
// that nothing cuts a text there: 1,000  3.14  14:30  9：45  2025/03  3-5.
bool StaysInsideNumber(char32_t mark);

// The places a number is counted in: 十 百 千 万 亿.
bool IsPlace(char32_t c);

// The number written with Chinese numerals as it is said: "1005" is
// 一千零五, "2000" 两千. digits holds ASCII digits only; more than sixteen
// are read one by one.
std::u32string Cardinal(std::u32string_view digits);

// Digits read one by one; one is how 1 is said (幺 in phone numbers).
std::u32string DigitByDigit(std::u32string_view digits, char32_t one = U'一');

// A whole number and its decimals ("3", "14" is 三点一四); a lone 2
// before a measure word that takes it is 两 (两个, but 二月).
std::u32string Quantity(std::u32string_view whole, std::u32string_view fraction, char32_t next);

// A number as written at the start of a text: digits, thousands
// separators (1,000,000) and decimals. length is 0 when the text does not
// start with a digit.
struct WrittenNumber {
  std::u32string whole;     // the digits without separators
  std::u32string fraction;  // the digits after the point
  std::size_t length = 0;   // in the text
};
WrittenNumber ReadWrittenNumber(std::u32string_view text);

// What a letter after a number multiplies it by, as a place: k is 千 and w
// is 万 (3w, 5k); 0 for other letters. Capital W is a watt, not 万.
char32_t MultiplierPlace(char32_t letter);

// A written number scaled by a place (0 for none): 2 and 万 is 两万, 3.5
// and 万 三点五万.
std::u32string ScaledQuantity(const WrittenNumber& number, char32_t place, char32_t next);

// A quick first test of whether c may be one of chars: one bit for each
// value of c's low six bits. Chinese text is scanned with it character by
// character for what ends a run of plain text, which is rare.
constexpr std::uint64_t BitsOf(std::u32string_view chars) {
  std::uint64_t bits = 0;
  for (const char32_t c : chars) {
    bits |= std::uint64_t{1} << (c % 64);
  }
  return bits;
}
constexpr bool MayBeOneOf(std::uint64_t bits, char32_t c) {
  return ((bits >> (c % 64)) & 1) != 0;
}

// The length of the run of digits at the start of text.
std::size_t DigitCount(std::u32string_view text);

}  // namespace reading
