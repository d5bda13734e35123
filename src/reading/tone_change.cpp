#include "tone_change.h"

#include <string_view>

namespace reading {
namespace {

bool IsOneOf(char32_t c, std::u32string_view set) {
  return c != 0 && set.find(c) != std::u32string_view::npos;
}

// Digits as read one by one (一九九八, 一二〇).
constexpr std::u32string_view kDigits = U"零〇一二三四五六七八九";
// Everything that is part of a number, so that 一 within one keeps its
// tone (十一, 一千零一, 三点一).
constexpr std::u32string_view kNumberChars = U"零〇一二两三四五六七八九十百千万亿点第初";

void Set(const PinyinTable& table, HanChar& at, std::string_view syllable) {
  if (const Syllable s = table.Find(syllable); s != 0) {
    at.syllable = s;
  }
}

// The tone digit of the reading at i, '1' to '5'; 0 past the run's end or
// where there is no reading.
char ToneAt(const PinyinTable& table, const HanRun& run, std::size_t i) {
  if (i >= run.size()) {
    return 0;
  }
  const std::string_view text = table.Text(run[i].syllable);
  return text.empty() ? 0 : text.back();
}

}  // namespace

void ChangeTones(const PinyinTable& table, HanRun& run) {
  for (std::size_t i = 0; i < run.size(); ++i) {
    const char32_t c = run[i].c;
    if (c != U'一' && c != U'不') {
      continue;
    }
    const char32_t before = i > 0 ? run[i - 1].c : 0;
    const char32_t after = i + 1 < run.size() ? run[i + 1].c : 0;
    const char next = ToneAt(table, run, i + 1);
    // 看一看, 是不是; but 零一零 is a run of digits.
    const bool repeated = before != 0 && before == after && !IsOneOf(before, kNumberChars);
    if (c == U'不') {
      Set(table, run[i], repeated ? "bu5" : next == '4' ? "bu2" : "bu4");
    } else if (repeated) {
      Set(table, run[i], "yi5");
    } else if (after == 0 || run[i].word_end || IsOneOf(before, kNumberChars) ||
               IsOneOf(after, kDigits)) {
      Set(table, run[i], "yi1");  // 统一, 第一, 十一, 一九九八, and at a pause
    } else {
      Set(table, run[i], next == '4' || next == '5' ? "yi2" : "yi4");
    }
  }
}

}  // namespace reading
