#include "normalise.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace reading {
namespace {

constexpr std::u32string_view kDigitNames = U"零一二三四五六七八九";

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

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
// any other character.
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
    return -1;  // ⓪, ⓿: zero
  }
  if (c >= 0x3251 && c <= 0x325F) {
    return static_cast<int>(c - 0x3251) + 21;  // ㉑ .. ㉟
  }
  if (c >= 0x32B1 && c <= 0x32BF) {
    return static_cast<int>(c - 0x32B1) + 36;  // ㊱ .. ㊿
  }
  return 0;
}

// Signs read as words wherever they stand.
std::u32string_view SymbolName(char32_t c) {
  switch (c) {
    case U'×':
      return U"乘";
    case U'÷':
      return U"除以";
    case U'±':
      return U"正负";
    case U'=':
      return U"等于";
    case U'≈':
      return U"约等于";
    case U'≠':
      return U"不等于";
    case U'≤':
      return U"小于等于";
    case U'≥':
      return U"大于等于";
    case U'<':
      return U"小于";
    case U'>':
      return U"大于";
    case U'+':
      return U"加";
    case U'℃':
      return U"摄氏度";
    case U'℉':
      return U"华氏度";
    case U'°':
      return U"度";
    case U'%':
      return U"百分号";
    case U'‰':
      return U"千分号";
    case U'&':
      return U"和";
    case U'#':
      return U"井号";
    case U'№':
      return U"第";
    case U'√':
      return U"根号";
    case U'∞':
      return U"无穷大";
    case U'㎞':
      return U"公里";
    case U'㎏':
      return U"公斤";
    case U'㎝':
      return U"厘米";
    case U'㎜':
      return U"毫米";
    case U'㎡':
      return U"平方米";
    case U'㎎':
      return U"毫克";
    case U'㎖':
      return U"毫升";
    case U'嗧':  // old one-character units
      return U"加仑";
    case U'甅':
      return U"厘克";
    default:
      return {};
  }
}

// Units written after a number in Latin letters: 5km, 3 kg.
struct LatinUnit {
  std::u32string_view written;
  std::u32string_view said;
};
constexpr LatinUnit kLatinUnits[] = {
    {U"km/h", U"公里每小时"},
    {U"km", U"公里"},
    {U"kg", U"公斤"},
    {U"cm", U"厘米"},
    {U"mm", U"毫米"},
    {U"ml", U"毫升"},
    {U"mg", U"毫克"},
    {U"m²", U"平方米"},
    {U"m", U"米"},
    {U"g", U"克"},
    {U"L", U"升"},
    {U"°C", U"摄氏度"},
    {U"°F", U"华氏度"},
};

// The signs of a web or mail address as they are said; nothing for the
// others (the colon of "https:", the "?" of a query).
std::u32string_view AddressSignName(char32_t c) {
  constexpr std::pair<char32_t, std::u32string_view> kNames[] = {
      {U'.', U"点"}, {U'/', U"斜杠"}, {U'@', U"at"}, {U'-', U"杠"}, {U'_', U"下划线"}};
  for (const auto& [sign, name] : kNames) {
    if (sign == c) {
      return name;
    }
  }
  return {};
}

// What a currency sign before a number is said as after it: ￥100 is
// 一百元.
std::u32string_view CurrencyName(char32_t c) {
  switch (c) {
    case U'¥':
    case U'￥':
      return U"元";
    case U'$':
      return U"美元";
    case U'€':
      return U"欧元";
    case U'£':
      return U"英镑";
    default:
      return {};
  }
}

// Measure words after which 2 is said 两: 2个 is 两个, but 2月 stays 二月.
constexpr std::u32string_view kTakesLiang =
    U"个只本次天位件张条种年人倍岁斤块元角页辆台双对杯碗瓶家所门头匹把根座棵朵片份场遍回趟层周"
    U"顿餐节课句篇首部间栋架艘名样";

// Characters after digits-dash-digits that make it a range (3-5个).
bool IsMeasure(char32_t c) {
  return IsHan(c) || c == U'%' || c == U'℃';
}

std::u32string Digits(std::u32string_view digits) {
  std::u32string said;
  for (const char32_t d : digits) {
    said += kDigitNames[d - U'0'];
  }
  return said;
}

