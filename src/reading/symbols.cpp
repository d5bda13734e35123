// Signs said as words wherever they stand: operators and marks, Greek
// letters, and circled, bracketed and Roman numerals.
#include <array>
#include <string>
#include <utility>

#include "category.h"
#include "number_words.h"

namespace reading {
namespace {

// Greek letters by the names Chinese readers give them.
std::u32string_view GreekName(char32_t c) {
  static constexpr std::array<std::u32string_view, 25> kNames = {
      U"阿尔法",   U"贝塔", U"伽马", U"德尔塔", U"艾普西隆", U"泽塔", U"伊塔",
      U"西塔",     U"约塔", U"卡帕", U"兰姆达", U"缪",       U"纽",   U"克西",
      U"奥密克戎", U"派",   U"肉",   U"西格玛", U"西格玛",   U"套",   U"宇普西隆",
      U"斐",       U"卡",   U"普西", U"欧米伽"};
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) {
    c += 0x20;
  }
  return c >= 0x3B1 && c <= 0x3C9 ? kNames[c - 0x3B1] : std::u32string_view();
}

// The number a circled, parenthesised or Roman numeral stands for; 0 for
// any other character, -1 for a circled zero.
int NumeralValue(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRuns[] = {
      {0x2460, 0x2473},  // ① .. ⑳
      {0x2474, 0x2487},  // ⑴ .. ⒇
      {0x2488, 0x249B},  // ⒈ .. ⒛
      {0x24F5, 0x24FE},  // ⓵ .. ⓾
      {0x2776, 0x277F},  // ❶ .. ❿
      {0x2780, 0x2789},  // ➀ .. ➉
      {0x278A, 0x2793},  // ➊ .. ➓
      {0x2160, 0x216B},  // Ⅰ .. Ⅻ
      {0x2170, 0x217B},  // ⅰ .. ⅻ
      {0x3220, 0x3229},  // ㈠ .. ㈩
      {0x3280, 0x3289},  // ㊀ .. ㊉
  };
  for (const auto& [first, last] : kRuns) {
    if (c >= first && c <= last) {
      return static_cast<int>(c - first) + 1;
    }
  }
  if (c == 0x24EA || c == 0x24FF) {
    return -1;  // ⓪, ⓿
  }
  if (c >= 0x3251 && c <= 0x325F) {
    return static_cast<int>(c - 0x3251) + 21;  // ㉑ .. ㉟
  }
  if (c >= 0x32B1 && c <= 0x32BF) {
    return static_cast<int>(c - 0x32B1) + 36;  // ㊱ .. ㊿
  }
  return 0;
}

std::u32string_view SignName(char32_t c) {
  static constexpr std::pair<char32_t, std::u32string_view> kNames[] = {
      {U'×', U"乘"},     {U'÷', U"除以"},   {U'±', U"正负"},     {U'=', U"等于"},
      {U'≈', U"约等于"}, {U'≠', U"不等于"}, {U'≤', U"小于等于"}, {U'≥', U"大于等于"},
      {U'<', U"小于"},   {U'>', U"大于"},   {U'+', U"加"},       {U'°', U"度"},
      {U'%', U"百分号"}, {U'‰', U"千分号"}, {U'&', U"和"},       {U'#', U"井号"},
      {U'№', U"第"},     {U'√', U"根号"},   {U'∞', U"无穷大"},
  };
  for (const auto& [sign, name] : kNames) {
    if (sign == c) {
      return name;
    }
  }
  return {};
}

std::u32string SymbolSaid(char32_t c) {
  if (const std::u32string_view greek = GreekName(c); !greek.empty()) {
    return std::u32string(greek);
  }
  if (const int value = NumeralValue(c); value != 0) {
    return value < 0 ? U"零"
                     : Cardinal(std::u32string(1, U'0' + static_cast<char32_t>(value / 10)) +
                                static_cast<char32_t>(U'0' + value % 10));
  }
  return std::u32string(SignName(c));
}

}  // namespace

std::size_t MatchSymbol(const Cursor& at) {
  return SymbolSaid(at[0]).empty() ? 0 : 1;
}

void SpellSymbol(const Cursor& at, std::size_t, Normalised& out) {
  out.Add(SpanKind::kSymbol, SymbolSaid(at[0]));
}

}  // namespace reading
