#include "normalise.h"

#include <array>
#include <cstdint>

#include "category.h"
#include "number_words.h"
#include "text/utf.h"

namespace reading {
namespace {

// Latin-1 and Latin Extended-A letters by their base letter (café, Zürich,
// Łódź); 0 for the signs among them.
char32_t BaseLetter(char32_t c) {
  // One entry a code point from U+00C0 to U+017F.
  static constexpr std::u32string_view kBase =
      U"AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTs"
      U"aaaaaaaceeeeiiiidnooooo\0ouuuuyty"
      U"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
      U"GgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlL"
      U"lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"
      U"SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  return c >= 0xC0 && c <= 0x17F ? kBase[c - 0xC0] : 0;
}

// Folds full-width forms, accents and the minus sign into ASCII. Controls
// become spaces, and so does what the decoder could not read (an unpaired
// surrogate): a break between words, as any gap is.
std::u32string Fold(std::u16string_view text) {
  std::u32string folded = DecodeUtf16(text);
  for (char32_t& c : folded) {
    if (c >= 0xFF01 && c <= 0xFF5E &&
        std::u32string_view(U"，；：！？（）").find(c) == std::u32string_view::npos) {
      // Full-width ASCII forms, but Chinese punctuation stays itself: the
      // comma in "100，200" parts two numbers.
      c -= 0xFEE0;
    } else if (c == U'−' || c == U'－') {
      c = U'-';
    } else if (c == U'\u3000' || c == 0xFFFD || (c < 0x20 && c != U'\n') ||
               (c >= 0x7F && c <= 0x9F)) {
      c = U' ';
    } else if (const char32_t base = BaseLetter(c); base != 0) {
      c = base;
    }
  }
  return folded;
}

bool IsPauseMark(char32_t c) {
  return std::u32string_view(U"，。！？；：、,.!?;:…—()（）「」『』《》\"“”\n").find(c) !=
         std::u32string_view::npos;
}

// A run of Chinese text; defined below the table, which it looks in.
std::size_t MatchChinese(const Cursor& at);

void SpellChinese(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kChinese, at.Rest().substr(0, length));
}

std::size_t MatchPause(const Cursor& at) {
  return IsPauseMark(at[0]) ? 1 : 0;
}

void SpellPause(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kPause, at.Rest().substr(0, length));
}

std::size_t MatchAnything(const Cursor&) {
  return 1;
}

void SpellGap(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kGap, at.Rest().substr(0, length));
}

// The categories, tried in this order at each place in the text; the first
// that matches reads what it matched. Where a string could be read two ways,
// the rule that decides is the row's comment, and the order of the rows.
constexpr Category kCategories[] = {
    // A token with "://", starting "www.", or with an @ and a dot after it.
    {"web or mail address", kDigit | kLetter, MatchWebAddress, SpellWebAddress},
    // A currency sign or code right before a number: ￥100, A$5, USD 20.
    {"money", kLetter | kOther, MatchMoney, SpellMoney},
    // A number after 拨打, 电话, 热线, 报警, 致电, 手机 or 号码 (1 is 幺), or
    // after 尾号, 编号, 账号, 卡号, 单号, 工号 or 学号 (1 is 一), with at
    // most 是, 为, a colon or spaces between, is a code: digit by digit.
    {"code named by the word before it", kDigit, MatchCodeByContext, SpellCodeByContext},
    // a:b or a-b after 比分, or 以a-b before 胜, 获胜, 取胜, 战胜, 击败, 负,
    // 落败 or 告负, or a-b that does not go up between two Chinese names
    // (主队2-1客队), is a score: a比b. Tried before times, so 比分10:12 is
    // a score.
    {"score", kDigit, MatchScore, SpellRatio},
    // y/m/d, y-m-d and y.m.d; y/m, and y-m with a two-digit month; the year
    // has four digits, the month is 1-12 and the day 1-31. y.m is a decimal
    // (2025.3), and 2000-3000元 a range.
    {"date in digits", kDigit, MatchNumericDate, SpellNumericDate},
    // m/d is a date where the text says so: after 日期, or before 周, 星期
    // or 礼拜 (in brackets or not). Otherwise it is a fraction.
    {"month and day", kDigit, MatchMonthAndDay, SpellMonthAndDay},
    // Three or more groups of digits joined by dots, not a date (tried
    // above), or two after v or 版本: an address or a version, digit by digit.
    {"address or version", kDigit, MatchDottedCode, SpellDottedCode},
    // h:mm and h:mm:ss, with a colon of either width, hour 0-24 and two-digit
    // minutes; a.m. or p.m. after it gives the time of day.
    {"time", kDigit, MatchTime, SpellTime},
    // a:b that is not a time: a ratio, a比b (1:1000, 16:9).
    {"ratio", kDigit, MatchRatio, SpellRatio},
    // Four digits before 年 are a year, digit by digit; 1-12 before 月 a
    // month (1月 yi1 yue4, but 1个月 is a count); 1-31 before 日 or 号
    // straight after a month, a day.
    {"year, month or day", kDigit, MatchChineseDatePart, SpellChineseDatePart},
    // Two digits before 后 are a generation: 80后 is 八零后, 00后 零零后.
    {"generation", kDigit, MatchDecade, SpellDigitsAsDate},
    // a/b that is no date: 1/4 is 四分之一.
    {"fraction", kDigit, MatchFraction, SpellFraction},
    // a-b that goes up, before a measure word, % or ℃, a not starting with
    // 0: 3-5个 is 三到五个.
    {"range", kDigit, MatchRange, SpellRange},
    // Other groups of digits joined by dashes: a phone number, digit by digit.
    {"digit groups", kDigit, MatchDigitGroups, SpellDigitGroups},
    // Digits starting with 0, or more than eight: a code, digit by digit.
    {"long number", kDigit, MatchLongDigits, SpellLongDigits},
    {"percentage", kDigit, MatchPercent, SpellPercent},
    // A tilde between numbers, or a dash between two times or two
    // percentages, is 到: 3~5天, 8:00-9:00, 30%-40%. Tried before numbers,
    // so the dash is no minus sign.
    {"range mark", kOther, MatchRangeMark, SpellRangeMark},
    // A number, with its minus sign, thousands separators, decimals, and k
    // (千) or w (万) after it when no letter follows: 3w is 三万.
    {"number", kDigit | kOther, MatchQuantity, SpellQuantity},
    // Latin letters straight after a number (or one space after it) that
    // name a unit: 5km, 3 kg, 120km/h, 8GB.
    {"unit after a number", kLetter | kOther, MatchUnitAfterNumber, SpellUnit},
    // 第 and digits: an ordinal, a name and not a count (第1名 di4 yi1 ming2,
    // 第2名 第二名).
    {"ordinal", kHan, MatchOrdinal, SpellOrdinal},
    // Two or more Chinese numerals: 一千零一, 一九九八.
    {"Chinese numerals", kHan, MatchChineseNumerals, SpellAsNumber},
    // A unit's own sign wherever it stands: ℃, ㎞, and the old one-character
    // units such as 嗧 (加仑).
    {"unit sign", kHan | kOther, MatchUnitSign, SpellUnit},
    {"Chinese", kHan, MatchChinese, SpellChinese},
    {"Latin word", kLetter, MatchLatinWord, SpellLatinWord},
    {"pause", kOther, MatchPause, SpellPause},
    {"symbol", kOther, MatchSymbol, SpellSymbol},
    // Spaces, and what has nothing to say: emoji, pictographs, other scripts.
    {"gap", kDigit | kLetter | kHan | kOther, MatchAnything, SpellGap},
};

