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
  RunReader(const PinyinTable& table, const PolyphoneStage* polyphones,
            const Simplifier* simplifier, Units& out)
      : table_(table), polyphones_(polyphones), simplifier_(simplifier), out_(out) {}

  // ones[i] tells what run[i] is when it is a 一 (see One).
  void Read(std::u32string_view run, const std::vector<One>& ones) {
    // Traditional text is read as its Simplified form, which the
    // dictionary's words are written in: 銀行 as 银行. Text with no
    // character of Traditional text alone is taken as Simplified already,
    // since converting would change it (乾隆 is not 干隆).
    if (simplifier_ != nullptr && std::any_of(run.begin(), run.end(), [&](char32_t c) {
          return simplifier_->IsTraditionalOnly(c);
        })) {
      simplified_ = simplifier_->Convert(run);
      // Some rare characters simplify to ones beyond what the table reads
      // (頵 to U+2B5B3); they keep the reading of their Traditional form.
      for (std::size_t i = 0; i < run.size(); ++i) {
        if (table_.CharReading(simplified_[i]) == 0) {
          simplified_[i] = run[i];
        }
      }
      run = simplified_;
    }
    Segment(run, ones);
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
  void Segment(std::u32string_view run, const std::vector<One>& ones) {
    // The dictionary's words are all of the basic plane.
    units_.clear();
    for (const char32_t c : run) {
      units_.push_back(c < 0x10000 ? static_cast<char16_t>(c) : u'\0');
    }
    const std::u16string_view words = units_;
    const std::size_t n = run.size();
    cost_.assign(n + 1, 0);
    length_.assign(n + 1, 1);
    readings_.assign(n + 1, {});
    open_.assign(n + 1, {});
    std::vector<std::uint64_t>& cost = cost_;
    std::vector<std::size_t>& length = length_;
    std::vector<std::span<const Syllable>>& readings = readings_;
    for (std::size_t i = n; i-- > 0;) {
      cost[i] = cost[i + 1] + table_.CharCost(run[i]);
      table_.WordsAt(words.substr(i),
                     [&](std::size_t len, std::span<const Syllable> word,
                         std::span<const std::uint8_t> open, std::uint16_t word_cost) {
                       if (cost[i + len] + word_cost <= cost[i]) {
                         cost[i] = cost[i + len] + word_cost;
                         length[i] = len;
                         readings[i] = word;
                         open_[i] = open;
                       }
                     });
    }
    chars_.clear();
    for (std::size_t i = 0; i < n;) {
      if (length[i] == 1) {
        chars_.push_back(
            {run[i], table_.CharReading(run[i]), true, false, false, false, false, ones[i]});
        ++i;
        continue;
      }
      for (std::size_t k = 0; k < length[i]; ++k) {
        chars_.push_back({run[i + k], readings[i][k], false, k + 1 == length[i],
                          open_[i][k] == table::kOpen, open_[i][k] == table::kTied,
                          open_[i][k] == table::kKept, ones[i + k]});
      }
      i += length[i];
    }
  }

  const PinyinTable& table_;
  const PolyphoneStage* polyphones_;
  const Simplifier* simplifier_;
  Units& out_;
  std::u32string simplified_;
  std::u16string units_;
  HanRun chars_;
  std::vector<bool> settled_;
  // The segmentation's working rows, kept from run to run.
  std::vector<std::uint64_t> cost_;
  std::vector<std::size_t> length_;
  std::vector<std::span<const Syllable>> readings_;
  std::vector<std::span<const std::uint8_t>> open_;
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

Reader::Reader(const PinyinTable& table, const PolyphoneModel* model, const Simplifier* simplifier)
    : table_(table), simplifier_(simplifier) {
  if (model != nullptr) {
    polyphones_.emplace(table, *model);
  }
}

Units Reader::Read(std::u16string_view text) const {
  const Normalised spans = Normalise(text);
  Units units;
  RunReader han(table_, polyphones_ ? &*polyphones_ : nullptr, simplifier_, units);
  // Chinese text and the words of numbers, dates, money and units read as
  // one run, so that 2个 segments as 两个; signs and Latin words part runs.
  std::u32string run;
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
          run.push_back(span.said[i]);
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
