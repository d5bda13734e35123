#include "reader.h"

#include <algorithm>
#include <vector>

#include "normalise.h"

namespace reading {
namespace {

bool IsOneOf(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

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
  One one;        // for a 一, what it is (see One)
};

// Reads runs of Chinese characters into syllables.
class RunReader {
 public:
  RunReader(const PinyinTable& table, Units& out) : table_(table), out_(out) {}

  // ones[i] tells what run[i] is when it is a 一 (see One).
  void Read(std::u16string_view run, const std::vector<One>& ones) {
    Segment(run, ones);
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
  void Segment(std::u16string_view run, const std::vector<One>& ones) {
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
        chars_.push_back({run[i], table_.CharReading(run[i]), true, false, ones[i]});
        ++i;
        continue;
      }
      for (std::size_t k = 0; k < length[i]; ++k) {
        chars_.push_back({run[i + k], readings[i][k], false, k + 1 == length[i], ones[i + k]});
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
    // 看一看, 是不是.
    const bool repeated = before != 0 && before == after;
    if (c == U'一') {
      // Before a fourth or neutral tone yi2, before the others yi4.
      const std::string_view changed = Tone(i + 1) == '4' || Tone(i + 1) == '5' ? "yi2" : "yi4";
      if (chars_[i].one == One::kDigit) {
        Set(i, "yi1");  // 十一, 一点五, 一九九八
      } else if (chars_[i].one == One::kCount) {
        Set(i, after == 0 ? "yi1" : changed);  // 一百, 1个, whatever words the dictionary finds
      } else if (repeated) {
        Set(i, "yi5");
      } else if (after == 0 || chars_[i].word_end) {
        Set(i, "yi1");  // 统一, 第一, and at a pause
      } else {
        Set(i, changed);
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
  const Normalised spans = Normalise(text);
  Units units;
  RunReader han(table_, units);
  // Chinese text and the words of numbers, dates, money and units read as
  // one run, so that 2个 segments as 两个; signs and Latin words part runs.
  std::u16string run;
  std::vector<One> ones;
  run.reserve(spans.Text().size());
  ones.reserve(spans.Text().size());
  const auto read_run = [&] {
    if (!run.empty()) {
      han.Read(run, ones);
      run.clear();
      ones.clear();
    }
  };
  for (std::size_t s = 0; s < spans.size(); ++s) {
    const Span span = spans[s];
    switch (span.kind) {
      case SpanKind::kLatin:
        read_run();
        units.push_back({UnitKind::kLatin, std::string(span.said.begin(), span.said.end())});
        break;
      case SpanKind::kPause:
        read_run();
        AddPause(units);
        break;
      case SpanKind::kGap:
        read_run();
        break;
      default:
        if (span.kind == SpanKind::kSymbol) {
          read_run();
        }
        for (std::size_t i = 0; i < span.said.size(); ++i) {
          // Outside the basic plane, the table has no readings to give.
          run.push_back(span.said[i] < 0x10000 ? static_cast<char16_t>(span.said[i]) : u'\0');
          ones.push_back(span.said[i] == U'一' ? OneIn(span, i) : One::kInText);
        }
        if (span.kind == SpanKind::kSymbol) {
          read_run();
        }
    }
  }
  read_run();
  while (!units.empty() && units.back().kind == UnitKind::kPause) {
    units.pop_back();
  }
  return units;
}

}  // namespace reading