// The rows that can start at each kind of character, in the table's order.
struct Rows {
  std::array<std::uint8_t, std::size(kCategories)> index{};
  std::size_t count = 0;
};
constexpr std::array<Rows, 4> kRowsByStart = [] {
  std::array<Rows, 4> rows{};
  for (std::size_t start = 0; start < rows.size(); ++start) {
    for (std::size_t row = 0; row < std::size(kCategories); ++row) {
      if ((kCategories[row].starts & (1u << start)) != 0) {
        rows[start].index[rows[start].count++] = static_cast<std::uint8_t>(row);
      }
    }
  }
  return rows;
}();

const Rows& RowsStartingWith(char32_t c) {
  return kRowsByStart[IsDigit(c) ? 0 : IsLatinLetter(c) ? 1 : IsHan(c) ? 2 : 3];
}

// Chinese characters up to one where a row above this one matches (a
// numeral, 第 and digits, a unit's sign).
std::size_t MatchChinese(const Cursor& at) {
  const Rows& rows = RowsStartingWith(U'中');
  std::size_t length = 0;
  for (Cursor c = at; IsHan(c[0]); ++c.at, ++length) {
    for (std::size_t k = 0; length > 0 && k < rows.count; ++k) {
      const Category& row = kCategories[rows.index[k]];
      if (row.match == MatchChinese) {
        break;
      }
      if (row.match(c) > 0) {
        return length;
      }
    }
  }
  return length;
}

}  // namespace

Normalised Normalise(std::u16string_view text) {
  const std::u32string folded = Fold(text);
  Normalised out;
  out.Reserve(folded.size());
  for (Cursor at{folded, 0}; at.at < folded.size();) {
    const Rows& rows = RowsStartingWith(at[0]);
    for (std::size_t k = 0; k < rows.count; ++k) {
      const Category& category = kCategories[rows.index[k]];
      if (const std::size_t length = category.match(at); length > 0) {
        category.spell(at, length, out);
        at.at += length;
        break;
      }
    }
  }
  return out;
}

std::u32string_view TextBefore(const Cursor& at) {
  std::u32string_view before = at.Before();
  while (!before.empty() &&
         std::u32string_view(U" :：是为").find(before.back()) != std::u32string_view::npos) {
    before.remove_suffix(1);
  }
  return before;
}

bool EndsWithAny(std::u32string_view text, std::initializer_list<std::u32string_view> words) {
  for (const std::u32string_view word : words) {
    if (text.ends_with(word)) {
      return true;
    }
  }
  return false;
}

bool StartsWithAny(std::u32string_view text, std::initializer_list<std::u32string_view> words) {
  for (const std::u32string_view word : words) {
    if (text.starts_with(word)) {
      return true;
    }
  }
  return false;
}

}  // namespace reading
