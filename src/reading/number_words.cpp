/*
 * Turns ASCII digit strings into Chinese number words. Cardinal says a whole number in groups of
 * four digits, and DigitByDigit reads codes one digit at a time. Quantity and ScaledQuantity build
 * on Cardinal to add decimals, 两 and the k, w, 万 or 亿 scaling. ReadWrittenNumber finds the digits,
 * separators and decimals that these take.
 */
#include "number_words.h"

#include <algorithm>

namespace reading {
namespace {

// Measure words after which 2 is said 两: 2个 is 两个, but 2月 stays 二月.
constexpr std::u32string_view kTakesLiang =
    U"个只本次天位件张条种年人倍岁斤块元角页辆台双对杯碗瓶家所门头匹把根座棵朵片份场遍回趟层周"
    U"顿餐节课句篇首部间栋架艘名样";

}  // namespace

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool StaysInsideNumber(char32_t mark) {
  return std::u32string_view(U",.:：/-").find(mark) != std::u32string_view::npos;
}

bool IsPlace(char32_t c) {
  return std::u32string_view(U"十百千万亿").find(c) != std::u32string_view::npos;
}

std::u32string Cardinal(std::u32string_view digits) {
  // Leading zeros are dropped, so "007" is said as 七, and a string of zeros alone becomes 零.
  digits.remove_prefix(std::min(digits.find_first_not_of(U'0'), digits.size()));
  if (digits.empty()) {
    return U"零";
  }
  // Numbers past sixteen digits lie beyond the largest group name, 万亿.
  if (digits.size() > 16) {
    return DigitByDigit(digits);
  }
  static constexpr std::u32string_view kPlaces[] = {U"", U"十", U"百", U"千"};
  static constexpr std::u32string_view kGroups[] = {U"", U"万", U"亿", U"万亿"};
  std::u32string said;
  bool zero_pending = false;
  const std::size_t count = digits.size();
  // Trace "1005": 1 at power 3 gives 一千, the two zeros set zero_pending, and 5 at power 0 adds 零五,
  // giving 一千零五.
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t power = count - 1 - k;  // of ten
    const std::size_t d = digits[k] - U'0';
    if (d == 0) {
      zero_pending = !said.empty();
    } else {
      if (zero_pending) {
        said += U"零";
        zero_pending = false;
      }
      // A leading 1 in a group's tens place drops its 一: "15" is 十五, and "100000" (power 5) is 十万.
      const bool leading_ten = k == 0 && d == 1 && power % 4 == 1;  // 十五, 十万
      // Only a leading 2 at a thousand or above is 两: "2000" is 两千, but "200" stays 二百.
      const bool liang = k == 0 && d == 2 && power >= 3;            // 两千, 两万
      if (!leading_ten) {
        said += liang ? U'两' : kDigitNames[d];
      }
      said += kPlaces[power % 4];
    }
    // At each group boundary (power 4, 8 or 12), "100000000" gets 亿 after its 一, and its all-zero
    // 万 group at power 4 adds nothing.
    if (power % 4 == 0 && power > 0) {
      // The group's name, unless the whole group of four was zeros.
      const std::size_t group_start = k >= 3 ? k - 3 : 0;
      if (digits.substr(group_start, k - group_start + 1).find_first_not_of(U'0') !=
          std::u32string_view::npos) {
        said += kGroups[power / 4];
        zero_pending = false;
      }
      // A group of fewer than a thousand after a larger one starts with 零.
      if (k + 1 < count && digits[k + 1] == U'0') {
        zero_pending = !said.empty();
      }
    }
  }
  return said;
}

std::u32string DigitByDigit(std::u32string_view digits, char32_t one) {
  std::u32string said;
  said.reserve(digits.size());
  for (const char32_t d : digits) {
    said += d == U'1' ? one : kDigitNames[d - U'0'];
  }
  return said;
}

std::u32string Quantity(std::u32string_view whole, std::u32string_view fraction, char32_t next) {
  // Only a bare "2" without decimals becomes 两; "22个" goes through Cardinal as 二十二.
  if (fraction.empty() && whole == U"2" && kTakesLiang.find(next) != std::u32string_view::npos) {
    return U"两";
  }
  std::u32string said = Cardinal(whole);
  if (!fraction.empty()) {
    said += U'点';
    said += DigitByDigit(fraction);
  }
  return said;
}

char32_t MultiplierPlace(char32_t letter) {
  switch (letter) {
    case U'k':
    case U'K':
      return U'千';
    case U'w':
      return U'万';
    default:
      return 0;
  }
}

std::u32string ScaledQuantity(const WrittenNumber& number, char32_t place, char32_t next) {
  if (place == 0) {
    return Quantity(number.whole, number.fraction, next);
  }
  // The place is appended as zeros: "12" with 千 becomes "12000", which is 一万二千, and "2" with 万
  // becomes "20000", which is 两万.
  if (number.fraction.empty() && number.whole.size() <= 12) {
    // Whole: said as the number it makes, 12k is 一万二千.
    return Cardinal(number.whole + std::u32string(place == U'千'   ? 3
                                                  : place == U'万' ? 4
                                                                   : 8,
                                                  U'0'));
  }
  // With decimals, the place follows the spoken number: "3.5" with 万 is 三点五万. Passing 0 as next
  // keeps 两 from being chosen.
  return Quantity(number.whole, number.fraction, 0) + place;
}

std::size_t DigitCount(std::u32string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) {
    ++n;
  }
  return n;
}

WrittenNumber ReadWrittenNumber(std::u32string_view text) {
  WrittenNumber number;
  std::size_t i = DigitCount(text);
  number.whole = text.substr(0, i);
  // Thousands separators: a comma before exactly three digits.
  while (i < text.size() && text[i] == U',' && DigitCount(text.substr(i + 1)) == 3) {
    number.whole += text.substr(i + 1, 3);
    i += 4;
  }
  // The point counts only between digits. ".5" has no whole part, and "3." with no digit after it
  // ends before the point.
  if (i > 0 && i + 1 < text.size() && text[i] == U'.' && IsDigit(text[i + 1])) {
    const std::size_t decimals = DigitCount(text.substr(i + 1));
    number.fraction = text.substr(i + 1, decimals);
    i += 1 + decimals;
  }
  // Without leading digits the length is 0, which is what callers test.
  number.length = number.whole.empty() ? 0 : i;
  return number;
}

}  // namespace reading