// Folds full-width forms, accents and the minus sign into ASCII, and
// decodes the text. Unpaired surrogates and controls become spaces.
std::u32string Fold(std::u16string_view text) {
  std::u32string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = U' ';
    }
    if (c >= 0xFF01 && c <= 0xFF5E &&
        std::u32string_view(U"，；：！？（）").find(c) == std::u32string_view::npos) {
      // Full-width ASCII forms, but Chinese punctuation stays itself: the
      // comma in "100，200" parts two numbers.
      c -= 0xFEE0;
    } else if (c == U'−' || c == U'－') {
      c = U'-';
    } else if (c == U'\u3000' || c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      c = c == U'\n' ? U'\n' : U' ';
    } else if (const char32_t base = BaseLetter(c); base != 0) {
      c = base;
    }
    folded.push_back(c);
  }
  return folded;
}

class Normaliser {
 public:
  explicit Normaliser(std::u32string text) : in_(std::move(text)) {}

  std::u32string Run() {
    while (i_ < in_.size()) {
      const char32_t c = in_[i_];
      if ((IsLatinLetter(c) || IsDigit(c)) && !IsLatinLetter(At(i_ - 1)) && !IsDigit(At(i_ - 1)) &&
          ReadAddress()) {
        continue;
      }
      if (IsDigit(c)) {
        ReadNumber();
      } else if (c == U'-' && IsDigit(At(i_ + 1)) && !IsDigit(At(i_ - 1)) &&
                 !IsLatinLetter(At(i_ - 1))) {
        out_ += U"负";
        ++i_;
      } else if (!CurrencyName(c).empty() && IsDigit(At(i_ + 1))) {
        ++i_;
        ReadNumber();
        out_ += CurrencyName(c);
      } else if ((IsHan(c) && SymbolName(c).empty()) || IsLatinLetter(c) || c == U'\'' ||
                 IsPauseMark(c) || c == U' ') {
        out_ += c;
        ++i_;
      } else {
        ReadSign(c);
        ++i_;
      }
    }
    return std::move(out_);
  }

 private:
  char32_t At(std::size_t i) const { return i < in_.size() ? in_[i] : 0; }

  // A run of ASCII digits from i_, which is left after them.
  std::u32string_view TakeDigits() {
    const std::size_t start = i_;
    while (IsDigit(At(i_))) {
      ++i_;
    }
    return std::u32string_view(in_).substr(start, i_ - start);
  }

  bool Follows(std::u32string_view word) const {
    return std::u32string_view(in_).substr(i_).starts_with(word);
  }

  void ReadSign(char32_t c) {
    if (const std::u32string_view greek = GreekName(c); !greek.empty()) {
      out_ += greek;
    } else if (const int value = NumeralValue(c); value != 0) {
      out_ += value < 0 ? U"零" : Cardinal(std::to_string(value));
    } else if (const std::u32string_view name = SymbolName(c); !name.empty()) {
      // A word of its own: 三乘四 is not the word 三乘.
      out_ += U' ';
      out_ += name;
      out_ += U' ';
    } else {
      out_ += U' ';  // emoji, pictographs, other scripts: nothing to say
    }
  }

  // A web or mail address, read compactly: "https://www.example.com/a" is
  // www 点 example 点 com 斜杠 a. False, reading nothing, for anything else.
  bool ReadAddress() {
    std::size_t end = i_;
    while (end < in_.size() &&
           (IsLatinLetter(in_[end]) || IsDigit(in_[end]) ||
            std::u32string_view(U"._%+-/:@?=&~#_").find(in_[end]) != std::u32string_view::npos)) {
      ++end;
    }
    while (end > i_ && !IsLatinLetter(in_[end - 1]) && !IsDigit(in_[end - 1])) {
      --end;  // a full stop or slash after the address is not part of it
    }
    std::u32string_view token = std::u32string_view(in_).substr(i_, end - i_);
    const std::size_t scheme = token.find(U"://");
    const std::size_t at = token.find(U'@');
    const bool web = scheme != std::u32string_view::npos || token.starts_with(U"www.");
    const bool mail = at != std::u32string_view::npos && at > 0 &&
                      token.find(U'.', at) != std::u32string_view::npos;
    if (!web && !mail) {
      return false;
    }
    if (scheme != std::u32string_view::npos) {
      token.remove_prefix(scheme + 3);
    }
    for (std::size_t k = 0; k < token.size(); ++k) {
      const char32_t c = token[k];
      if (IsLatinLetter(c)) {
        out_ += c;
        continue;
      }
      out_ += U' ';
      out_ += IsDigit(c) ? std::u32string(1, kDigitNames[c - U'0']) : AddressSignName(c);
      out_ += U' ';
    }
    i_ = end;
    return true;
  }

