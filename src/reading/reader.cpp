#include "reader.h"

#include <algorithm>
#include <vector>

#include "normalise.h"

namespace reading {
namespace {

bool IsOneOf(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// Digits as read one by one (一九九八, 一二〇).
constexpr std::u32string_view kDigits = U"零〇一二三四五六七八九";
// Everything that is part of a number, so that 一 within one keeps its
// tone (十一, 一千零一, 三点一).
constexpr std::u32string_view kNumberChars = U"零〇一二两三四五六七八九十百千万亿点第初";
// Counts before a measure word (一行字, 两行).
constexpr std::u32string_view kCounts = U"一二两三四五六七八九十几每";
// What comes before 地 as land (这块地, 那片地) rather than as a particle.
constexpr std::u32string_view kBeforeLand = U"块片亩这那些";
// Who must do something: 我得走了.
constexpr std::u32string_view kSubjects = U"我你他她它咱您们还就也都总";

// One character of a run of Chinese as segmented.
struct Char {
  char16_t c;
  Syllable syllable;
  bool alone;     // a word of one character
  bool word_end;  // the last character of a longer word
};

// Reads runs of Chinese characters into syllables.
class RunReader {
 public:
  RunReader(const PinyinTable& table, Units& out) : table_(table), out_(out) {}

  void Read(std::u16string_view run) {
    Segment(run);
    for (std::size_t i = 0; i < chars_.size(); ++i) {
      ChangeInContext(i);
    }
    for (const Char& c : chars_) {
      if (const std::string_view text = table_.Text(c.syllable); !text.empty()) {
        out_.push_back({UnitKind::kSyllable, std::string(text)});
      }
    }
  }

 private:
  // The likeliest words that cover the run (the least total cost), the
  // longer first word among equals, each with the reading the table gives.
  void Segment(std::u16string_view run) {
    const std::size_t n = run.size();
    cost_.assign(n + 1, 0);
    length_.assign(n + 1, 1);
    readings_.assign(n + 1, {});
    std::vector<std::uint64_t>& cost = cost_;
    std::vector<std::size_t>& length = length_;
    std::vector<std::span<const Syllable>>& readings = readings_;
    for (std::size_t i = n; i-- > 0;) {
      cost[i] = cost[i + 1] + table_.CharCost(run[i]);
      table_.WordsAt(run.substr(i),
                     [&](std::size_t len, std::span<const Syllable> word, std::uint16_t word_cost) {
                       if (cost[i + len] + word_cost <= cost[i]) {
                         cost[i] = cost[i + len] + word_cost;
                         length[i] = len;
                         readings[i] = word;
                       }
                     });
    }
    chars_.clear();
    for (std::size_t i = 0; i < n;) {
      if (length[i] == 1) {
        chars_.push_back({run[i], table_.CharReading(run[i]), true, false});
        ++i;
        continue;
      }
      for (std::size_t k = 0; k < length[i]; ++k) {
        chars_.push_back({run[i + k], readings[i][k], false, k + 1 == length[i]});
      }
      i += length[i];
    }
  }

  char Tone(std::size_t i) const {
    if (i >= chars_.size()) {
      return 0;
    }
    const std::string_view text = table_.Text(chars_[i].syllable);
    return text.empty() ? 0 : text.back();
  }

  void Set(std::size_t i, std::string_view syllable) {
    if (const Syllable s = table_.Find(syllable); s != 0) {
      chars_[i].syllable = s;
    }
  }

  void ChangeInContext(std::size_t i) {
    const char32_t c = chars_[i].c;
    const char32_t before = i > 0 ? chars_[i - 1].c : 0;
    const char32_t after = i + 1 < chars_.size() ? chars_[i + 1].c : 0;
    // 看一看, 是不是; but 零一零 is a run of digits.
    const bool repeated = before != 0 && before == after && !IsOneOf(before, kNumberChars);
    if (c == U'一') {
      if (repeated) {
        Set(i, "yi5");
      } else if (after == 0 || chars_[i].word_end || IsOneOf(before, kNumberChars) ||
                 IsOneOf(after, kDigits)) {
        Set(i, "yi1");  // 统一, 第一, 十一, 一九九八, and at a pause
      } else {
        Set(i, Tone(i + 1) == '4' || Tone(i + 1) == '5' ? "yi2" : "yi4");
      }
    } else if (c == U'不') {
      Set(i, repeated ? "bu5" : Tone(i + 1) == '4' ? "bu2" : "bu4");
    } else if (c == U'行' && IsOneOf(before, kCounts) && (chars_[i].alone || chars_[i].word_end)) {
      Set(i, "hang2");  // a line, counted
    } else if (c == U'得' && after != 0 && IsOneOf(before, kSubjects) &&
               (chars_[i].alone || chars_[i].word_end)) {
      Set(i, "dei3");  // must: 我得走了
    } else if (c == U'得' && after != 0 && before != 0 && chars_[i].alone) {
      Set(i, "de5");  // 跑得快
    } else if (c == U'地' && chars_[i].alone && after != 0 && i > 0 && chars_[i - 1].word_end &&
               !IsOneOf(before, kBeforeLand)) {
      Set(i, "de5");  // after an adverb of two characters or more: 快乐地玩耍, 慢慢地
    }
  }

  const PinyinTable& table_;
  Units& out_;
  std::vector<Char> chars_;
  // The segmentation's working rows, kept from run to run.
  std::vector<std::uint64_t> cost_;
  std::vector<std::size_t> length_;
  std::vector<std::span<const Syllable>> readings_;
};

void AddPause(Units& units) {
  if (!units.empty() && units.back().kind != UnitKind::kPause) {
    units.push_back({UnitKind::kPause, {}});
  }
}

}  // namespace

std::string SpelledOut(const Units& units) {
  std::string line;
  for (const Unit& unit : units) {
    if (unit.kind == UnitKind::kPause) {
      continue;
    }
    if (!line.empty()) {
      line += ' ';
    }
    line += unit.text;
  }
  return line;
}

Reader::Reader(const PinyinTable& table) : table_(table) {}

Units Reader::Read(std::u16string_view text) const {
  const std::u32string words = Normalise(text);
  Units units;
  RunReader han(table_, units);
  std::u16string run;
  for (std::size_t i = 0; i < words.size();) {
    const char32_t c = words[i];
    if (IsHan(c)) {
      run.clear();
      for (; i < words.size() && IsHan(words[i]); ++i) {
        // Outside the basic plane, the table has no readings to give.
        run.push_back(words[i] < 0x10000 ? static_cast<char16_t>(words[i]) : u'\0');
      }
      han.Read(run);
    } else if (IsLatinLetter(c)) {
      std::string word;
      for (; i < words.size() &&
             (IsLatinLetter(words[i]) || (words[i] == U'\'' && !word.empty() &&
                                          i + 1 < words.size() && IsLatinLetter(words[i + 1])));
           ++i) {
        word.push_back(static_cast<char>(words[i]));
      }
      units.push_back({UnitKind::kLatin, std::move(word)});
    } else {
      if (IsPauseMark(c)) {
        AddPause(units);
      }
      ++i;
    }
  }
  while (!units.empty() && units.back().kind == UnitKind::kPause) {
    units.pop_back();
  }
  return units;
}

}  // namespace reading
