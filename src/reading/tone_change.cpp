#include "tone_change.h"

#include <string_view>

namespace reading {
namespace {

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

// Words that point before 一, which is counted and changes its tone even at
// the end of their word: 这一次 yi2, 每一天 yi4.
constexpr std::u32string_view kPointing = U"这那哪每";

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
    // 看一看, 是不是.
    const bool repeated = before != 0 && before == after;
    if (c == U'不') {
      Set(table, run[i], repeated ? "bu5" : next == '4' ? "bu2" : "bu4");
      continue;
    }
    // Before a fourth or neutral tone yi2, before the others yi4.
    const std::string_view changed = next == '4' || next == '5' ? "yi2" : "yi4";
    if (run[i].one == One::kDigit) {
      Set(table, run[i], "yi1");  // 十一, 一点五, 一九九八
    } else if (run[i].one == One::kCount) {
      Set(table, run[i], after == 0 ? "yi1" : changed);  // 一百, 1个, whatever words are found
    } else if (repeated) {
      Set(table, run[i], "yi5");
    } else if (after == 0 || (run[i].word_end && kPointing.find(before) == kPointing.npos) ||
               before == U'第') {
      Set(table, run[i], "yi1");  // 统一, 第一名, and at a pause
    } else {
      Set(table, run[i], changed);
    }
  }
}

}  // namespace reading