  // Digits from i_ and what their neighbours make of them.
  void ReadNumber() {
    const char32_t before = At(i_ - 1);
    std::u32string whole(TakeDigits());
    // Thousands separators: 1,000,000.
    while (At(i_) == U',' && IsDigit(At(i_ + 1)) && IsDigit(At(i_ + 2)) && IsDigit(At(i_ + 3)) &&
           !IsDigit(At(i_ + 4))) {
      ++i_;
      whole += TakeDigits();
    }
    const char32_t sep = At(i_);

    if (sep == U':' && whole.size() <= 2 && IsDigit(At(i_ + 1)) && IsDigit(At(i_ + 2)) &&
        !IsDigit(At(i_ + 3)) && Value(whole) <= 24) {
      ReadTime(whole);
      return;
    }
    if ((sep == U'/' || sep == U'-' || sep == U'.') && whole.size() == 4 && IsDigit(At(i_ + 1)) &&
        ReadDate(whole, sep)) {
      return;
    }
    if (sep == U'/' && IsDigit(At(i_ + 1))) {
      ++i_;
      const std::u32string_view denominator = TakeDigits();
      out_ += Cardinal(Narrow(denominator)) + U"分之" + Cardinal(Narrow(whole));
      return;
    }
    if (sep == U'-' && IsDigit(At(i_ + 1))) {
      ReadDashed(std::move(whole));
      return;
    }
    std::u32string fraction;
    if (sep == U'.' && IsDigit(At(i_ + 1))) {
      ++i_;
      fraction = TakeDigits();
    }
    if (At(i_) == U'%' || At(i_) == U'‰') {
      out_ += At(i_++) == U'%' ? U"百分之" : U"千分之";
      out_ += Quantity(whole, fraction, 0);
      return;
    }
    const char32_t after = At(i_) == U' ' && IsLatinLetter(At(i_ + 1)) ? At(i_ + 1) : At(i_);
    if (fraction.empty() && whole.size() == 4 && after == U'年') {
      out_ += Digits(whole);  // a year: 二零二六年
    } else if (fraction.empty() && ((whole.size() > 1 && whole[0] == U'0') || whole.size() > 8)) {
      out_ += Digits(whole);  // codes, phone numbers: digit by digit
    } else {
      out_ += Quantity(whole, fraction, before == U'第' ? 0 : after);
    }
    ReadUnit();
  }

  static std::string Narrow(std::u32string_view digits) {
    return std::string(digits.begin(), digits.end());
  }

  static unsigned long Value(std::u32string_view digits) {
    unsigned long value = 0;
    for (const char32_t d : digits.substr(0, 9)) {
      value = value * 10 + (d - U'0');
    }
    return value;
  }

  // A number with its decimals; a lone 2 before a measure word is 两.
  static std::u32string Quantity(std::u32string_view whole, std::u32string_view fraction,
                                 char32_t measure) {
    if (fraction.empty() && Value(whole) == 2 && whole.size() == 1 && measure != 0 &&
        kTakesLiang.find(measure) != std::u32string_view::npos) {
      return U"两";
    }
    std::u32string said = Cardinal(Narrow(whole));
    if (!fraction.empty()) {
      said += U"点" + Digits(fraction);
    }
    return said;
  }

  // 14:30 is 十四点三十分, 9:00 九点, 2:05:09 两点零五分九秒.
  void ReadTime(std::u32string_view hour) {
    out_ += Value(hour) == 2 ? U"两" : Cardinal(Narrow(hour));
    out_ += U"点";
    ++i_;
    const std::u32string_view minute = TakeDigits();
    if (Value(minute) != 0) {
      out_ += (minute[0] == U'0' ? U"零" : U"") + Cardinal(Narrow(minute)) + U"分";
    }
    if (At(i_) == U':' && IsDigit(At(i_ + 1))) {
      ++i_;
      const std::u32string_view second = TakeDigits();
      out_ += Cardinal(Narrow(second)) + U"秒";
    }
  }

