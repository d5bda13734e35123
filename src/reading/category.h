// One row of normalisation's table: a category of things written in a text
// (a date, a price, a web address...), how to recognise one and how to say
// it. The table itself, in the order the rows are tried, is in
// normalise.cpp; the rows are in one file per family.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "span.h"

namespace reading {

// The folded text and where normalisation stands in it. Characters before
// the start or past the end read as 0.
struct Cursor {
  std::u32string_view text;
  std::size_t at = 0;

  char32_t operator[](std::ptrdiff_t offset) const {
    const std::size_t i = at + static_cast<std::size_t>(offset);
    return i < text.size() ? text[i] : 0;
  }
  std::u32string_view Rest() const { return text.substr(at); }
  std::u32string_view Before() const { return text.substr(0, at); }
};

// The text before the cursor without the spaces, colons, 是 and 为 that
// join a word to what it introduces: "电话是 " is 电话.
std::u32string_view TextBefore(const Cursor& at);

// Whether text ends, or starts, with one of words.
bool EndsWithAny(std::u32string_view text, std::initializer_list<std::u32string_view> words);
bool StartsWithAny(std::u32string_view text, std::initializer_list<std::u32string_view> words);

// What a category's matches start with, so that the table tries at each
// place only the rows that could match there.
enum StartsWith : unsigned {
  kDigit = 1,   // 0-9
  kLetter = 2,  // a-z, A-Z
  kHan = 4,     // a Chinese character
  kOther = 8,   // anything else: signs, marks, spaces
};

struct Category {
  std::string_view name;
  unsigned starts;  // StartsWith, or'd
  // How many characters from the cursor the category reads; 0 when what
  // stands there is not one of its kind.
  std::size_t (*match)(const Cursor& at);
  // Adds the spans those characters are read as.
  void (*spell)(const Cursor& at, std::size_t length, Normalised& out);
};

// Numbers and codes (numbers.cpp).
std::size_t MatchCodeByContext(const Cursor& at);
void SpellCodeByContext(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchDottedCode(const Cursor& at);
void SpellDottedCode(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchScore(const Cursor& at);
std::size_t MatchRatio(const Cursor& at);
void SpellRatio(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchFraction(const Cursor& at);
void SpellFraction(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchRange(const Cursor& at);
void SpellRange(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchDigitGroups(const Cursor& at);
void SpellDigitGroups(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchLongDigits(const Cursor& at);
void SpellLongDigits(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchPercent(const Cursor& at);
void SpellPercent(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchRangeMark(const Cursor& at);
void SpellRangeMark(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchQuantity(const Cursor& at);
void SpellQuantity(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchOrdinal(const Cursor& at);
void SpellOrdinal(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchChineseNumerals(const Cursor& at);
void SpellAsNumber(const Cursor& at, std::size_t length, Normalised& out);

// Dates and times (dates_times.cpp).
std::size_t MatchNumericDate(const Cursor& at);
void SpellNumericDate(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchMonthAndDay(const Cursor& at);
void SpellMonthAndDay(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchChineseDatePart(const Cursor& at);
void SpellChineseDatePart(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchDecade(const Cursor& at);
void SpellDigitsAsDate(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchTime(const Cursor& at);
void SpellTime(const Cursor& at, std::size_t length, Normalised& out);

// Money (money.cpp).
std::size_t MatchMoney(const Cursor& at);
void SpellMoney(const Cursor& at, std::size_t length, Normalised& out);

// Units (units.cpp).
std::size_t MatchUnitAfterNumber(const Cursor& at);
std::size_t MatchUnitSign(const Cursor& at);
void SpellUnit(const Cursor& at, std::size_t length, Normalised& out);

// Symbols (symbols.cpp).
std::size_t MatchSymbol(const Cursor& at);
void SpellSymbol(const Cursor& at, std::size_t length, Normalised& out);

// Latin text and addresses (latin.cpp).
std::size_t MatchWebAddress(const Cursor& at);
void SpellWebAddress(const Cursor& at, std::size_t length, Normalised& out);
std::size_t MatchLatinWord(const Cursor& at);
void SpellLatinWord(const Cursor& at, std::size_t length, Normalised& out);

}  // namespace reading
