// Numbers and codes: quantities, fractions, ranges, percentages, scores and
// ratios, and the digits that are read one by one.
#include <string>

#include "category.h"
#include "normalise.h"
#include "number_words.h"

namespace reading {
namespace {

// Digit groups joined by one mark from marks, from the start of text: how
// many groups, and where they end. "010-1234" is two groups.
struct Groups {
  std::size_t count = 0;
  std::size_t length = 0;
};
Groups DigitGroups(std::u32string_view text, std::u32string_view marks) {
  Groups groups;
  std::size_t i = 0;
  while (const std::size_t digits = DigitCount(text.substr(i))) {
    ++groups.count;
    groups.length = i + digits;
    i += digits;
    if (i + 1 >= text.size() || marks.find(text[i]) == std::u32string_view::npos ||
        !IsDigit(text[i + 1])) {
      break;
    }
    ++i;
  }
  return groups;
}

// Whether the number written as the digits a is less than that written as b.
bool Less(std::u32string_view a, std::u32string_view b) {
  while (a.size() > 1 && a.front() == U'0') {
    a.remove_prefix(1);
  }
  while (b.size() > 1 && b.front() == U'0') {
    b.remove_prefix(1);
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Whether the two groups of digits of text, a dash between them, go up:
// 3-5 does, 2-1 and 1-1 do not.
bool GoesUp(std::u32string_view text) {
  const std::size_t first = DigitCount(text);
  return Less(text.substr(0, first), text.substr(first + 1));
}

// Whether a number may start at the cursor: not in the middle of a run of
// digits or of a word.
bool StartsNumber(const Cursor& at) {
  return IsDigit(at[0]) && !IsDigit(at[-1]);
}

// How 1 is said in a code after the word before it: 幺 in phone, service
// and emergency numbers, 一 in account tails and serial numbers; 0 when the
// word names no code.
char32_t CodeOne(const Cursor& at) {
  const std::u32string_view before = TextBefore(at);
  if (EndsWithAny(before, {U"拨打", U"电话", U"热线", U"报警", U"致电", U"手机", U"号码"})) {
    return U'幺';
  }
  if (EndsWithAny(before, {U"尾号", U"编号", U"账号", U"卡号", U"单号", U"工号", U"学号"})) {
    return U'一';
  }
  return 0;
}

// Digit groups read one by one, with a short pause where a dash parted them.
void SpellGroups(std::u32string_view text, char32_t one, Normalised& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t digits = DigitCount(text.substr(i));
    out.Add(SpanKind::kCode, DigitByDigit(text.substr(i, digits), one));
    i += digits;
    if (i < text.size()) {
      out.Add(SpanKind::kPause, U"，");
      ++i;
    }
  }
}

// The scaling letter straight after a number, when no letter follows it.
char32_t PlaceAfter(const Cursor& at, std::size_t length) {
  const char32_t place = MultiplierPlace(at[length]);
  return place != 0 && !IsLatinLetter(at[length + 1]) ? place : 0;
}

}  // namespace

std::size_t MatchCodeByContext(const Cursor& at) {
  return StartsNumber(at) && CodeOne(at) != 0 ? DigitGroups(at.Rest(), U"-").length : 0;
}

void SpellCodeByContext(const Cursor& at, std::size_t length, Normalised& out) {
  SpellGroups(at.Rest().substr(0, length), CodeOne(at), out);
}

std::size_t MatchDottedCode(const Cursor& at) {
  if (!StartsNumber(at) || at[-1] == U'.') {
    return 0;
  }
  const Groups groups = DigitGroups(at.Rest(), U".");
  const bool version =
      at[-1] == U'v' || at[-1] == U'V' || EndsWithAny(TextBefore(at), {U"版本", U"版本号"});
  return groups.count >= 3 || (groups.count == 2 && version) ? groups.length : 0;
}

void SpellDottedCode(const Cursor& at, std::size_t length, Normalised& out) {
  std::u32string said;
  for (const char32_t c : at.Rest().substr(0, length)) {
    said += c == U'.' ? std::u32string(U"点") : DigitByDigit(std::u32string_view(&c, 1));
  }
  out.Add(SpanKind::kCode, said);
}

std::size_t MatchScore(const Cursor& at) {
  if (!StartsNumber(at)) {
    return 0;
  }
  const Groups groups = DigitGroups(at.Rest(), U":：-");
  if (groups.count != 2) {
    return 0;
  }
  const bool after_score = EndsWithAny(TextBefore(at), {U"比分"});
  const std::u32string_view after = at.Rest().substr(groups.length);
  const bool won_by = at[-1] == U'以' && StartsWithAny(after, {U"获胜", U"取胜", U"战胜", U"击败",
                                                               U"胜", U"负", U"落败", U"告负"});
  // Between two names, a-b that does not go up is no range (ranges go up)
  // but a score: 主队2-1客队, 湖人108-102勇士, 双方1-1战平.
  const std::u32string_view text = at.Rest().substr(0, groups.length);
  const bool between_names = IsHan(at[-1]) && IsHan(after.empty() ? 0 : after.front()) &&
                             text.find(U'-') != text.npos && !GoesUp(text);
  return after_score || won_by || between_names ? groups.length : 0;
}

std::size_t MatchRatio(const Cursor& at) {
  const Groups groups = DigitGroups(at.Rest(), U":：");
  return StartsNumber(at) && groups.count == 2 ? groups.length : 0;
}

void SpellRatio(const Cursor& at, std::size_t length, Normalised& out) {
  const std::u32string_view text = at.Rest().substr(0, length);
  const std::size_t first = DigitCount(text);
  out.Add(SpanKind::kNumber,
          Cardinal(text.substr(0, first)) + U"比" + Cardinal(text.substr(first + 1)));
}

std::size_t MatchFraction(const Cursor& at) {
  const Groups groups = DigitGroups(at.Rest(), U"/");
  return StartsNumber(at) && groups.count == 2 ? groups.length : 0;
}

void SpellFraction(const Cursor& at, std::size_t length, Normalised& out) {
  const std::u32string_view text = at.Rest().substr(0, length);
  const std::size_t first = DigitCount(text);
  out.Add(SpanKind::kNumber,
          Cardinal(text.substr(first + 1)) + U"分之" + Cardinal(text.substr(0, first)));
}

std::size_t MatchRange(const Cursor& at) {
  const Groups groups = DigitGroups(at.Rest(), U"-");
  const char32_t after = at[static_cast<std::ptrdiff_t>(groups.length)];
  const bool measured = IsHan(after) || after == U'%' || after == U'℃';
  if (!StartsNumber(at) || at[0] == U'0' || groups.count != 2 || !measured ||
      !GoesUp(at.Rest().substr(0, groups.length))) {
    return 0;
  }
  return groups.length + (after == U'%' ? 1 : 0);  // 3-5% is 百分之三到百分之五
}

void SpellRange(const Cursor& at, std::size_t length, Normalised& out) {
  std::u32string_view text = at.Rest().substr(0, length);
  const bool percentage = text.ends_with(U'%');
  text.remove_suffix(percentage ? 1 : 0);
  const std::size_t first = DigitCount(text);
  const char32_t next = at[static_cast<std::ptrdiff_t>(length)];
  const std::u32string_view percent = percentage ? U"百分之" : U"";
  out.Add(SpanKind::kNumber, std::u32string(percent) + Quantity(text.substr(0, first), {}, next) +
                                 U"到" + std::u32string(percent) +
                                 Quantity(text.substr(first + 1), {}, next));
}

std::size_t MatchDigitGroups(const Cursor& at) {
  const Groups groups = DigitGroups(at.Rest(), U"-");
  return StartsNumber(at) && groups.count >= 2 ? groups.length : 0;
}

void SpellDigitGroups(const Cursor& at, std::size_t length, Normalised& out) {
  SpellGroups(at.Rest().substr(0, length), U'一', out);
}

std::size_t MatchLongDigits(const Cursor& at) {
  const std::size_t digits = DigitCount(at.Rest());
  const bool decimal = at[static_cast<std::ptrdiff_t>(digits)] == U'.' &&
                       IsDigit(at[static_cast<std::ptrdiff_t>(digits) + 1]);
  return StartsNumber(at) && !decimal && ((digits > 1 && at[0] == U'0') || digits > 8) ? digits : 0;
}

void SpellLongDigits(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kCode, DigitByDigit(at.Rest().substr(0, length)));
}

std::size_t MatchPercent(const Cursor& at) {
  if (!StartsNumber(at)) {
    return 0;
  }
  const std::size_t length = ReadWrittenNumber(at.Rest()).length;
  const char32_t sign = at[static_cast<std::ptrdiff_t>(length)];
  return sign == U'%' || sign == U'‰' ? length + 1 : 0;
}

void SpellPercent(const Cursor& at, std::size_t length, Normalised& out) {
  const WrittenNumber number = ReadWrittenNumber(at.Rest());
  out.Add(SpanKind::kNumber,
          (at[static_cast<std::ptrdiff_t>(length) - 1] == U'%' ? U"百分之" : U"千分之") +
              Quantity(number.whole, number.fraction, 0));
}

std::size_t MatchRangeMark(const Cursor& at) {
  if (at[0] != U'-' && at[0] != U'~' && at[0] != U'～') {
    return 0;
  }
  const Cursor next{at.text, at.at + 1};
  // A tilde is never a minus sign: -3~5℃ is 负三到五摄氏度.
  const bool tilde = at[0] != U'-' && (IsDigit(at[-1]) || at[-1] == U'%') &&
                     (IsDigit(at[1]) || (at[1] == U'-' && IsDigit(at[2])));
  const bool percentages = at[-1] == U'%' && MatchPercent(next) > 0;
  const bool times = IsDigit(at[-1]) && IsDigit(at[-2]) && (at[-3] == U':' || at[-3] == U'：') &&
                     MatchTime(next) > 0;
  return tilde || percentages || times ? 1 : 0;
}

void SpellRangeMark(const Cursor&, std::size_t, Normalised& out) {
  out.Add(SpanKind::kChinese, U"到");
}

std::size_t MatchQuantity(const Cursor& at) {
  const bool minus = at[0] == U'-' && !IsDigit(at[-1]) && !IsLatinLetter(at[-1]);
  const Cursor number{at.text, at.at + (minus ? 1 : 0)};
  if (!StartsNumber(number)) {
    return 0;
  }
  const std::size_t length = ReadWrittenNumber(number.Rest()).length;
  return (minus ? 1 : 0) + length + (PlaceAfter(number, length) != 0 ? 1 : 0);
}

void SpellQuantity(const Cursor& at, std::size_t length, Normalised& out) {
  const bool minus = at[0] == U'-';
  const Cursor number{at.text, at.at + (minus ? 1 : 0)};
  const WrittenNumber written = ReadWrittenNumber(number.Rest());
  const char32_t place = PlaceAfter(number, written.length);
  const char32_t next = at[static_cast<std::ptrdiff_t>(length)];
  out.Add(SpanKind::kNumber, (minus ? std::u32string(U"负") : std::u32string()) +
                                 ScaledQuantity(written, place, next));
}

std::size_t MatchOrdinal(const Cursor& at) {
  return at[0] == U'第' && StartsNumber(Cursor{at.text, at.at + 1})
             ? 1 + DigitCount(at.Rest().substr(1))
             : 0;
}

void SpellOrdinal(const Cursor& at, std::size_t length, Normalised& out) {
  // A name, not a count: 第2名 is 第二名, and its 一 keeps its tone.
  out.Add(SpanKind::kNumber, U"第" + Cardinal(at.Rest().substr(1, length - 1)));
}

std::size_t MatchChineseNumerals(const Cursor& at) {
  if (!MayBeOneOf(BitsOf(kChineseNumerals), at[0])) {
    return 0;
  }
  std::size_t length = 0;
  while (kChineseNumerals.find(at[static_cast<std::ptrdiff_t>(length)]) !=
         std::u32string_view::npos) {
    ++length;
  }
  return length >= 2 ? length : 0;
}

void SpellAsNumber(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kNumber, at.Rest().substr(0, length));
}

}  // namespace reading