  // 2026/12/11, 2026-12-11, 2026.12.11: a year, a month and a day. False,
  // reading nothing, when the parts do not make a date.
  bool ReadDate(std::u32string_view year, char32_t sep) {
    const std::size_t back = i_;
    ++i_;
    const std::u32string_view month = TakeDigits();
    if (At(i_) != sep || !IsDigit(At(i_ + 1)) || month.size() > 2) {
      i_ = back;
      return false;
    }
    ++i_;
    const std::u32string_view day = TakeDigits();
    if (day.size() > 2 || Value(month) < 1 || Value(month) > 12 || Value(day) < 1 ||
        Value(day) > 31) {
      i_ = back;
      return false;
    }
    out_ += Digits(year) + U"年" + Cardinal(Narrow(month)) + U"月" + Cardinal(Narrow(day)) + U"日";
    return true;
  }

  // 3-5个 is a range, 三到五个; 010-8888-6666 a phone number.
  void ReadDashed(std::u32string first) {
    std::vector<std::u32string> groups{std::move(first)};
    while (At(i_) == U'-' && IsDigit(At(i_ + 1))) {
      ++i_;
      groups.emplace_back(TakeDigits());
    }
    if (groups.size() == 2 && groups[0][0] != U'0' && IsMeasure(At(i_))) {
      out_ += Quantity(groups[0], {}, At(i_)) + U"到" + Quantity(groups[1], {}, At(i_));
      return;
    }
    for (std::size_t k = 0; k < groups.size(); ++k) {
      out_ += (k == 0 ? U"" : U"，") + Digits(groups[k]);
    }
  }

  // A unit in Latin letters straight after a number: 5km, 3 kg.
  void ReadUnit() {
    const std::size_t back = i_;
    if (At(i_) == U' ') {
      ++i_;
    }
    for (const LatinUnit& unit : kLatinUnits) {
      if (Follows(unit.written) && !IsLatinLetter(At(i_ + unit.written.size()))) {
        out_ += unit.said;
        i_ += unit.written.size();
        return;
      }
    }
    i_ = back;
  }

  std::u32string in_;
  std::size_t i_ = 0;
  std::u32string out_;
};

}  // namespace

std::u32string Normalise(std::u16string_view text) {
  return Normaliser(Fold(text)).Run();
}

bool IsHan(char32_t c) {
  // The basic plane's blocks, then Extensions B to H and the compatibility
  // ideographs beyond it (𠮷).
  return c == U'〇' || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x323AF);
}

bool IsLatinLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsPauseMark(char32_t c) {
  return std::u32string_view(U"，。！？；：、,.!?;:…—()（）「」『』《》\"“”\n").find(c) !=
         std::u32string_view::npos;
}

std::u32string Cardinal(std::string_view digits) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) {
    return U"零";
  }
  if (digits.size() > 16) {
    return Digits(std::u32string(digits.begin(), digits.end()));
  }
  static constexpr std::u32string_view kPlaces[] = {U"", U"十", U"百", U"千"};
  static constexpr std::u32string_view kGroups[] = {U"", U"万", U"亿", U"万亿"};
  std::u32string said;
  bool zero_pending = false;
  const std::size_t count = digits.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t power = count - 1 - k;  // of ten
    const int d = digits[k] - '0';
    if (d == 0) {
      zero_pending = !said.empty();
    } else {
      if (zero_pending) {
        said += U"零";
        zero_pending = false;
      }
      const bool leading_ten = k == 0 && d == 1 && power % 4 == 1;  // 十五, 十万
      const bool liang = k == 0 && d == 2 && power >= 3;            // 两千, 两万
      if (!leading_ten) {
        said += liang ? U'两' : kDigitNames[static_cast<std::size_t>(d)];
      }
      said += kPlaces[power % 4];
    }
    if (power % 4 == 0 && power > 0) {
      // The group's name, unless the whole group of four was zeros.
      const std::size_t group_start = k >= 3 ? k - 3 : 0;
      if (digits.substr(group_start, k - group_start + 1).find_first_not_of('0') !=
          std::string_view::npos) {
        said += kGroups[power / 4];
        zero_pending = false;
      }
      // A group of fewer than a thousand after a larger one starts with 零.
      if (k + 1 < count && digits[k + 1] == '0') {
        zero_pending = !said.empty();
      }
    }
  }
  return said;
}

}  // namespace reading
