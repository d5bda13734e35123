// Dates and times: in digits (2025/03/08, 2025.3.8, 14:30, 9:30 p.m.), and
// the digits of dates written in Chinese (2026年, 3月8日, 80后).
#include <string>

#include "category.h"
#include "normalise.h"
#include "number_words.h"

namespace reading {
namespace {

// Builds the number from at most the first nine characters, taking each as a digit: "03" gives 3
// and "2025" gives 2025.
std::size_t Value(std::u32string_view digits) {
  std::size_t value = 0;
  for (const char32_t d : digits.substr(0, 9)) {
    value = value * 10 + (d - U'0');
  }
  return value;
}

// One or two digits from 1 to 12: "3" and "03" pass, while "0", "13" and "003" fail.
bool IsMonth(std::u32string_view digits) {
  return !digits.empty() && digits.size() <= 2 && Value(digits) >= 1 && Value(digits) <= 12;
}

// One or two digits from 1 to 31; the month is not consulted.
bool IsDay(std::u32string_view digits) {
  return !digits.empty() && digits.size() <= 2 && Value(digits) >= 1 && Value(digits) <= 31;
}

// The parts of a date in digits joined by one kind of mark.
struct DateParts {
  std::u32string_view year, month, day;
  std::size_t length = 0;  // 0 when the text holds no date
};

// Reads a four-digit year, a mark ('/', '-' or '.'), a month and, after the same mark again, a
// day. It returns a length of 0 when no date fits, and it does not start right after a digit or a
// '.', so it never begins inside a longer number.
DateParts ReadDate(const Cursor& at) {
  DateParts date;
  if (IsDigit(at[-1]) || at[-1] == U'.') {
    return date;
  }
  const std::u32string_view text = at.Rest();
  const std::size_t year = DigitCount(text);
  // The cursor indexes past the text without a bounds check here, so the character after a run of
  // digits can be compared directly.
  const char32_t mark = at[static_cast<std::ptrdiff_t>(year)];
  if (year != 4 || (mark != U'/' && mark != U'-' && mark != U'.')) {
    return date;
  }
  const std::size_t month = DigitCount(text.substr(year + 1));
  const std::size_t day_at = year + 1 + month + 1;
  // The day is read only when the same mark closes the month: for "2025/03/08", day_at is 4+1+2+1
  // = 8, at[7] is '/', and day is 2.
  const std::size_t day = at[static_cast<std::ptrdiff_t>(day_at) - 1] == mark
                              ? DigitCount(text.substr(std::min(day_at, text.size())))
                              : 0;
  date.year = text.substr(0, year);
  date.month = text.substr(year + 1, month);
  if (!IsMonth(date.month)) {
    return date;
  }
  if (day > 0) {
    date.day = text.substr(day_at, day);
    // A further mark and digit after the day, as in 2025.3.8.1, makes the whole text no date.
    const bool more = IsDigit(at[static_cast<std::ptrdiff_t>(day_at + day) + 1]) &&
                      at[static_cast<std::ptrdiff_t>(day_at + day)] == mark;
    // "2025/03/08" gives 8 + 2 = 10, and "2025.3.8" gives 6 + 1 = 7.
    date.length = IsDay(date.day) && !more ? day_at + day : 0;
    return date;
  }
  // A year and a month: 2025/03, 2025-03; never 2025.3, a decimal.
  const bool two_digit_month = month == 2;
  // "2025/3" gives 4 + 1 + 1 = 6, and "2025-03" gives 7. "2025-3" and "2025.03" give 0.
  date.length = mark == U'/' || (mark == U'-' && two_digit_month) ? year + 1 + month : 0;
  return date;
}

// The year is said digit by digit, while the month and the day are said as numbers; an empty year
// or day is left out.
void AddDate(std::u32string_view year, std::u32string_view month, std::u32string_view day,
             Normalised& out) {
  std::u32string said;
  if (!year.empty()) {
    said += DigitByDigit(year) + U"年";
  }
  said += Cardinal(month) + U"月";
  if (!day.empty()) {
    said += Cardinal(day) + U"日";
  }
  out.Add(SpanKind::kDate, said);
}

// A time's digits and its a.m. or p.m.
struct TimeParts {
  std::u32string_view hour, minute, second;
  char half = 0;  // 'a', 'p' or 0
  std::size_t length = 0;
};

bool IsColon(char32_t c) {
  return c == U':' || c == U'：';
}

// The length of a.m., am, p.m. or pm (any case, after at most one space)
// at the start of text, and which it is.
std::size_t HalfOfDay(std::u32string_view text, char& half) {
  // At most one space may come before the marker.
  const std::size_t space = text.starts_with(U' ') ? 1 : 0;
  for (const std::u32string_view form : {U"a.m.", U"am", U"p.m.", U"pm"}) {
    std::u32string lower(text.substr(space, form.size()));
    for (char32_t& c : lower) {
      // Lowers only ASCII capitals, so "P.M." matches "p.m.".
      c = c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    }
    // A letter right after the form rules it out, so "amber" is not read as am.
    if (lower == form &&
        !IsLatinLetter(text.size() > space + form.size() ? text[space + form.size()]
                                                         : char32_t{0})) {
      half = static_cast<char>(form[0]);
      return space + form.size();
    }
  }
  return 0;
}

// The hour is one or two digits up to 24, not after a digit. A minute counts only when it has
// exactly two digits under 60, and a second only after such a minute.
TimeParts ReadTime(const Cursor& at) {
  TimeParts time;
  const std::u32string_view text = at.Rest();
  const std::size_t hour = DigitCount(text);
  if (hour == 0 || hour > 2 || IsDigit(at[-1]) || Value(text.substr(0, hour)) > 24) {
    return time;
  }
  time.hour = text.substr(0, hour);
  std::size_t i = hour;
  if (IsColon(at[static_cast<std::ptrdiff_t>(i)]) &&
      DigitCount(text.substr(std::min(i + 1, text.size()))) == 2 &&
      Value(text.substr(i + 1, 2)) < 60) {
    time.minute = text.substr(i + 1, 2);
    i += 3;
    if (IsColon(at[static_cast<std::ptrdiff_t>(i)]) &&
        DigitCount(text.substr(std::min(i + 1, text.size()))) == 2) {
      time.second = text.substr(i + 1, 2);
      i += 3;
    }
  }
  // A.m. or p.m. is looked for only after an hour of 12 or less. For "9:30 p.m.", i is 4 and
  // HalfOfDay(" p.m.") gives 5, so the length is 9.
  const std::size_t half = Value(time.hour) <= 12 ? HalfOfDay(text.substr(i), time.half) : 0;
  // A time has minutes, or a.m. or p.m. after its hour.
  time.length = time.minute.empty() && half == 0 ? 0 : i + half;
  return time;
}

}  // namespace

std::size_t MatchNumericDate(const Cursor& at) {
  // The Spell functions read the date again from the same cursor, so they must be given the cursor
  // that matched.
  return ReadDate(at).length;
}

void SpellNumericDate(const Cursor& at, std::size_t, Normalised& out) {
  const DateParts date = ReadDate(at);
  AddDate(date.year, date.month, date.day, out);
}

// Accepts month/day only when a weekday follows (after spaces or an opening bracket), as in "3/8
// (周六)", or when 日期 comes before it. A further '/' after the day, as in 3/8/2025, rejects it.
std::size_t MatchMonthAndDay(const Cursor& at) {
  const std::u32string_view text = at.Rest();
  const std::size_t month = DigitCount(text);
  if (IsDigit(at[-1]) || !IsMonth(text.substr(0, month)) ||
      at[static_cast<std::ptrdiff_t>(month)] != U'/') {
    return 0;
  }
  const std::size_t day = DigitCount(text.substr(month + 1));
  const std::size_t length = month + 1 + day;
  if (!IsDay(text.substr(month + 1, day)) || at[static_cast<std::ptrdiff_t>(length)] == U'/') {
    return 0;
  }
  std::u32string_view after = text.substr(length);
  while (!after.empty() && (after[0] == U' ' || after[0] == U'(' || after[0] == U'（')) {
    after.remove_prefix(1);
  }
  const bool weekday = StartsWithAny(after, {U"周", U"星期", U"礼拜"});
  return weekday || EndsWithAny(TextBefore(at), {U"日期"}) ? length : 0;
}

void SpellMonthAndDay(const Cursor& at, std::size_t length, Normalised& out) {
  const std::u32string_view text = at.Rest().substr(0, length);
  const std::size_t month = DigitCount(text);
  AddDate({}, text.substr(0, month), text.substr(month + 1), out);
}

// Matches the digits together with their 年, 月 or 日/号. A day counts only right after 月, so 3月8日 is
// matched in two steps, the second starting at the 8.
std::size_t MatchChineseDatePart(const Cursor& at) {
  const std::u32string_view text = at.Rest();
  const std::size_t digits = DigitCount(text);
  if (digits == 0 || IsDigit(at[-1]) || at[-1] == U'.') {
    return 0;
  }
  const std::u32string_view number = text.substr(0, digits);
  const char32_t after = at[static_cast<std::ptrdiff_t>(digits)];
  const bool year = digits == 4 && after == U'年';
  const bool month = IsMonth(number) && after == U'月';
  const bool day = IsDay(number) && (after == U'日' || after == U'号') && at[-1] == U'月';
  return year || month || day ? digits + 1 : 0;
}

void SpellChineseDatePart(const Cursor& at, std::size_t length, Normalised& out) {
  // The last character of the span is the 年, 月, 日 or 号, and it is kept in what is said.
  const std::u32string_view number = at.Rest().substr(0, length - 1);
  const char32_t after = at[static_cast<std::ptrdiff_t>(length) - 1];
  out.Add(SpanKind::kDate,
          (after == U'年' ? DigitByDigit(number) : Cardinal(number)) + std::u32string(1, after));
}

std::size_t MatchDecade(const Cursor& at) {
  // Matches exactly two digits before 后, as in 80后, giving 2; the 后 stays outside the span.
  return !IsDigit(at[-1]) && DigitCount(at.Rest()) == 2 && at[2] == U'后' ? 2 : 0;
}

void SpellDigitsAsDate(const Cursor& at, std::size_t length, Normalised& out) {
  out.Add(SpanKind::kDate, DigitByDigit(at.Rest().substr(0, length)));
}

std::size_t MatchTime(const Cursor& at) {
  return ReadTime(at).length;
}

void SpellTime(const Cursor& at, std::size_t, Normalised& out) {
  const TimeParts time = ReadTime(at);
  const std::size_t hour = Value(time.hour);
  std::u32string said;
  if (time.half == 'a') {
    // With a.m., hours below 6 and 12 take 凌晨, and the others take 上午. With p.m., 12 takes 中午,
    // hours below 6 take 下午, and the rest take 晚上, so 9:30 p.m. begins 晚上.
    said += hour < 6 || hour == 12 ? U"凌晨" : U"上午";
  } else if (time.half == 'p') {
    said += hour == 12 ? U"中午" : hour < 6 ? U"下午" : U"晚上";
  }
  said += hour == 2 ? std::u32string(U"两") : Cardinal(time.hour);
  said += U"点";
  // Zero minutes are not said at all. Minutes with a leading zero, such as 05, get 零 before them.
  if (Value(time.minute) != 0) {
    said += (time.minute[0] == U'0' ? U"零" : U"") + Cardinal(time.minute) + U"分";
  }
  if (!time.second.empty()) {
    said += Cardinal(time.second) + U"秒";
  }
  out.Add(SpanKind::kTime, said);
}

}  // namespace reading
