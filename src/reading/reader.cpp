#include "reader.h"

#include <algorithm>
#include <vector>

#include "context_rules.h"
#include "normalise.h"
#include "tone_change.h"

namespace reading {
namespace {

// Reads runs of Chinese characters into syllables, stage by stage: the
// dictionary's words, the rules of context, the polyphone model for what
// both leave open, then the tone changes of 一 and 不.
class RunReader {
 public:
  RunReader(const PinyinTable& table, const PolyphoneStage* polyphones, Units& out)
      : table_(table), polyphones_(polyphones), out_(out) {}

  void Read(std::u16string_view run) {
    Segment(run);
    settled_.assign(chars_.size(), false);
    ApplyContextRules(table_, chars_, settled_);
    if (polyphones_ != nullptr) {
      polyphones_->Decide(chars_, settled_);
    }
    ChangeTones(table_, chars_);
    for (const HanChar& c : chars_) {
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

  const PinyinTable& table_;
  const PolyphoneStage* polyphones_;
  Units& out_;
  HanRun chars_;
  std::vector<bool> settled_;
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

Reader::Reader(const PinyinTable& table, const PolyphoneModel* model) : table_(table) {
  if (model != nullptr) {
    polyphones_.emplace(table, *model);
  }
}

Units Reader::Read(std::u16string_view text) const {
  const std::u32string words = Normalise(text);
  Units units;
  RunReader han(table_, polyphones_ ? &*polyphones_ : nullptr, units);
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
